/*
 * Converts one stored DIB row into one B,G,R line, with a function for each pixel format.
 * ChooseDibLine picks the function once per picture and the caller then runs it for each row. The
 * converters share one signature and keep no state; those for 16 bits and more ignore the palette.
 */
#include "viewer/decoders/dibdec/dib_lines.h"

#include <cstring>

#include "common/imaging/rgb16.h"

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
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it right by 5.
    for (std::int32_t x = 0; x < width; ++x)
        dst = PutColour(dst, palette[(src[x >> 3] >> (7 - (x & 7))) & 1]);
}

void Line4(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette& palette)
{
    std::int32_t x = 0;
    // Takes two pixels per byte, high nibble first; width 5 leaves one pixel for the test below.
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

// 16-bit rows through the one unpacking every DIB reader shares.
void Line16(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette&)
{
    ts::dib::UnpackRow16(src, dst, static_cast<std::uint32_t>(width), false);
}

void Line565(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette&)
{
    ts::dib::UnpackRow16(src, dst, static_cast<std::uint32_t>(width), true);
}

void Line24(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette&)
{
    // Stored pixels are already in B,G,R order; the row's padding is not copied.
    std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
}

void Line32(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette&)
{
    // The fourth byte of each pixel is dropped.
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
