/*
 * Copies rectangles of pixels between a caller's buffer and a picture when the two may overlap
 * only partly. BlockTouches has to accept a block first: PutBlock and GetBlock do not repeat its
 * tests and count on a non-empty overlap. PutBlock drops what lies outside, while GetBlock fills
 * it from the edges.
 */
#include "viewer/app/imgstore/block_copy.h"

#include <algorithm>
#include <cstring>

namespace imgstore {

namespace {

// The columns [from, to) of the block that fall inside the picture, in
// picture coordinates.
struct Span {
    std::int32_t from, to;
};
Span Inside(std::int32_t start, std::int32_t length, std::int32_t limit)
{
    // Start -2, length 5, limit 10 gives [0, 3). A block wholly outside gives from >= to, which
    // BlockTouches refuses.
    return Span{std::max(start, 0), std::min(start + length, limit)};
}

} // namespace

bool BlockTouches(const Picture& p, const Block& b, const BYTE* bits)
{
    if (!bits || b.width < 1 || b.height < 1) return false;
    if (static_cast<std::int64_t>(b.lineBytes) < 3 * static_cast<std::int64_t>(b.width)) return false;
    const Span xs = Inside(b.x, b.width, p.width), ys = Inside(b.y, b.height, p.height);
    return xs.from < xs.to && ys.from < ys.to;
}

void PutBlock(Picture& p, const Block& b, const BYTE* bits)
{
    const Span xs = Inside(b.x, b.width, p.width), ys = Inside(b.y, b.height, p.height);
    const std::size_t bytes = static_cast<std::size_t>(xs.to - xs.from) * 3;
    // Skips the clipped part of the input: with b.y = -2 the first two lines are passed over.
    const BYTE* in = bits + static_cast<std::ptrdiff_t>(ys.from - b.y) * b.lineBytes + (xs.from - b.x) * 3;
    for (std::int32_t y = ys.from; y < ys.to; ++y, in += b.lineBytes)
        std::memmove(p.row(y) + xs.from * 3, in, bytes);
}

void GetBlock(const Picture& p, const Block& b, BYTE* bits)
{
    const Span xs = Inside(b.x, b.width, p.width);
    // For a picture 10 wide, a block at x = -2 of width 15 gets 2 pixels of left fill, 10 copied
    // and 3 of right fill.
    const std::int32_t leftFill = xs.from - b.x, rightFill = b.x + b.width - xs.to;
    const std::size_t bytes = static_cast<std::size_t>(xs.to - xs.from) * 3;
    BYTE* out = bits;
    for (std::int32_t j = 0; j < b.height; ++j, out += b.lineBytes) {
        // Clamping the line number repeats the top or bottom line for block lines above or below
        // the picture.
        const BYTE* line = p.row(std::clamp(b.y + j, 0, p.height - 1));
        BYTE* o = out;
        for (std::int32_t i = 0; i < leftFill; ++i, o += 3) std::memcpy(o, line, 3);
        std::memmove(o, line + xs.from * 3, bytes);
        o += bytes;
        const BYTE* last = line + (p.width - 1) * 3;
        for (std::int32_t i = 0; i < rightFill; ++i, o += 3) std::memcpy(o, last, 3);
    }
}

} // namespace imgstore
