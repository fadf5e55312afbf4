// 16-bit DIB pixels to blue, green, red: one helper for every reader.
//
// A pixel is a little-endian word. In 5-5-5 data (compression 0, or bit-field
// masks 0x7C00, 0x03E0, 0x001F) red is bits 14-10, green 9-5, blue 4-0; in
// 5-6-5 data (this system's "R565" marker, or masks 0xF800, 0x07E0, 0x001F)
// red is bits 15-11, green 10-5, blue 4-0. Blue and green fill the top of
// their byte; red takes the eight bits below (5-5-5) or at (5-6-5) the top
// of the word, so its low three bits carry green's top bits, as the viewer
// has always shown these files.
#pragma once

#include <cstdint>

namespace ts::dib {

struct Rgb16Masks {
    std::uint32_t red, green, blue;
};
constexpr Rgb16Masks kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr Rgb16Masks kMasks565{0xF800, 0x07E0, 0x001F};

inline void Unpack555(std::uint16_t w, std::uint8_t* bgr)
{
    bgr[0] = static_cast<std::uint8_t>((w & 0x1F) << 3);
    bgr[1] = static_cast<std::uint8_t>(((w >> 5) & 0x1F) << 3);
    bgr[2] = static_cast<std::uint8_t>((w >> 7) & 0xFF);
}

inline void Unpack565(std::uint16_t w, std::uint8_t* bgr)
{
    bgr[0] = static_cast<std::uint8_t>((w & 0x1F) << 3);
    bgr[1] = static_cast<std::uint8_t>(((w >> 5) & 0x3F) << 2);
    bgr[2] = static_cast<std::uint8_t>(w >> 8);
}

// A row of `width` pixels into 3 x width bytes.
inline void UnpackRow16(const std::uint8_t* src, std::uint8_t* bgr, std::uint32_t width, bool r565)
{
    if (r565) {
        for (std::uint32_t x = 0; x < width; ++x, src += 2, bgr += 3)
            Unpack565(std::uint16_t(src[0] | src[1] << 8), bgr);
    } else {
        for (std::uint32_t x = 0; x < width; ++x, src += 2, bgr += 3)
            Unpack555(std::uint16_t(src[0] | src[1] << 8), bgr);
    }
}

} // namespace ts::dib
