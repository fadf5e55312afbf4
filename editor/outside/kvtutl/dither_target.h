// The indexed targets of the display conversion (ordinal 46) and of the
// device colour of a painted pixel (ordinal 44): one palette and one
// ordered-dither rule per depth, so both give a pixel the same colour.
//   grey pictures: 256 greys (8 bits, exact), 16 greys (4 bits);
//   colour pictures: the 6 x 6 x 6 cube (8 bits), the eight cube corners
//   within the sixteen colours of the classic display set (4 bits);
//   1 bit: black and white by the grey weighting.
#pragma once

#include <vector>

#include "common/imaging/dib_format.h"
#include "common/imaging/ordered_dither.h"

namespace ts::kvtutl {

struct Rgb {
    int r, g, b;
};

// (77 r + 150 g + 29 b + 128) >> 8, the editor's grey weighting.
constexpr int GreyOf(int r, int g, int b) { return (77 * r + 150 * g + 29 * b + 128) >> 8; }

class DitherTarget {
public:
    // bits 1, 4 or 8; grey: every colour of the source is grey.
    DitherTarget(int bits, bool grey);
    const std::vector<RGBQUAD>& entries() const { return entries_; }
    // The palette index of colour c at a position of this dither offset
    // (1..253, from imaging::ThresholdTable()).
    int index(const Rgb& c, int offset) const
    {
        using imaging::DitherLevel;
        switch (kind_) {
        case Kind::Mono: return DitherLevel(GreyOf(c.r, c.g, c.b), 1, offset);
        case Kind::Grey256: return c.r;
        case Kind::Grey16: return DitherLevel(c.r, 15, offset);
        case Kind::Cube6:
            return (DitherLevel(c.r, 5, offset) * 6 + DitherLevel(c.g, 5, offset)) * 6 + DitherLevel(c.b, 5, offset);
        case Kind::Corners:
            return kCorner[DitherLevel(c.r, 1, offset) * 4 + DitherLevel(c.g, 1, offset) * 2 +
                DitherLevel(c.b, 1, offset)];
        }
        return 0;
    }
    COLORREF colour(const Rgb& c, int offset) const
    {
        const RGBQUAD& e = entries_[std::size_t(index(c, offset))];
        return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
    }

private:
    enum class Kind { Mono, Grey256, Grey16, Cube6, Corners };
    // Index in the sixteen colours of cube corner r x 4 + g x 2 + b.
    static constexpr int kCorner[8] = {0, 12, 10, 14, 9, 13, 11, 15};
    Kind kind_;
    std::vector<RGBQUAD> entries_;
};

} // namespace ts::kvtutl
