// Shearing a source rectangle into a parallelogram: horizontally when the
// top edge stays level, else vertically.
#include "editor/core/transform_walk.h"

using namespace ts::dib;

int TDib::DibSkew(RECT* src, RECT* dst, POINT* corners, TDib* mask, TDib** out)
{
    if (!src || !dst || !corners || IsEmpty(*src) || IsEmpty(*dst)) {
        if (out) out[0] = out[1] = nullptr;
        return 0;
    }
    std::int64_t w = src->right - src->left, h = src->bottom - src->top;
    std::int64_t W = dst->right - dst->left, H = dst->bottom - dst->top;
    const POINT tl = corners[0], tr = corners[1], bl = corners[3];
    LONG left = src->left, top = src->top;
    if (tl.y == tr.y) {
        bool leansLeft = bl.x < tl.x;  // the bottom reaches further left than the top
        return RunTransform(*this, src, dst, mask, out, [=](LONG i, LONG j, LONG& sx, LONG& sy) {
            std::int64_t shift = leansLeft ? (W - w) * (H - i) / H : (W - w) * i / H;
            sy = top + LONG(h * i / H);
            sx = LONG(j + left - shift);
            return true;
        });
    }
    bool risesRight = tr.y < tl.y;  // the right side starts higher than the left
    return RunTransform(*this, src, dst, mask, out, [=](LONG i, LONG j, LONG& sx, LONG& sy) {
        std::int64_t shift = risesRight ? (H - h) * (W - j) / W : (H - h) * j / W;
        sx = left + LONG(w * j / W);
        sy = LONG(i + top - shift);
        return true;
    });
}
