// The fixed palettes and the black/white tone curve of the DIB encoder.
#pragma once

#include <array>

#include "platform/kernel/types.h"

namespace ts::dibenc {

struct PaletteColour {
    BYTE red, green, blue;
};

// 0 black, 1-7 the primaries by bit (red 1, green 2, blue 4), then the
// darker colours 8-15; the 4-bit converter produces 0-7 only.
extern const std::array<PaletteColour, 16> kPalette16;

// 256 colours sorted by green, then red, then blue.
const std::array<PaletteColour, 256>& Palette256();

// Grey 0-255 to the 0-128 level the 1-bit converter diffuses: 0 up to grey
// 8, 128 from grey 230, monotonic in between.
const std::array<BYTE, 256>& ToneCurve();

} // namespace ts::dibenc
