/*
 * Builds the palette for one depth and picks the matching dither rule, so the order of entries_
 * here has to agree with the arithmetic in index().
 */
#include "editor/outside/kvtutl/dither_target.h"

namespace ts::kvtutl {
namespace {

// The sixteen colours of the classic display set, in its order.
constexpr BYTE kSixteen[16][3] = {{0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
    {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Takes red, green, blue; RGBQUAD stores blue first.
RGBQUAD Quad(int r, int g, int b) { return RGBQUAD{BYTE(b), BYTE(g), BYTE(r), 0}; }

} // namespace

DitherTarget::DitherTarget(int bits, bool grey)
{
    if (bits == 1) {
        kind_ = Kind::Mono;
        entries_ = {Quad(0, 0, 0), Quad(255, 255, 255)};
    } else if (grey) {
        kind_ = bits == 8 ? Kind::Grey256 : Kind::Grey16;
        int n = bits == 8 ? 256 : 16;
        for (int i = 0; i < n; ++i) {
            // Spreads the levels over 0..255: 16 greys step by 17, so i = 5 gives 85, while 256
            // greys give v = i.
            int v = i * 255 / (n - 1);
            entries_.push_back(Quad(v, v, v));
        }
    } else if (bits == 4) {
        kind_ = Kind::Corners;
        for (const auto& c : kSixteen) entries_.push_back(Quad(c[0], c[1], c[2]));
    } else {
        // Blue runs fastest, so levels (1, 2, 3) land at (1 * 6 + 2) * 6 + 3 = 51.
        kind_ = Kind::Cube6;
        using imaging::LevelValue;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    entries_.push_back(Quad(LevelValue(r, 5), LevelValue(g, 5), LevelValue(b, 5)));
    }
}

} // namespace ts::kvtutl
