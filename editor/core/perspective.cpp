// Perspective along one axis: PerseH shortens one vertical edge (each
// column is squeezed about its middle by an amount growing along the
// picture), PerseV one horizontal edge.
#include <vector>

#include "editor/core/transform_walk.h"

using namespace ts::dib;

namespace {

// The source offset of output position i in a line of n output positions
// shortened by J, for a source extent of m; false where the line maps
// nothing (outside it, or a line squeezed to nothing).
inline bool Squeezed(std::int64_t i, std::int64_t J, std::int64_t n, std::int64_t m, LONG& offset)
{
    if (n - J <= 0) return false;
    offset = LONG(m * (i - J / 2) / (n - J));
    return true;
}

} // namespace

int TDib::DibPerseH(RECT* src, RECT* dst, POINT* corners, TDib* mask, TDib** out)
{
    if (!src || !dst || !corners || IsEmpty(*src) || IsEmpty(*dst)) {
        if (out) out[0] = out[1] = nullptr;
        return 0;
    }
    std::int64_t w = src->right - src->left, h = src->bottom - src->top;
    std::int64_t W = dst->right - dst->left, H = dst->bottom - dst->top;
    const POINT tl = corners[0], tr = corners[1], br = corners[2], bl = corners[3];
    // The shortening of each output column.
    std::vector<std::int64_t> J(static_cast<size_t>(W));
    for (std::int64_t j = 0; j < W; ++j)
        J[size_t(j)] = tl.y == dst->top ? j * ((bl.y - br.y) + (tr.y - tl.y)) / W
                                        : (W - j) * ((br.y - bl.y) + (tl.y - tr.y)) / W;
    LONG left = src->left, top = src->top;
    return RunTransform(*this, src, dst, mask, out, [&](LONG i, LONG j, LONG& sx, LONG& sy) {
        LONG offset;
        if (!Squeezed(i, J[size_t(j)], H, h, offset)) return false;
        sx = left + LONG(w * j / W);
        sy = top + offset;
        return true;
    });
}

int TDib::DibPerseV(RECT* src, RECT* dst, POINT* corners, TDib* mask, TDib** out)
{
    if (!src || !dst || !corners || IsEmpty(*src) || IsEmpty(*dst)) {
        if (out) out[0] = out[1] = nullptr;
        return 0;
    }
    std::int64_t w = src->right - src->left, h = src->bottom - src->top;
    std::int64_t W = dst->right - dst->left, H = dst->bottom - dst->top;
    const POINT tl = corners[0], tr = corners[1], br = corners[2], bl = corners[3];
    // The shortening of each output row.
    std::vector<std::int64_t> I(static_cast<size_t>(H));
    for (std::int64_t i = 0; i < H; ++i)
        I[size_t(i)] = tl.x == dst->left ? i * ((tr.x - br.x) + (bl.x - tl.x)) / H
                                         : (H - i) * ((br.x - tr.x) + (tl.x - bl.x)) / H;
    LONG left = src->left, top = src->top;
    return RunTransform(*this, src, dst, mask, out, [&](LONG i, LONG j, LONG& sx, LONG& sy) {
        LONG offset;
        if (!Squeezed(j, I[size_t(i)], W, w, offset)) return false;
        sy = top + LONG(h * i / H);
        sx = left + offset;
        return true;
    });
}
