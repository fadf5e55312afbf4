// The hue and saturation command: every colour shifted in hue, saturation
// and brightness, or each colour by the entries of the primaries around its
// hue; 32-bit inks go through colour and back.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/core/colour_cache.h"
#include "editor/core/colour_spaces_inline.h"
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

// The mask weights under row y of the cut image at `rect`, 0 outside the
// mask's picture.
void MaskRow(const Pixels& m, const RECT& rect, LONG y, LONG width, BYTE* weights)
{
    for (LONG x = 0; x < width; ++x) weights[x] = MaskAt(m, rect.left + x, rect.top + y);
}

// The whole image in storage order, or with a mask (rect gives its place in
// the mask) from the top row down, blended by the mask weight. Each thread
// keeps its own memo of adjusted colours.
template <class ShiftOf>
int HueWalk(TDib& img, const ShiftOf& shiftOf, const RECT* rect, TDib* mask)
{
    Pixels p(&img);
    if (!p || p.bytes < 3) return 0;
    std::optional<Pixels> m;
    if (rect) {
        if (!mask || mask->Header.biBitCount != 8) return 0;
        m.emplace(mask);
        if (!*m) return 0;
    }
    const HsbTables& t = Hsb();
    auto adjust = [&shiftOf, &t](std::uint32_t key) { return AdjustKey(key, shiftOf, t); };
    using Cache = ColourCache<decltype(adjust)>;
    const unsigned threads = RowThreads(p.height, std::uint64_t(p.stride));
    const std::uint64_t pixels = std::uint64_t(p.width) * std::uint64_t(p.height);
    std::vector<Cache> caches;
    caches.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) caches.emplace_back(pixels / threads, adjust);
    std::vector<BYTE> weights(m ? size_t(p.width) * threads : 0);
    RowProgress progress(img, kTextAdjust, DWORD(p.height), true);
    return ForEachRow(p.height, threads, &progress, [&](unsigned worker, LONG i) {
        LONG y = m ? i : p.height - 1 - i;
        BYTE* w = nullptr;
        if (m) {
            w = weights.data() + size_t(p.width) * worker;
            MaskRow(*m, *rect, y, p.width, w);
        }
        HueRow(p.row(y), p.width, p.bytes, w, caches[worker]);
    });
}

bool AnyShift(const HUESAT& e) { return e.hue || e.sat || e.bright; }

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
    OwnedDib copy(DibDup());
    if (!copy) return nullptr;
    int done = AnyShift(seven[0]) ? copy->AdjustHueAll(seven[0]) : copy->AdjustHuePart(seven);
    return done ? copy.release() : nullptr;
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
