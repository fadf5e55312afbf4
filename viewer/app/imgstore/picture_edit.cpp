/*
 * Changes a picture's pixels within its own block. EditPicture picks the operation: a mirror swaps
 * pixels or whole lines in place and needs no memory, while Rotate has Turn write the result into
 * a working block, copies it back and then exchanges the picture's width and height.
 */
#include "viewer/app/imgstore/picture_edit.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/memory.h"
#include "viewer/app/imgstore/image_store.h"

namespace imgstore {

namespace {

void MirrorLeftRight(Picture& p)
{
    for (std::int32_t y = 0; y < p.height; ++y) {
        BYTE* a = p.row(y);
        // The pointers walk inwards from the two ends until they meet: a width of 5 swaps pixels 0
        // and 4, then 1 and 3, and leaves 2. Padding at the line's end is not touched.
        BYTE* b = a + (p.width - 1) * 3;
        for (; a < b; a += 3, b -= 3) {
            std::swap(a[0], b[0]);
            std::swap(a[1], b[1]);
            std::swap(a[2], b[2]);
        }
    }
}

void MirrorTopBottom(Picture& p)
{
    const std::size_t bytes = static_cast<std::size_t>(p.width) * 3;
    for (std::int32_t top = 0, bottom = p.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(p.row(top), p.row(top) + bytes, p.row(bottom));
}

// Writes the picture turned a quarter into `out` (lines of the turned
// width). Left: turned (x, y) is old (W - 1 - y, x); right: old (y, H - 1 - x).
// Tiles keep both sides in the cache.
void Turn(const Picture& p, bool left, BYTE* out)
{
    constexpr std::int32_t kTile = 32;
    const std::int32_t w = p.height, h = p.width;  // turned size
    const std::ptrdiff_t outLine = ImageLineBytes(w), inLine = p.lineBytes();
    for (std::int32_t ty = 0; ty < h; ty += kTile) {
        const std::int32_t yEnd = std::min(ty + kTile, h);
        for (std::int32_t tx = 0; tx < w; tx += kTile) {
            const std::int32_t xEnd = std::min(tx + kTile, w);
            for (std::int32_t y = ty; y < yEnd; ++y) {
                BYTE* o = out + y * outLine + tx * 3;
                // Old column and the first old row of this run; rows step by one.
                const std::int32_t column = left ? p.width - 1 - y : y;
                // A left turn reads an old column downwards, a right turn upwards, hence the sign
                // of the step. For a picture 3 wide and 2 high, turned (0, 0) comes from old (2,
                // 0) when turning left and from old (0, 1) when turning right.
                const BYTE* in = left ? p.row(tx) + column * 3 : p.row(p.height - 1 - tx) + column * 3;
                const std::ptrdiff_t step = left ? inLine : -inLine;
                for (std::int32_t x = tx; x < xEnd; ++x, o += 3, in += step) {
                    o[0] = in[0];
                    o[1] = in[1];
                    o[2] = in[2];
                }
            }
        }
    }
}

std::int16_t Rotate(Picture& p, bool left)
{
    const std::uint64_t bytes = static_cast<std::uint64_t>(ImageLineBytes(p.height)) * static_cast<std::uint64_t>(p.width);
    const HGLOBAL work = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes));
    BYTE* turned = work ? static_cast<BYTE*>(GlobalLock(work)) : nullptr;
    if (!turned) {
        if (work) GlobalFree(work);
        return DEC_NO_MEMORY;
    }
    // Turn still needs the old size and pixels, so the bits are overwritten only after it ends and
    // the sizes are swapped last.
    Turn(p, left, turned);
    std::memcpy(p.bits, turned, static_cast<std::size_t>(bytes));
    GlobalUnlock(work);
    GlobalFree(work);
    std::swap(p.width, p.height);
    return DEC_OK;
}

} // namespace

std::int16_t EditPicture(Picture& p, std::int16_t type)
{
    switch (type) {
    case IMAGE_MIRROR_X: MirrorLeftRight(p); return DEC_OK;
    case IMAGE_MIRROR_Y: MirrorTopBottom(p); return DEC_OK;
    case IMAGE_ROTATE_LEFT: return Rotate(p, true);
    case IMAGE_ROTATE_RIGHT: return Rotate(p, false);
    default: return IMAGE_BAD_ARGUMENT;
    }
}

} // namespace imgstore
