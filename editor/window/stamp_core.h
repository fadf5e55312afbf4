// The stamp walks of the brush tools on locked blocks: the paint brush,
// airbrush, eraser and blur stamp, the smudge's one-pixel step and the clone
// stamp. They read and write pixels through KVTUTL's pixel services and tell
// the caller each pixel they change, so the window can show it at once and
// tests can check the pixels without any device context.
//
// Tip coordinates are relative to the hot spot (the pointer): tip pixel
// (tx, ty) of a stamp at p is image pixel p + (tx, ty). The tip's coverage
// and region masks hold (bottom - top) rows of (right - left) bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "editor/outside/kvtutl/kvtutl.h"

namespace ts::paint {

// What a stroke reads from the tip record.
struct TipView {
    BYTE strength = 0; // handed to the blend
    int spacing = 0; // minimum travel between stamps; 0 = every move and tick
    int maxStamps = 0; // stamps per stroke; 0 = unlimited
    int left = 0, top = 0, right = 0, bottom = 0; // bounds around the hot spot
    int cloneX = 0, cloneY = 0; // from the clone source to the painting position
    const BYTE* coverage = nullptr; // 0 = no paint, 255 = full
    const BYTE* inside = nullptr; // 1 where the tip's region holds the pixel
    int width() const { return right - left; }
};

// The stroke's locked blocks; `mask` only while the stroke is limited by the
// selection.
struct Canvas {
    const BITMAPINFOHEADER* image = nullptr;
    const BITMAPINFOHEADER* undo = nullptr;
    const BITMAPINFOHEADER* mask = nullptr;
    int width = 0, height = 0;
    WORD bytes = 1;
};

// The tip bounds cut so that they lie inside the image when moved to p.
struct TipRect {
    int left, top, right, bottom;
};
inline TipRect CutTip(const TipView& t, POINT p, int width, int height)
{
    return TipRect{std::max(t.left, -p.x), std::max(t.top, -p.y), std::min(t.right, width - p.x),
        std::min(t.bottom, height - p.y)};
}

enum class StampPaint {
    Colour, // the paint brush and the eraser: the colour at full coverage
    Spray, // the airbrush: thinned by the threshold table, a quarter coverage
    Blur, // the mean of the 3 x 3 neighbourhood, thinned like the spray
};

struct StampJob {
    POINT p{};
    bool restore = false; // Ctrl: the snapshot's pixels come back under the tip
    StampPaint paint = StampPaint::Colour;
    DWORD colour = 0; // packed value for Colour and Spray
    const BYTE* threshold = nullptr; // the stroke's 8 x 8 table (Spray, Blur)
};

namespace detail {

inline POINT Pt(int x, int y) { return POINT{std::int16_t(x), std::int16_t(y)}; }

inline BYTE* Row(const BITMAPINFOHEADER* dib, int y) { return KvtRowPointer(dib, y); }

// The rows above, at and below y, with rows outside taken from the nearest
// edge row, as TDib::GetPixel reads them.
struct Rows3 {
    const BYTE* row[3];
};
inline Rows3 RowsAround(const Canvas& c, int y)
{
    Rows3 r;
    for (int i = 0; i < 3; ++i) r.row[i] = Row(c.image, std::clamp(y - 1 + i, 0, c.height - 1));
    return r;
}

// Each byte of the nine packed values around (x, y) summed and divided by 9;
// columns outside the picture are the edge column's.
inline DWORD Mean9(const Canvas& c, const Rows3& rows, int x)
{
    DWORD sum[4] = {0, 0, 0, 0};
    for (const BYTE* row : rows.row)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = std::clamp(x + dx, 0, c.width - 1);
            const DWORD v = KvtGetPixel(c.image, Pt(cx, 0), row, 0, nullptr);
            for (int i = 0; i < 4; ++i) sum[i] += (v >> (8 * i)) & 0xFF;
        }
    DWORD m = 0;
    for (int i = 0; i < 4; ++i) m |= (sum[i] / 9) << (8 * i);
    return m;
}

// The selection weight of (x, y): 255 without a mask, else the mask byte;
// false when the pixel is not selected or cannot be read.
inline bool Selected(const Canvas& c, const BYTE* maskRow, POINT q, DWORD& sel)
{
    if (!c.mask) {
        sel = 255;
        return true;
    }
    WORD error = 0;
    sel = KvtGetPixel(c.mask, q, maskRow, 0, &error) & 0xFF;
    return !error && sel;
}

// Writes v at q when it differs from the current value and tells `changed`.
template <class Changed>
inline void Store(const Canvas& c, BYTE* row, POINT q, DWORD cur, DWORD v, Changed& changed)
{
    if (v == cur) return;
    if (KvtPutPixel(c.image, q, row, 0, v)) changed(q.x, q.y, v);
}

} // namespace detail

// One stamp of the paint brush, airbrush, eraser or blur at job.p.
template <class Changed>
void LayStamp(const Canvas& c, const TipView& t, const StampJob& job, Changed&& changed)
{
    const TipRect r = CutTip(t, job.p, c.width, c.height);
    const int tw = t.width();
    const bool thinned = job.paint != StampPaint::Colour && job.threshold;
    for (int ty = r.top; ty < r.bottom; ++ty) {
        const int y = job.p.y + ty;
        BYTE* undoRow = detail::Row(c.undo, y);
        BYTE* row = detail::Row(c.image, y);
        const BYTE* maskRow = c.mask ? detail::Row(c.mask, y) : nullptr;
        if (!undoRow || !row || (c.mask && !maskRow)) continue;
        const std::size_t base = std::size_t(ty - t.top) * std::size_t(tw);
        const BYTE* cov = t.coverage + base;
        const BYTE* in = t.inside + base;
        const BYTE* thr = thinned ? job.threshold + ((ty - t.top) & 7) * 8 : nullptr;
        const detail::Rows3 around = job.paint == StampPaint::Blur ? detail::RowsAround(c, y) : detail::Rows3{};
        for (int tx = r.left; tx < r.right; ++tx) {
            const int i = tx - t.left;
            if (!in[i]) continue;
            const BYTE cv = cov[i];
            if (thr && cv < thr[i & 7]) continue;
            const POINT q = detail::Pt(job.p.x + tx, y);
            WORD error = 0;
            const DWORD cur = KvtGetPixel(c.image, q, row, 0, &error);
            if (error) continue;
            DWORD v;
            if (job.restore) {
                v = KvtGetPixel(c.undo, q, undoRow, 0, &error);
                if (error) continue;
            } else {
                DWORD sel;
                if (!detail::Selected(c, maskRow, q, sel)) continue;
                BYTE w = BYTE(cv * sel / 255);
                DWORD colour = job.colour;
                if (job.paint == StampPaint::Spray)
                    w = BYTE(w / 4);
                else if (job.paint == StampPaint::Blur)
                    colour = detail::Mean9(c, around, q.x);
                v = KvtBlendPixel(cur, colour, t.strength, w, c.bytes);
            }
            detail::Store(c, row, q, cur, v, changed);
        }
    }
}

// One step of the smudge from s to n (one pixel along x or y): the slice of
// tip pixels through the hot spot across the step takes colour from the
// pixels one step behind.
template <class Changed>
void SmudgeStep(const Canvas& c, const TipView& t, POINT s, POINT n, bool restore, Changed&& changed)
{
    const TipRect r = CutTip(t, n, c.width, c.height);
    const bool xStep = n.x != s.x;
    const int tw = t.width();
    auto one = [&](int tx, int ty) {
        const POINT d = detail::Pt(n.x + tx, n.y + ty), q = detail::Pt(s.x + tx, s.y + ty);
        BYTE* row = detail::Row(c.image, d.y);
        const BYTE* srcRow = detail::Row(c.image, q.y);
        const BYTE* undoRow = detail::Row(c.undo, d.y);
        const BYTE* maskRow = c.mask ? detail::Row(c.mask, d.y) : nullptr;
        if (!row || !srcRow || !undoRow || (c.mask && !maskRow)) return;
        if (q.x < 0 || d.x < 0 || q.x >= c.width || d.x >= c.width) return;
        const std::size_t i = std::size_t(ty - t.top) * std::size_t(tw) + std::size_t(tx - t.left);
        if (!t.inside[i]) return;
        WORD error = 0;
        const DWORD cur = KvtGetPixel(c.image, d, row, 0, &error);
        if (error) return;
        DWORD v;
        if (restore) {
            v = KvtGetPixel(c.undo, d, undoRow, 0, &error);
        } else {
            DWORD sel;
            if (!detail::Selected(c, maskRow, d, sel)) return;
            const DWORD src = KvtGetPixel(c.image, q, srcRow, 0, &error);
            v = KvtBlendPixel(cur, src, t.strength, BYTE(t.coverage[i] * sel / 255), c.bytes);
        }
        if (!error) detail::Store(c, row, d, cur, v, changed);
    };
    if (xStep) {
        if (r.left <= 0 && 0 < r.right)
            for (int ty = r.top; ty < r.bottom; ++ty) one(0, ty);
    } else if (r.top <= 0 && 0 < r.bottom) {
        for (int tx = r.left; tx < r.right; ++tx) one(tx, 0);
    }
}

// The next point of the smudge's walk from s toward p: one pixel along the
// axis with the larger remaining distance (y on equal distances).
inline POINT SmudgeNext(POINT s, POINT p)
{
    const int dx = p.x - s.x, dy = p.y - s.y;
    if (std::abs(dx) > std::abs(dy)) return detail::Pt(s.x + (dx > 0 ? 1 : -1), s.y);
    return detail::Pt(s.x, s.y + (dy > 0 ? 1 : dy < 0 ? -1 : 0));
}

// One clone stamp at p: each tip pixel takes colour from the pixel the clone
// offset behind it; pixels whose source lies outside the image are left.
template <class Changed>
void CloneStamp(const Canvas& c, const TipView& t, POINT p, bool restore, Changed&& changed)
{
    const TipRect r = CutTip(t, p, c.width, c.height);
    const int tw = t.width();
    for (int ty = r.top; ty < r.bottom; ++ty) {
        const int y = p.y + ty, sy = y - t.cloneY;
        const BYTE* srcRow = detail::Row(c.image, sy);
        const BYTE* undoRow = detail::Row(c.undo, y);
        BYTE* row = detail::Row(c.image, y);
        const BYTE* maskRow = c.mask ? detail::Row(c.mask, y) : nullptr;
        if (!srcRow || !undoRow || !row || (c.mask && !maskRow)) continue;
        const std::size_t base = std::size_t(ty - t.top) * std::size_t(tw);
        for (int tx = r.left; tx < r.right; ++tx) {
            const int x = p.x + tx, sx = x - t.cloneX;
            if (sx < 0 || x < 0) continue;
            if (sx >= c.width || x >= c.width) break;
            const std::size_t i = base + std::size_t(tx - t.left);
            if (!t.inside[i]) continue;
            const POINT d = detail::Pt(x, y);
            WORD error = 0;
            const DWORD cur = KvtGetPixel(c.image, d, row, 0, &error);
            if (error) continue;
            DWORD v;
            if (restore) {
                v = KvtGetPixel(c.undo, d, undoRow, 0, &error);
            } else {
                DWORD sel;
                if (!detail::Selected(c, maskRow, d, sel)) continue;
                const DWORD src = KvtGetPixel(c.image, detail::Pt(sx, sy), srcRow, 0, &error);
                v = KvtBlendPixel(cur, src, t.strength, BYTE(t.coverage[i] * sel / 255), c.bytes);
            }
            if (!error) detail::Store(c, row, d, cur, v, changed);
        }
    }
}

} // namespace ts::paint
