// Pasting and filling inside a region of the graphics engine: a point of
// the image is written when it lies in the region (every point when the
// region is 0).
#include <algorithm>
#include <cstring>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace ts::dib {
int KeyBytes(int bytes, DWORD colour, BYTE out[4]);
} // namespace ts::dib

using namespace ts::dib;

namespace {

// Calls f(y, x0, x1) for each run of the region's pixels inside `area`, row
// by row from the top (every row of the area when the region is 0). Walking
// the region's bands keeps a fill of a whole picture a plain pass over it.
template <class F>
void ForEachRun(UINT hrgn, const RECT& area, F&& f)
{
    if (hrgn == 0) {
        for (LONG y = area.top; y < area.bottom; ++y) f(y, LONG(area.left), LONG(area.right));
        return;
    }
    const ts::gdi::RegionObj* r = ts::gdi::FindRegion(HRGN(hrgn));
    if (!r) return;
    for (const ts::gdi::Band& b : r->rgn.bands()) {
        const LONG y0 = std::max<LONG>(b.y0, area.top), y1 = std::min<LONG>(b.y1, area.bottom);
        for (LONG y = y0; y < y1; ++y)
            for (const ts::gdi::Span& s : b.spans) {
                const LONG x0 = std::max<LONG>(s.x0, area.left), x1 = std::min<LONG>(s.x1, area.right);
                if (x0 < x1) f(y, x0, x1);
            }
    }
}

// Pixels x0..x1 - 1 of a row set to the colour's bytes.
void FillRun(BYTE* q, LONG n, int bytes, const BYTE* c)
{
    switch (bytes) {
    case 1: std::memset(q, c[0], std::size_t(n)); break;
    case 3: {
        // Sixteen pixels at a time from a pattern of whole words.
        BYTE pattern[48];
        for (int i = 0; i < 48; ++i) pattern[i] = c[i % 3];
        for (; n >= 16; n -= 16, q += 48) std::memcpy(q, pattern, 48);
        for (; n > 0; --n, q += 3) q[0] = c[0], q[1] = c[1], q[2] = c[2];
        break;
    }
    default: {
        std::uint32_t v;
        std::memcpy(&v, c, 4);
        for (LONG i = 0; i < n; ++i, q += 4) std::memcpy(q, &v, 4);
        break;
    }
    }
}

} // namespace

int TDib::PasteDIB(RECT* rect, TDib* src, UINT hrgn)
{
    if (!rect || !src || src->Header.biBitCount != Header.biBitCount ||
        src->Header.biWidth != LONG(rect->right) - rect->left || src->Header.biHeight != LONG(rect->bottom) - rect->top)
        return 0;
    Pixels d(this), s(src);
    if (!d || !s) return 0;
    // Only the part of the rectangle inside this image is written.
    RECT area = ClipToImage(*rect, d.width, d.height);
    if (IsEmpty(area)) return 0;
    RowProgress progress(*this, kTextPaste, DWORD(area.bottom - area.top), false);
    LONG row = area.top;
    ForEachRun(hrgn, area, [&](LONG y, LONG x0, LONG x1) {
        for (; row < y; ++row) progress.step();
        std::memcpy(d.at(x0, y), s.at(x0 - rect->left, y - rect->top), std::size_t(x1 - x0) * std::size_t(d.bytes));
    });
    return 1;
}

int TDib::FillDIB(RECT* rect, UINT hrgn, DWORD colour)
{
    if (!rect) return 0;
    Pixels p(this);
    if (!p) return 0;
    RECT area = ClipToImage(*rect, p.width, p.height);
    if (IsEmpty(area)) return 0;
    BYTE c[4];
    KeyBytes(p.bytes, colour, c);
    RowProgress progress(*this, kTextFill, DWORD(area.bottom - area.top), false);
    LONG row = area.top;
    ForEachRun(hrgn, area, [&](LONG y, LONG x0, LONG x1) {
        for (; row < y; ++row) progress.step();
        FillRun(p.at(x0, y), x1 - x0, p.bytes, c);
    });
    return 1;
}
