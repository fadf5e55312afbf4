// From a level's planes to the packed DIB that PCDloadImage hands out.
#pragma once

#include <cstdint>
#include <vector>

#include "outside/pcdlib/image_pac.h"
#include "platform/gdi/dib_layout.h"

namespace pcd {

// Doubles a plane in each direction: samples stay on the even pixels, the
// pixels between two samples take their mean (rounded up), the last column
// and line repeat the last sample.
std::vector<BYTE> DoublePlane(const std::vector<BYTE>& plane, int width, int height);

// The picture's size as delivered: the level scaled by `scale`, its sides
// swapped by a quarter turn.
struct PictureSize {
    int width;
    int height;
};
PictureSize DeliveredSize(const StoredLevel& level, int scale, Turn turn);

// Bytes of one DIB row of `width` 24-bit pixels (padded to 4).
constexpr std::uint32_t DibStride(int width)
{
    return static_cast<std::uint32_t>(ts::dib::RowBytes(static_cast<std::uint32_t>(width), 24));
}
constexpr std::uint32_t kInfoHeaderBytes = 40;

// The packed DIB of the planes scaled by `scale` (1, 2 or 4) and turned
// upright, in a new global block; 0 when the memory cannot be had.
HGLOBAL BuildPackedDib(LevelPlanes planes, int scale, Turn turn);

} // namespace pcd
