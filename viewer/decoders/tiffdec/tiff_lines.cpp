/*
 * Expands one stored TIFF row into 24-bit B,G,R pixels: ChooseTiffLine picks a converter by bit
 * depth, and the converters share one signature, though only the 8-bit one reads the colour table.
 */
#include "viewer/decoders/tiffdec/tiff_lines.h"

namespace {

// Bilevel: a set bit is white, whatever the photometric interpretation says.
void Line1(const BYTE* src, BYTE* dst, std::int32_t width, const TiffColours&)
{
    for (std::int32_t x = 0; x < width; ++x, dst += 3) {
        // Pixels are packed from the high bit down: x = 10 reads byte 1 and shifts it right by 5.
        BYTE level = ((src[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFF : 0x00;
        dst[0] = dst[1] = dst[2] = level;
    }
}

void Line8(const BYTE* src, BYTE* dst, std::int32_t width, const TiffColours& colours)
{
    for (std::int32_t x = 0; x < width; ++x, dst += 3) {
        const BYTE* c = colours[src[x]];
        dst[0] = c[0];
        dst[1] = c[1];
        dst[2] = c[2];
    }
}

// 5-5-5 words, little-endian in either byte order of the file.
void Line16(const BYTE* src, BYTE* dst, std::int32_t width, const TiffColours&)
{
    for (std::int32_t x = 0; x < width; ++x, src += 2, dst += 3) {
        unsigned w = src[0] | (src[1] << 8);
        dst[0] = static_cast<BYTE>((w << 3) & 0xFF);
        // The low three bits of green and red hold the top bits of the field below, so 0x7FFF
        // gives F8, FF, FF.
        dst[1] = static_cast<BYTE>((w >> 2) & 0xFF);
        dst[2] = static_cast<BYTE>((w >> 7) & 0xFF);
    }
}

void Line24(const BYTE* src, BYTE* dst, std::int32_t width, const TiffColours&)
{
    for (std::int32_t x = 0; x < width; ++x, src += 3, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
    }
}

} // namespace

TiffLineProc ChooseTiffLine(int bits)
{
    switch (bits) {
    case 1: return Line1;
    case 8: return Line8;
    case 16: return Line16;
    case 24: return Line24;
    default: return nullptr;
    }
}
