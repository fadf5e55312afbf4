// Blocks of a picture as stored, turned into the upright picture by an Exif
// orientation (1-8): 2 mirrors left-right, 3 turns half round, 4 mirrors
// top-bottom, 5 swaps rows and columns, 6 turns right, 7 swaps and turns
// half round, 8 turns left. 5-8 swap the picture's sides.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesview {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

bool SwapsSides(int orientation);

// Where the block `stored` of a storedWidth x storedHeight picture lies in
// the upright picture.
PixelRect UprightRect(int orientation, const PixelRect& stored, int storedWidth, int storedHeight);

// Writes a w x h block of B,G,R pixels (lines lineBytes apart), turned, into
// `out`: the upright block, lines outLineBytes apart (h x w for 5-8).
void TurnBlock(int orientation, const std::uint8_t* bits, std::ptrdiff_t lineBytes, int w, int h, std::uint8_t* out,
    std::ptrdiff_t outLineBytes);

} // namespace tesview
