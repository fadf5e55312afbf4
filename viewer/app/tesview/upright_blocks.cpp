/*
 * Maps stored blocks into the upright picture in two matching halves: UprightRect says where a
 * block lands, and TurnBlock writes its pixels in that turned shape. Both switch on the same
 * orientation values, and any value outside 2-8 leaves place and pixels as they are. A change to
 * one switch needs the same change in the other.
 */
#include "viewer/app/tesview/upright_blocks.h"

namespace tesview {

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

PixelRect UprightRect(int orientation, const PixelRect& s, int storedWidth, int storedHeight)
{
    int right = storedWidth - s.x - s.width; // columns right of the block
    int below = storedHeight - s.y - s.height; // lines below it
    switch (orientation) {
    case 2: return {right, s.y, s.width, s.height};
    case 3: return {right, below, s.width, s.height};
    case 4: return {s.x, below, s.width, s.height};
    case 5: return {s.y, s.x, s.height, s.width};
    // Stored 640 x 480, block {0, 0, 640, 16}: below is 464, so it becomes {464, 0, 16, 640}, the
    // right edge of a 480 x 640 picture.
    case 6: return {below, s.x, s.height, s.width};
    case 7: return {below, right, s.height, s.width};
    case 8: return {s.y, right, s.height, s.width};
    default: return s;
    }
}

void TurnBlock(int orientation, const std::uint8_t* bits, std::ptrdiff_t lineBytes, int w, int h, std::uint8_t* out,
    std::ptrdiff_t outLineBytes)
{
    // Source pixel (i, j) of the block goes to out + start + i * across + j * down.
    const std::ptrdiff_t lastColumn = 3 * static_cast<std::ptrdiff_t>(w - 1);
    const std::ptrdiff_t lastLine = outLineBytes * (h - 1);
    std::ptrdiff_t start = 0, across = 3, down = outLineBytes;
    switch (orientation) {
    case 2: start = lastColumn, across = -3; break;
    case 3: start = lastColumn + lastLine, across = -3, down = -outLineBytes; break;
    case 4: start = lastLine, down = -outLineBytes; break;
    case 5: across = outLineBytes, down = 3; break;
    // The first source pixel goes to the right end of the top line; a step across moves down a
    // line, a step down moves one pixel left.
    case 6: start = 3 * static_cast<std::ptrdiff_t>(h - 1), across = outLineBytes, down = -3; break;
    case 7:
        start = 3 * static_cast<std::ptrdiff_t>(h - 1) + outLineBytes * (w - 1), across = -outLineBytes, down = -3;
        break;
    case 8: start = outLineBytes * (w - 1), across = -outLineBytes, down = 3; break;
    default: break;
    }
    for (int j = 0; j < h; ++j) {
        const std::uint8_t* p = bits + j * lineBytes;
        std::uint8_t* q = out + start + j * down;
        for (int i = 0; i < w; ++i, p += 3, q += across) {
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
        }
    }
}

} // namespace tesview
