/*
 * Precomputes, for each of 64 thresholds and each channel value, the cube level already multiplied
 * by its place in the index. Dithering a pixel then takes three lookups and two additions, with
 * the threshold chosen by the pixel's position.
 */
#include "viewer/app/picdisp/display_colours.h"

namespace picdisp {

namespace {

// Each entry selects a row of the lookup tables, so it must stay below 64.
constexpr std::uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};

} // namespace

CubeDither::CubeDither(int levels) : levels_(levels)
{
    const int top = levels - 1;
    for (int t = 0; t < 64; ++t) {
        // Offsets strictly between 0 and 255: a value exactly on a level
        // never moves, one r / 255 of the way to the next moves for about
        // r / 255 of the thresholds.
        const int offset = (2 * t + 1) * 255 / 128;
        for (int v = 0; v < 256; ++v) {
            // With 6 levels, v = 128 gives 640 / 255, about 2.5: thresholds 0 to 30 yield level 2
            // and 31 to 63 yield level 3. The largest index, 5 * 36 + 5 * 6 + 5 = 215, fits a
            // byte.
            const int level = (v * top + offset) / 255;
            red_[static_cast<std::size_t>(t)][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(level * levels * levels);
            green_[static_cast<std::size_t>(t)][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(level * levels);
            blue_[static_cast<std::size_t>(t)][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(level);
        }
    }
}

std::vector<Colour> CubeDither::colours() const
{
    std::vector<Colour> out;
    const int top = levels_ - 1;
    // The nesting order, blue fastest, must match the place values in the constructor, since
    // indices address this list directly.
    for (int r = 0; r < levels_; ++r)
        for (int g = 0; g < levels_; ++g)
            for (int b = 0; b < levels_; ++b)
                out.push_back(Colour{static_cast<std::uint8_t>(r * 255 / top), static_cast<std::uint8_t>(g * 255 / top),
                                     static_cast<std::uint8_t>(b * 255 / top)});
    return out;
}

void CubeDither::line(const std::uint8_t* bgr, int width, int y, std::uint8_t* out) const
{
    const std::uint8_t* row = kBayer[y & 7];
    for (int x = 0; x < width; ++x, bgr += 3) {
        const std::size_t t = row[x & 7];
        out[x] = static_cast<std::uint8_t>(blue_[t][bgr[0]] + green_[t][bgr[1]] + red_[t][bgr[2]]);
    }
}

} // namespace picdisp
