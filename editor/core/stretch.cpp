// Nearest-neighbour resizing of a source rectangle into the destination
// rectangle's (image, mask) pair.
#include <vector>

#include "editor/core/transform_walk.h"

using namespace ts::dib;

int TDib::DibStretch(RECT* src, RECT* dst, TDib* mask, TDib** out)
{
    if (!src || !dst || IsEmpty(*src) || IsEmpty(*dst)) {
        if (out) out[0] = out[1] = nullptr;
        return 0;
    }
    LONG w = src->right - src->left, h = src->bottom - src->top;
    LONG W = dst->right - dst->left, H = dst->bottom - dst->top;
    // The source column of every output column, worked out once.
    std::vector<LONG> column(static_cast<size_t>(W));
    for (LONG j = 0; j < W; ++j) column[size_t(j)] = src->left + LONG(std::int64_t(w) * j / W);
    LONG top = src->top;
    return RunTransform(*this, src, dst, mask, out, [&](LONG i, LONG j, LONG& sx, LONG& sy) {
        sx = column[size_t(j)];
        sy = top + LONG(std::int64_t(h) * i / H);
        return true;
    });
}
