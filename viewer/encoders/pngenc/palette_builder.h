// The 256-colour palette of a picture: its own colours when it has 256 or
// fewer, else a median cut of its colours (on a 5-5-5 histogram, each box
// the mean of the pixels in it). Mapping then is exact, or to the nearest
// palette colour with Floyd-Steinberg error diffusion along the rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ts::pngenc {

struct Colour {
    std::uint8_t red, green, blue;
};

class PaletteBuilder {
public:
    PaletteBuilder();
    // One row of B,G,R pixels, rows in any order.
    void Add(const std::uint8_t* bgr, int width);
    // The palette (1-256 colours) of everything added.
    std::vector<Colour> Build();
    bool Exact() const { return exact_; }

private:
    std::vector<std::uint32_t> count_; // per 5-5-5 bin
    std::vector<std::uint64_t> sums_; // red, green, blue per bin
    std::vector<std::uint32_t> distinct_; // up to 257 colours, sorted
    bool exact_ = true;
};

// Maps rows top to bottom to palette indices.
class PaletteMapper {
public:
    PaletteMapper(const std::vector<Colour>& palette, bool exact, int width);
    void MapRow(const std::uint8_t* bgr, std::uint8_t* indices);

private:
    int Nearest(int red, int green, int blue) const;

    std::vector<Colour> palette_;
    bool exact_;
    int width_;
    std::vector<std::uint32_t> keys_; // exact: the sorted colours
    std::vector<std::uint8_t> near_; // per 5-5-5 bin: the nearest entry
    std::vector<int> errors_, nextErrors_; // diffusion, 3 per pixel plus margins
};

} // namespace ts::pngenc
