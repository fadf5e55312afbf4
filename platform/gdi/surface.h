// A framebuffer: the virtual screen, a memory bitmap or a printer page.
//
// Rows are top-down, `stride` bytes apart (a multiple of 4). Pixels:
// - 24 bits: B, G, R bytes;
// - 8 bits: one index per byte;
// - 4 bits: two indices per byte, the left pixel in the high nibble;
// - 1 bit: eight pixels per byte, the left pixel in the high bit (0 = black,
//   1 = white).
// Indexed surfaces carry a palette; the screen and the bitmaps compatible
// with an indexed screen share the system palette, so their pixels are
// system palette indices.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kernel/types.h"

namespace ts::gdi {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::vector<Rgb>;

struct Surface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;  // 1, 4, 8 or 24
    int stride = 0;
    std::vector<std::uint8_t> bits;
    std::shared_ptr<Palette> palette;  // indexed surfaces only

    std::uint8_t* row(int y) { return bits.data() + static_cast<std::size_t>(y) * stride; }
    const std::uint8_t* row(int y) const { return bits.data() + static_cast<std::size_t>(y) * stride; }
    bool indexed() const { return bitsPerPixel <= 8; }
};

// Bytes per row of `width` pixels at `bitsPerPixel`, padded to 4 bytes.
int StrideFor(int width, int bitsPerPixel);
// A cleared surface (all bits 0), or null when the size is not positive or
// passes the layer's limit (32767 x 32767, 256 MiB of bits).
std::unique_ptr<Surface> MakeSurface(int width, int height, int bitsPerPixel, std::shared_ptr<Palette> palette);

// Raw pixel value: for 24 bits laid out as a COLORREF (red in the low
// byte), an index otherwise. The caller keeps x, y inside.
std::uint32_t GetPixelValue(const Surface& s, int x, int y);
void SetPixelValue(Surface& s, int x, int y, std::uint32_t value);
// The colour a pixel value shows.
COLORREF ColorOfValue(const Surface& s, std::uint32_t value);

} // namespace ts::gdi
