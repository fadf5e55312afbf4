/*
 * Turns one stored row into B,G,R bytes, with one converter per storage format behind a common
 * signature. ChooseDibLine is asked once per picture, so the format is not tested again for each
 * pixel. Up to 8 bits a pixel is an index into the palette, whose entries are already in output
 * order; the other converters ignore the palette. Row padding is left to the caller, which steps
 * src and dst between rows.
 */
#include "viewer/decoders/dibdec/dib_lines.h"

#include <cstring>

namespace {

inline BYTE* PutColour(BYTE* dst, const BYTE* colour)
{
    dst[0] = colour[0];
    dst[1] = colour[1];
    dst[2] = colour[2];
    return dst + 3;
}

void Line1(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette& palette)
{
    // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 and shifts it by 7 - 2 =
    // 5.
    for (std::int32_t x = 0; x < width; ++x)
        dst = PutColour(dst, palette[(src[x >> 3] >> (7 - (x & 7))) & 1]);
}

void Line4(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette& palette)
{
    std::int32_t x = 0;
    for (; x + 1 < width; x += 2, ++src) {
        dst = PutColour(dst, palette[*src >> 4]);
        dst = PutColour(dst, palette[*src & 0x0F]);
    }
    if (x < width)  // odd width: the low nibble of the last byte is padding
        PutColour(dst, palette[*src >> 4]);
}

void Line8(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette& palette)
{
    for (std::int32_t x = 0; x < width; ++x)
        dst = PutColour(dst, palette[src[x]]);
}

// 5-5-5: red keeps bits 2-0 of the shifted word (the top green bits), as the
// viewer has always shown these files.
void Line16(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette&)
{
    for (std::int32_t x = 0; x < width; ++x, src += 2, dst += 3) {
        unsigned w = src[0] | (src[1] << 8);
        dst[0] = static_cast<BYTE>((w & 0x1F) << 3);
        dst[1] = static_cast<BYTE>(((w >> 5) & 0x1F) << 3);
        // Pure green, 0x03E0, thus gives green 248 and red 7.
        dst[2] = static_cast<BYTE>((w >> 7) & 0xFF);
    }
}

void Line565(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette&)
{
    for (std::int32_t x = 0; x < width; ++x, src += 2, dst += 3) {
        unsigned w = src[0] | (src[1] << 8);
        dst[0] = static_cast<BYTE>((w & 0x1F) << 3);
        dst[1] = static_cast<BYTE>(((w >> 5) & 0x3F) << 2);
        // The whole high byte, so the low three bits of red are again the top green bits: 0x07E0
        // gives green 252 and red 7.
        dst[2] = static_cast<BYTE>(w >> 8);
    }
}

void Line24(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette&)
{
    // The stored bytes are already in B,G,R order.
    std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
}

void Line32(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette&)
{
    // The fourth byte of each stored pixel is dropped.
    for (std::int32_t x = 0; x < width; ++x, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
    }
}

} // namespace

DibLineProc ChooseDibLine(std::uint16_t bitCount, bool r565)
{
    switch (bitCount) {
    case 1: return Line1;
    case 4: return Line4;
    case 8: return Line8;
    case 16: return r565 ? Line565 : Line16;
    case 24: return Line24;
    case 32: return Line32;
    default: return nullptr;
    }
}
