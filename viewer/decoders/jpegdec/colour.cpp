/*
 * Turns one MCU of decoded samples into B,G,R pixels, one at a time, with a routine for each
 * layout. The planes follow each other in `blocks`, 64 samples to a block, and pixel lines lie
 * kBandLineBytes apart at `dst`. The routines are reached through the table at the end.
 */
#include "viewer/decoders/jpegdec/colour.h"

#include "viewer/decoders/jpegdec/tables.h"

namespace jpegdec {

namespace {

inline std::uint8_t Clamp255(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

void Grey(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; ++y) {
        std::uint8_t* p = dst + y * kBandLineBytes;
        for (int x = 0; x < 8; ++x, p += 3) p[0] = p[1] = p[2] = Clamp255(blocks[y * 8 + x]);
    }
}

// H x V luma blocks of 8 x 8, then one Cb and one Cr block covering the MCU.
template <int H, int V>
void Colour(const std::int16_t* blocks, std::uint8_t* dst)
{
    const std::int16_t* cb = blocks + H * V * 64;
    const std::int16_t* cr = cb + 64;
    for (int y = 0; y < 8 * V; ++y) {
        std::uint8_t* p = dst + y * kBandLineBytes;
        for (int x = 0; x < 8 * H; ++x, p += 3) {
            // For H = V = 2, pixel x = 9, y = 10 lies in luma block 3, at 3 * 64 + 2 * 8 + 1 =
            // 209, and shares chroma sample 5 * 8 + 4 = 44.
            int luma = blocks[((y >> 3) * H + (x >> 3)) * 64 + (y & 7) * 8 + (x & 7)];
            int c = (y / V) * 8 + x / H;
            int b = cb[c], r = cr[c];
            p[0] = Clamp255(luma + Lookup(kCbBTable, b));
            p[1] = Clamp255(luma - Lookup(kCbGTable, b) - Lookup(kCrGTable, r));
            p[2] = Clamp255(luma + Lookup(kCrRTable, r));
        }
    }
}

// The planes are stored R, G, B, so they are read in reverse to write B first.
void Rgb(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; ++y) {
        std::uint8_t* p = dst + y * kBandLineBytes;
        for (int x = 0; x < 8; ++x, p += 3) {
            int i = y * 8 + x;
            p[0] = Clamp255(blocks[128 + i]);
            p[1] = Clamp255(blocks[64 + i]);
            p[2] = Clamp255(blocks[i]);
        }
    }
}

} // namespace

void (*const kColourPortable[kLayoutCount])(const std::int16_t*, std::uint8_t*) = {
    Grey, Colour<1, 1>, Colour<2, 1>, Colour<2, 2>, Colour<4, 1>, Rgb,
};

} // namespace jpegdec
