/*
 * Turns the planes of one level into a packed 24-bit DIB, enlarged and turned for display. Chroma
 * is first doubled to luma size, then all three planes are doubled together until the scale is
 * reached. Turning happens only in the final copy, which steps through the stored planes in
 * display order while converting each pixel to BGR.
 */
#include "outside/pcdlib/pac_picture.h"

#include <utility>

#include "outside/pcdlib/ycc_colour.h"
#include "platform/kernel/memory.h"

namespace pcd {

// Needs a width of at least 1, since the last sample of each line is read unconditionally. Samples
// 10 and 13 become 10, 12, 13, 13: means round up and the last sample repeats.
std::vector<BYTE> DoublePlane(const std::vector<BYTE>& plane, int width, int height)
{
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t outW = 2 * w;
    std::vector<BYTE> out(outW * 2 * static_cast<std::size_t>(height));
    // Even lines: the samples and the means between them.
    for (std::size_t j = 0; j < static_cast<std::size_t>(height); ++j) {
        const BYTE* in = &plane[j * w];
        BYTE* line = &out[2 * j * outW];
        for (std::size_t i = 0; i + 1 < w; ++i) {
            line[2 * i] = in[i];
            line[2 * i + 1] = static_cast<BYTE>((in[i] + in[i + 1] + 1) >> 1);
        }
        line[outW - 2] = line[outW - 1] = in[w - 1];
    }
    // Odd lines: the mean of the even lines around them.
    for (std::size_t j = 0; j < static_cast<std::size_t>(height); ++j) {
        const BYTE* above = &out[2 * j * outW];
        const BYTE* below = j + 1 < static_cast<std::size_t>(height) ? above + 2 * outW : above;
        BYTE* line = &out[(2 * j + 1) * outW];
        for (std::size_t i = 0; i < outW; ++i)
            line[i] = static_cast<BYTE>((above[i] + below[i] + 1) >> 1);
    }
    return out;
}

// Must agree with the size BuildPackedDib arrives at by doubling, which holds for scales that are
// powers of two: a scale of 3 would double only once there.
PictureSize DeliveredSize(const StoredLevel& level, int scale, Turn turn)
{
    const int w = level.width * scale;
    const int h = level.height * scale;
    if (turn == Turn::QuarterLeft || turn == Turn::QuarterRight)
        return {h, w};
    return {w, h};
}

namespace {

// Stores the low byte first and drops bits above 15, which PutU32 relies on for its lower half.
void PutU16(BYTE* p, std::uint32_t v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void PutU32(BYTE* p, std::uint32_t v)
{
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

void WriteInfoHeader(BYTE* p, int width, int height)
{
    PutU32(p, kInfoHeaderBytes);
    PutU32(p + 4, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as bottom-up, the order BuildPackedDib writes them in.
    PutU32(p + 8, static_cast<std::uint32_t>(height));
    PutU16(p + 12, 1);   // planes
    PutU16(p + 14, 24);  // bits per pixel
    PutU32(p + 16, 0);   // no compression
    PutU32(p + 20, DibStride(width) * static_cast<std::uint32_t>(height));
    for (int at = 24; at < 40; at += 4)
        PutU32(p + at, 0);  // resolution, colours used, colours important
}

// Where display pixel (x, y) lies in the stored plane: first + x * stepX + y * stepY.
struct Walk {
    std::ptrdiff_t first, stepX, stepY;
};

// Takes the stored size, not the turned one. For 4 x 2 and QuarterLeft it gives {3, 4, -1}:
// display (0, 0) is index 3, the stored top right, and (1, 3) is 3 + 4 - 3 = 4, the bottom left.
Walk WalkFor(Turn turn, std::ptrdiff_t w, std::ptrdiff_t h)
{
    switch (turn) {
    case Turn::QuarterLeft:  // the stored right edge becomes the top
        return {w - 1, w, -1};
    case Turn::Half:
        return {w * h - 1, -1, -w};
    case Turn::QuarterRight:  // the stored left edge becomes the top
        return {(h - 1) * w, -w, 1};
    case Turn::None:
        break;
    }
    return {0, 1, w};
}

} // namespace

// Returns an unlocked handle that the caller must free, or 0 when allocating or locking fails.
HGLOBAL BuildPackedDib(LevelPlanes planes, int scale, Turn turn)
{
    int w = planes.width;
    int h = planes.height;
    std::vector<BYTE> y = std::move(planes.y);
    std::vector<BYTE> c1 = DoublePlane(planes.c1, w / 2, h / 2);
    std::vector<BYTE> c2 = DoublePlane(planes.c2, w / 2, h / 2);
    // A scale of 4 passes twice, taking 192 x 128 to 768 x 512.
    for (int s = scale; s > 1; s /= 2) {
        y = DoublePlane(y, w, h);
        c1 = DoublePlane(c1, w, h);
        c2 = DoublePlane(c2, w, h);
        w *= 2;
        h *= 2;
    }

    const bool quarter = turn == Turn::QuarterLeft || turn == Turn::QuarterRight;
    const int outW = quarter ? h : w;
    const int outH = quarter ? w : h;
    const std::uint32_t stride = DibStride(outW);
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kInfoHeaderBytes + stride * static_cast<std::uint32_t>(outH));
    if (dib == 0)
        return 0;
    BYTE* bits = static_cast<BYTE*>(GlobalLock(dib));
    if (bits == nullptr) {
        GlobalFree(dib);
        return 0;
    }
    WriteInfoHeader(bits, outW, outH);

    const YccTables& tables = Ycc();
    const Walk walk = WalkFor(turn, w, h);
    for (int line = 0; line < outH; ++line) {
        BYTE* out = bits + kInfoHeaderBytes + stride * static_cast<std::uint32_t>(outH - 1 - line);
        // An index rather than a pointer, so the step after a line's last pixel may leave the
        // plane harmlessly.
        std::ptrdiff_t at = walk.first + line * walk.stepY;
        for (int x = 0; x < outW; ++x, at += walk.stepX, out += 3)
            YccToBgr(tables, y[at], c1[at], c2[at], out);
    }
    GlobalUnlock(dib);
    return dib;
}

} // namespace pcd
