// Colour reduction for indexed screens: an ordered (8 x 8 Bayer) dither of
// B,G,R lines to a regular colour cube. Colours exactly on the cube stay
// exact; others mix the two nearest levels of each channel in proportion.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace picdisp {

struct Colour {
    std::uint8_t r, g, b;
};

class CubeDither {
public:
    // levels per channel: 6 (216 colours, 8-bit screens) or 2 (8 colours).
    explicit CubeDither(int levels);
    int levels() const { return levels_; }
    // The cube's colours; index = (r * levels + g) * levels + b.
    std::vector<Colour> colours() const;
    // One line of `width` B,G,R pixels at picture line y into cube indices.
    void line(const std::uint8_t* bgr, int width, int y, std::uint8_t* out) const;

private:
    int levels_;
    // [threshold][value]: the level, premultiplied by the channel's place.
    std::array<std::array<std::uint8_t, 256>, 64> red_{}, green_{}, blue_{};
};

} // namespace picdisp
