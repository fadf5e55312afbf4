// The ordered dither of indexed screens and indexed pictures: an 8 x 8 Bayer
// matrix whose entries become offsets strictly between 0 and 255. A value
// exactly on a level never moves; one r / 255 of the way to the next level
// moves for about r / 255 of the positions. Every place that reduces colours
// for a screen (the viewer's display, the editor's display and its painted
// pixels) goes through these, so a pixel painted alone shows the colour a
// full redraw gives it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ts::imaging {

// Bayer rank 0..63 of position (x, y).
constexpr std::uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
};

// The offset of rank t: 1 .. 253.
constexpr int DitherOffset(int t) { return (2 * t + 1) * 255 / 128; }

// The 64 offsets by position, row y & 7 times 8 plus x & 7: the threshold
// table handed to painting code.
constexpr std::array<std::uint8_t, 64> ThresholdTable()
{
    std::array<std::uint8_t, 64> t{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t[std::size_t(y * 8 + x)] = std::uint8_t(DitherOffset(kBayer[y][x]));
    return t;
}

// The level 0..top of value v (0..255) at a position of that offset.
constexpr int DitherLevel(int v, int top, int offset) { return (v * top + offset) / 255; }

// The colour value of level l of top.
constexpr int LevelValue(int l, int top) { return l * 255 / top; }

struct CubeColour {
    std::uint8_t r, g, b;
};

// A regular colour cube of `levels` per channel (6: 216 colours for 8-bit
// screens; 2: the eight corners for 4-bit ones), index (r x levels + g) x
// levels + b, looked up through tables made once.
class CubeDither {
public:
    explicit CubeDither(int levels) : levels_(levels)
    {
        const int top = levels - 1;
        for (int t = 0; t < 64; ++t) {
            const int offset = DitherOffset(t);
            for (int v = 0; v < 256; ++v) {
                const int level = DitherLevel(v, top, offset);
                red_[std::size_t(t)][std::size_t(v)] = std::uint8_t(level * levels * levels);
                green_[std::size_t(t)][std::size_t(v)] = std::uint8_t(level * levels);
                blue_[std::size_t(t)][std::size_t(v)] = std::uint8_t(level);
            }
        }
    }
    int levels() const { return levels_; }
    std::vector<CubeColour> colours() const
    {
        std::vector<CubeColour> out;
        const int top = levels_ - 1;
        for (int r = 0; r < levels_; ++r)
            for (int g = 0; g < levels_; ++g)
                for (int b = 0; b < levels_; ++b)
                    out.push_back(CubeColour{std::uint8_t(LevelValue(r, top)), std::uint8_t(LevelValue(g, top)),
                        std::uint8_t(LevelValue(b, top))});
        return out;
    }
    // The cube index of (r, g, b) at a position of Bayer rank t.
    std::uint8_t index(int r, int g, int b, int t) const
    {
        return std::uint8_t(red_[std::size_t(t)][std::size_t(r)] + green_[std::size_t(t)][std::size_t(g)] +
            blue_[std::size_t(t)][std::size_t(b)]);
    }
    // One line of `width` B, G, R pixels at picture line y into cube indices.
    void line(const std::uint8_t* bgr, int width, int y, std::uint8_t* out) const { line(bgr, width, 0, y, out); }
    // The same for a line that starts at picture column x0.
    void line(const std::uint8_t* bgr, int width, int x0, int y, std::uint8_t* out) const
    {
        const std::uint8_t* row = kBayer[y & 7];
        for (int x = 0; x < width; ++x, bgr += 3) out[x] = index(bgr[2], bgr[1], bgr[0], row[(x0 + x) & 7]);
    }
    // The same with each cube index passed through `map` (its 216 or more
    // entries: the device's index of each cube colour).
    void line(const std::uint8_t* bgr, int width, int x0, int y, const std::uint8_t* map, std::uint8_t* out) const
    {
        const std::uint8_t* row = kBayer[y & 7];
        for (int x = 0; x < width; ++x, bgr += 3) out[x] = map[index(bgr[2], bgr[1], bgr[0], row[(x0 + x) & 7])];
    }

private:
    int levels_;
    // [rank][value]: the level, premultiplied by the channel's place.
    std::array<std::array<std::uint8_t, 256>, 64> red_{}, green_{}, blue_{};
};

} // namespace ts::imaging
