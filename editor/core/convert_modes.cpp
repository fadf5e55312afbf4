// Conversions between the working formats: grey from colour or inks, colour
// and inks from grey, inks from colour and colour from inks. The source is
// never changed; a cancel leaves no new image.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/core/colour_cache.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "editor/core/row_bands.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"

using namespace ts::dib;

namespace {

// Walks source and new image together, one progress step per row;
// f(worker, source pixel, new pixel), worker being the thread's number.
template <class F>
TDib* Convert(TDib& src, int srcBytes, unsigned short bits, const char* text, unsigned threads, F f)
{
    Pixels in(&src);
    if (!in || in.bytes != srcBytes) return nullptr;
    OwnedDib made = NewDib(bits, in.width, in.height);
    if (!made) return nullptr;
    Pixels out(made.get());
    if (!out) return nullptr;
    RowProgress progress(src, text, DWORD(in.height), true);
    bool done = ForEachRow(in.height, threads, &progress, [&](unsigned worker, LONG s) {
        const BYTE* p = in.storageRow(s);
        BYTE* q = out.storageRow(s);
        for (LONG x = 0; x < in.width; ++x, p += srcBytes, q += out.bytes) f(worker, p, q);
    });
    return done ? made.release() : nullptr;
}

// The same for conversions that keep no state of their own.
template <class F>
TDib* Convert(TDib& src, int srcBytes, unsigned short bits, const char* text, F f)
{
    unsigned threads = RowThreads(src.Header.biHeight, std::uint64_t(src.LineBytes));
    return Convert(src, srcBytes, bits, text, threads, [&f](unsigned, const BYTE* p, BYTE* q) { f(p, q); });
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
    // The ink library's conversion as its tables at the black generation in
    // force: a few loads a pixel instead of three divisions.
    auto tables = std::make_unique<ts::kvtcmyk::InkTables>();
    ts::kvtcmyk::MakeInkTables(ts::kvtcmyk::BlackGeneration(), *tables);
    const ts::kvtcmyk::InkTables& t = *tables;
    return Convert(*this, 3, 32, kTextMakeCmyk, [&t](const BYTE* p, BYTE* q) {
        const BYTE b = p[0], g = p[1], r = p[2];
        const BYTE max = std::max({r, g, b});
        const BYTE* ink = t.ink[max].data();
        q[0] = t.black[max], q[1] = ink[b], q[2] = ink[g], q[3] = ink[r];
    });
}

TDib* TDib::Dib32to24()
{
    return Convert(*this, 4, 24, kTextMakeRgb, [](const BYTE* p, BYTE* q) {
        DWORD rgb = KvtCmykToRgb(p[3], p[2], p[1], p[0]);
        q[0] = BYTE(rgb >> 16), q[1] = BYTE(rgb >> 8), q[2] = BYTE(rgb);
    });
}
