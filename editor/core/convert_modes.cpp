// Conversions between the working formats: grey from colour or inks, colour
// and inks from grey, inks from colour and colour from inks. The source is
// never changed; a cancel leaves no new image.
#include <array>
#include <cstdint>

#include "editor/core/TDib.h"
#include "editor/core/colour_cache.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"

using namespace ts::dib;

namespace {

// Walks source and new image together in storage order, one progress step
// per row; f(source pixel, new pixel).
template <class F>
TDib* Convert(TDib& src, int srcBytes, unsigned short bits, const char* text, F f)
{
    Pixels in(&src);
    if (!in || in.bytes != srcBytes) return nullptr;
    OwnedDib made = NewDib(bits, in.width, in.height);
    if (!made) return nullptr;
    Pixels out(made.get());
    if (!out) return nullptr;
    RowProgress progress(src, text, DWORD(in.height), true);
    for (LONG s = 0; s < in.height; ++s) {
        const BYTE* p = in.storageRow(s);
        BYTE* q = out.storageRow(s);
        for (LONG x = 0; x < in.width; ++x, p += srcBytes, q += out.bytes) f(p, q);
        if (!progress.step()) return nullptr;
    }
    return made.release();
}

// Stores inks given as C, M, Y, K in the pixel order K, Y, M, C.
inline void StoreInks(const BYTE cmyk[4], BYTE* q) { q[0] = cmyk[3], q[1] = cmyk[2], q[2] = cmyk[1], q[3] = cmyk[0]; }

} // namespace

TDib* TDib::Dib24to8()
{
    if (Header.biBitCount == 24)
        return Convert(*this, 3, 8, kTextGrey, [](const BYTE* p, BYTE* q) { *q = GetGreyVal(p[2], p[1], p[0]); });
    return Convert(*this, 4, 8, kTextGrey, [](const BYTE* p, BYTE* q) { *q = GetGreyVal(p[3], p[2], p[1], p[0]); });
}

TDib* TDib::Dib8to24()
{
    return Convert(*this, 1, 24, kTextMakeRgb, [](const BYTE* p, BYTE* q) { q[0] = q[1] = q[2] = *p; });
}

TDib* TDib::Dib8to32()
{
    // The inks of each grey level, asked of the ink library once per level.
    std::array<std::array<BYTE, 4>, 256> inks;
    for (int v = 0; v < 256; ++v) {
        BYTE cmyk[4];
        KvtRgbToCmyk(cmyk, BYTE(v), BYTE(v), BYTE(v));
        StoreInks(cmyk, inks[v].data());
    }
    return Convert(*this, 1, 32, kTextMakeCmyk, [&inks](const BYTE* p, BYTE* q) {
        const BYTE* k = inks[*p].data();
        q[0] = k[0], q[1] = k[1], q[2] = k[2], q[3] = k[3];
    });
}

TDib* TDib::Dib24to32()
{
    // The inks of each colour, asked of the ink library once per colour
    // that the memo does not hold.
    auto inks = [](std::uint32_t rgb) {
        BYTE cmyk[4];
        return KvtRgbToCmyk(cmyk, BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16));
    };
    ColourCache<decltype(inks)> cache(std::uint64_t(Header.biWidth) * std::uint64_t(Header.biHeight), inks);
    return Convert(*this, 3, 32, kTextMakeCmyk, [&cache](const BYTE* p, BYTE* q) {
        DWORD c = cache(std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16);
        q[0] = BYTE(c >> 24), q[1] = BYTE(c >> 16), q[2] = BYTE(c >> 8), q[3] = BYTE(c);
    });
}

TDib* TDib::Dib32to24()
{
    return Convert(*this, 4, 24, kTextMakeRgb, [](const BYTE* p, BYTE* q) {
        DWORD rgb = KvtCmykToRgb(p[3], p[2], p[1], p[0]);
        q[0] = BYTE(rgb >> 16), q[1] = BYTE(rgb >> 8), q[2] = BYTE(rgb);
    });
}
