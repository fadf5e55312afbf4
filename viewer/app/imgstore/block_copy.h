// Blocks of B,G,R lines into and out of a picture, clipped to it.
#pragma once

#include <cstdint>

#include "viewer/app/imgstore/picture_table.h"

namespace imgstore {

// A block as the callers pass it: w x h pixels at (x, y), lines lineBytes
// apart, the top line first.
struct Block {
    std::int32_t x, y, width, height, lineBytes;
};

// True when the block is well formed (positive size, lines of at least
// 3 x width bytes, bits given) and at least one of its pixels lies inside
// the picture.
bool BlockTouches(const Picture& p, const Block& b, const BYTE* bits);

// Stores the part of the block inside the picture. The caller checked it
// with BlockTouches.
void PutBlock(Picture& p, const Block& b, const BYTE* bits);
// Fills the whole block; pixels outside the picture repeat the nearest
// edge pixel. The caller checked it with BlockTouches.
void GetBlock(const Picture& p, const Block& b, BYTE* bits);

} // namespace imgstore
