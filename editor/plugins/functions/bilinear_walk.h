// Bilinear sampling along a straight walk through a picture, the inner
// loop of rotations: result pixel n samples the four source pixels around
// (fx + n stepX, fy + n stepY), positions in 32.32 fixed point, every one
// of them with its right and lower neighbours inside the picture.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ts::plugin {

struct BilinearWalk {
    const std::uint8_t* source; // the pixel at (0, 0)
    std::ptrdiff_t down; // bytes from a row to the one below it
    std::int64_t fx, fy, stepX, stepY;
};

// The whole-vector part of a walk of `count` pixels on the processor's
// widest routine: the number of pixels written (a multiple of the vector
// width, 0 when there is no such routine), and `walk` advanced past them.
// Three-byte pixels and one-byte masks. The three-byte walk reads from two
// bytes before a pixel, which a packed DIB's header covers.
using WalkRow = int (*)(BilinearWalk& walk, std::uint8_t* dst, int count);
WalkRow FastWalk3();
WalkRow FastWalk1();

// The widest routine the two above may choose, the processor's own limit
// still holding (the widest by default); tests compare the widths with it.
enum class WalkWidth { Plain, Avx2, Avx512 };
void LimitWalkWidth(WalkWidth widest);

// The sixteen-pixel three-byte walk, when the processor has it.
WalkRow Walk3Avx512();

} // namespace ts::plugin
