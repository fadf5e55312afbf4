// The hue and saturation command: every colour shifted in hue, saturation
// and brightness, or each colour by the entries of the primaries around its
// hue; 32-bit inks go through colour and back.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/core/colour_cache.h"
#include "editor/core/colour_spaces_inline.h"
#include "editor/core/hue_lanes.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "editor/core/row_bands.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"

using namespace ts::dib;

namespace {

// Shifts in the integer scales: hue units of 40 per 60 degrees, and
// saturation and brightness steps of 255 per 100 percent.
struct Shift {
    int dh = 0, ds = 0, db = 0;
};

Shift ToUnits(long hue, long sat, long bright)
{
    return {int((40 * hue + 30) / 60), int((255 * sat + 50) / 100), int((255 * bright + 50) / 100)};
}

Shift ToUnits(const HUESAT& e) { return ToUnits(e.hue, e.sat, e.bright); }

Shift Sum(const HUESAT& a, const HUESAT& b)
{
    return ToUnits(long(a.hue) + b.hue, long(a.sat) + b.sat, long(a.bright) + b.bright);
}

// The shifts of each hue 0..240 from the seven entries: a primary's hue
// takes its own entry, hues between two primaries the sum of both.
std::array<Shift, 241> PartShifts(const HUESAT* seven)
{
    std::array<Shift, 241> t;
    for (int h = 0; h <= 240; ++h) {
        int k = (h % 240) / 40;  // the primary at or below: 0 red .. 5 magenta
        t[h] = h % 40 == 0 ? ToUnits(seven[1 + k]) : Sum(seven[1 + k], seven[1 + (k + 1) % 6]);
    }
    return t;
}

// Brings a shifted hue back into 0..240 (240 stays: it is red).
inline int WrapHue(int h)
{
    if (h < 0) h += 240 * ((-h + 239) / 240);
    else if (h > 240) h -= 240 * ((h - 1) / 240);
    return h;
}

inline BYTE Clamp255(int v) { return BYTE(v < 0 ? 0 : v > 255 ? 255 : v); }

// Adjusts one colour by the shifts its hue selects.
template <class ShiftOf>
inline void AdjustColour(BYTE& r, BYTE& g, BYTE& b, const ShiftOf& shiftOf, const HsbTables& t)
{
    int h, s, v;
    FastRgbToHsb(r, g, b, h, s, v, t);
    const Shift& d = shiftOf(h);
    FastHsbToRgb(WrapHue(h + d.dh), Clamp255(s + d.ds), Clamp255(v + d.db), r, g, b, t);
}

// The adjusted colour of a packed key red | green << 8 | blue << 16.
template <class ShiftOf>
inline std::uint32_t AdjustKey(std::uint32_t key, const ShiftOf& shiftOf, const HsbTables& t)
{
    BYTE r = BYTE(key), g = BYTE(key >> 8), b = BYTE(key >> 16);
    AdjustColour(r, g, b, shiftOf, t);
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// The colour of a pixel as a key: stored bytes for 24 bits, the inks'
// colour for 32 bits.
inline std::uint32_t KeyOf(const BYTE* p, int bytes)
{
    if (bytes == 3) return std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16;
    return KvtCmykToRgb(p[3], p[2], p[1], p[0]) & 0xFFFFFFu;
}

// Stores an adjusted colour in the pixel's memory order.
inline void StoreKey(std::uint32_t key, BYTE* out, int bytes)
{
    BYTE r = BYTE(key), g = BYTE(key >> 8), b = BYTE(key >> 16);
    if (bytes == 3) {
        out[0] = b, out[1] = g, out[2] = r;
        return;
    }
    BYTE cmyk[4];
    KvtRgbToCmyk(cmyk, r, g, b);
    out[0] = cmyk[3], out[1] = cmyk[2], out[2] = cmyk[1], out[3] = cmyk[0];
}

// Adjusts one row of pixels, blended by the mask weights of the row when
// there is a mask.
template <class Cache>
void HueRow(BYTE* q, LONG width, int bytes, const BYTE* weights, Cache& cache)
{
    for (LONG x = 0; x < width; ++x, q += bytes) {
        unsigned w = weights ? weights[x] : 255;
        if (w == 0) continue;
        std::uint32_t adjusted = cache(KeyOf(q, bytes));
        if (w == 255) {
            StoreKey(adjusted, q, bytes);
            continue;
        }
        BYTE out[4];
        StoreKey(adjusted, out, bytes);
        for (int k = 0; k < bytes; ++k) q[k] = Mix(out[k], q[k], w);
    }
}

// The same for 24-bit rows, eight colours at a time on processors with the
// eight-lane form: from row `in` into row `q` (the same row or one of a new
// image).
void LaneRow(const BYTE* in, BYTE* q, LONG width, const BYTE* weights, const HueShiftTables& shifts, const HsbTables& t)
{
    LONG x0 = 0;
    if (!weights)
        for (; x0 + 8 <= width; x0 += 8, in += 24, q += 24) AdjustEightBgr(in, q, shifts, t);
    EightColours c;
    for (; x0 < width; x0 += 8, in += 24, q += 24) {
        const int n = int(std::min<LONG>(8, width - x0));
        for (int k = 0; k < 8; ++k) {
            const BYTE* p = in + 3 * (k < n ? k : 0);
            c.b[k] = p[0], c.g[k] = p[1], c.r[k] = p[2];
        }
        AdjustEight(c, shifts, t);
        for (int k = 0; k < n; ++k) {
            BYTE* p = q + 3 * k;
            const unsigned w = weights ? weights[x0 + k] : 255;
            const BYTE out[3] = {BYTE(c.b[k]), BYTE(c.g[k]), BYTE(c.r[k])};
            if (w == 255)
                p[0] = out[0], p[1] = out[1], p[2] = out[2];
            else
                for (int j = 0; j < 3; ++j) p[j] = w == 0 ? in[3 * k + j] : Mix(out[j], in[3 * k + j], w);
        }
    }
}

// The shifts of each hue 0..240 as the eight-lane form takes them.
template <class ShiftOf>
HueShiftTables LaneShifts(const ShiftOf& shiftOf)
{
    HueShiftTables t;
    for (int h = 0; h <= 240; ++h) {
        const Shift& d = shiftOf(h);
        t.hue[size_t(h)] = WrapHue(h + d.dh);
        t.sat[size_t(h)] = d.ds;
        t.bright[size_t(h)] = d.db;
    }
    return t;
}

// The mask weights under row y of the cut image at `rect`, 0 outside the
// mask's picture.
void MaskRow(const Pixels& m, const RECT& rect, LONG y, LONG width, BYTE* weights)
{
    for (LONG x = 0; x < width; ++x) weights[x] = MaskAt(m, rect.left + x, rect.top + y);
}

// The whole image in storage order, or with a mask (rect gives its place in
// the mask) from the top row down, blended by the mask weight. With `from`
// (an image of the same shape) its pixels are read and img's only written.
// On processors without the eight-lane form each thread keeps its own memo
// of adjusted colours.
template <class ShiftOf>
int HueWalk(TDib& img, const ShiftOf& shiftOf, const RECT* rect, TDib* mask, TDib* from = nullptr)
{
    Pixels p(&img);
    if (!p || p.bytes < 3) return 0;
    std::optional<Pixels> source;
    if (from) source.emplace(from);
    const Pixels& in = from ? *source : p;
    if (!in || in.width != p.width || in.height != p.height || in.bytes != p.bytes || in.stride != p.stride) return 0;
    std::optional<Pixels> m;
    if (rect) {
        if (!mask || mask->Header.biBitCount != 8) return 0;
        m.emplace(mask);
        if (!*m) return 0;
    }
    const HsbTables& t = Hsb();
    const bool lanes = p.bytes == 3 && HasHueLanes();
    const HueShiftTables shifts = LaneShifts(shiftOf);
    auto adjust = [&shiftOf, &t](std::uint32_t key) { return AdjustKey(key, shiftOf, t); };
    using Cache = ColourCache<decltype(adjust)>;
    const unsigned threads = RowThreads(p.height, std::uint64_t(p.stride));
    const std::uint64_t pixels = std::uint64_t(p.width) * std::uint64_t(p.height);
    std::vector<Cache> caches;
    caches.reserve(threads);
    for (unsigned i = 0; i < (lanes ? 0u : threads); ++i) caches.emplace_back(pixels / threads, adjust);
    std::vector<BYTE> weights(m ? size_t(p.width) * threads : 0);
    RowProgress progress(img, kTextAdjust, DWORD(p.height), true);
    return ForEachRow(p.height, threads, &progress, [&](unsigned worker, LONG i) {
        LONG y = m ? i : p.height - 1 - i;
        BYTE* w = nullptr;
        if (m) {
            w = weights.data() + size_t(p.width) * worker;
            MaskRow(*m, *rect, y, p.width, w);
        }
        if (!lanes) {
            if (from) std::memcpy(p.row(y), in.row(y), size_t(p.stride));
            HueRow(p.row(y), p.width, p.bytes, w, caches[worker]);
            return;
        }
        LaneRow(in.row(y), p.row(y), p.width, w, shifts, t);
        const size_t used = 3 * size_t(p.width);
        if (from) std::memcpy(p.row(y) + used, in.row(y) + used, size_t(p.stride) - used); // the row's padding
    });
}

bool AnyShift(const HUESAT& e) { return e.hue || e.sat || e.bright; }

// A new image with img's header and colour table, its pixels unwritten
// (every byte the caller leaves is copied: the block's bytes after the rows).
OwnedDib BlankLike(TDib& img)
{
    const DWORD size = img.hDib ? GlobalSize(img.hDib) : 0;
    if (size == 0) return nullptr;
    const BYTE* src = static_cast<const BYTE*>(GlobalLock(img.hDib));
    if (!src) return nullptr;
    const BYTE* pixels = img.GetLinePointer(65535);
    if (!pixels) {
        GlobalUnlock(img.hDib);
        return nullptr;
    }
    const std::uint64_t start = std::uint64_t(pixels - src);
    const std::uint64_t end = start + std::uint64_t(img.LineBytes) * std::uint64_t(img.Header.biHeight);
    HGLOBAL copy = start <= end && end <= size ? GlobalAlloc(GMEM_MOVEABLE, size) : 0;
    BYTE* dst = copy ? static_cast<BYTE*>(GlobalLock(copy)) : nullptr;
    if (dst) {
        std::memcpy(dst, src, size_t(start));
        std::memcpy(dst + end, src + end, size_t(size - end));
        GlobalUnlock(copy);
    }
    GlobalUnlock(img.hDib); // GetLinePointer's lock
    GlobalUnlock(img.hDib);
    if (!dst) {
        if (copy) GlobalFree(copy);
        return nullptr;
    }
    TDib* made = new TDib;
    if (!made->SetHandle(copy)) {
        GlobalFree(copy);
        delete made;
        return nullptr;
    }
    return OwnedDib(made);
}

} // namespace

int TDib::AdjustHueAll(HUESAT one)
{
    Shift d = ToUnits(one);
    return HueWalk(*this, [&d](int) -> const Shift& { return d; }, nullptr, nullptr);
}

int TDib::AdjustHueAll(HUESAT one, RECT* rect, TDib* mask)
{
    if (!rect) return 0;
    Shift d = ToUnits(one);
    return HueWalk(*this, [&d](int) -> const Shift& { return d; }, rect, mask);
}

int TDib::AdjustHuePart(HUESAT* seven)
{
    if (!seven) return 0;
    auto byHue = PartShifts(seven);
    return HueWalk(*this, [&byHue](int h) -> const Shift& { return byHue[h > 240 ? 0 : size_t(h)]; }, nullptr, nullptr);
}

int TDib::AdjustHuePart(HUESAT* seven, RECT* rect, TDib* mask)
{
    if (!seven || !rect) return 0;
    auto byHue = PartShifts(seven);
    return HueWalk(*this, [&byHue](int h) -> const Shift& { return byHue[h > 240 ? 0 : size_t(h)]; }, rect, mask);
}

TDib* TDib::AdjustHue(HUESAT* seven)
{
    if (!seven || WorkingBytes(*this) < 3) return nullptr;
    // The new image is written in one pass from this one, never copied first.
    OwnedDib made = BlankLike(*this);
    if (!made) return nullptr;
    int done;
    if (AnyShift(seven[0])) {
        const Shift d = ToUnits(seven[0]);
        done = HueWalk(
            *made, [&d](int) -> const Shift& { return d; }, nullptr, nullptr, this);
    } else {
        const auto byHue = PartShifts(seven);
        done = HueWalk(
            *made, [&byHue](int h) -> const Shift& { return byHue[h > 240 ? 0 : size_t(h)]; }, nullptr, nullptr, this);
    }
    return done ? made.release() : nullptr;
}

TDib* TDib::AdjustHue(HUESAT* seven, RECT* rect, TDib* mask)
{
    if (!seven || !rect || WorkingBytes(*this) < 3 || !IsMaskFor(mask, Header.biWidth, Header.biHeight))
        return nullptr;
    OwnedDib cut = CutRect(*this, *rect);
    if (!cut) return nullptr;
    int done = AnyShift(seven[0]) ? cut->AdjustHueAll(seven[0], rect, mask) : cut->AdjustHuePart(seven, rect, mask);
    return done ? cut.release() : nullptr;
}
