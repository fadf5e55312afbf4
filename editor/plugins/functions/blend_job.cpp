/*
 * Fills a box with a two-colour gradient, row by row. Prepare takes the line, the mode and both
 * colours from the block; Process then asks Share for each pixel's fraction and mixes the colours
 * by it. Prepare must succeed first, since Share divides by the lengths it sets.
 */
#include "editor/plugins/functions/blend_job.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/plugins/functions/ink_colours.h"

namespace ts::plugin {

bool BlendJob::Prepare(const PackedDib& image, const Block& block)
{
    const int t = block.quad[2].x;
    if (t < 0 || t > 2) return false;
    type_ = static_cast<BlendType>(t);
    sx_ = block.quad[0].x;
    sy_ = block.quad[0].y;
    dx_ = block.quad[1].x - sx_;
    dy_ = block.quad[1].y - sy_;
    length2_ = dx_ * dx_ + dy_ * dy_;
    // A line of no length has no direction: only the rectangles work without one.
    if (length2_ == 0 && type_ != BlendType::Rectangular) return false;
    if (type_ == BlendType::Rectangular) {
        halfWidth_ = std::abs(dx_);
        halfHeight_ = std::abs(dy_);
        if (halfWidth_ == 0 && halfHeight_ == 0) {
            // The box's edges, as far as they are from the start on each side.
            halfWidth_ = std::max(sx_ - left_, left_ + width_ - 1 - sx_);
            halfHeight_ = std::max(sy_ - top_, top_ + height_ - 1 - sy_);
        }
        // A line along one axis gives a square: dx 0 and dy 40 make both halves 40. Neither half
        // may stay 0, as Share divides by them.
        if (halfWidth_ <= 0) halfWidth_ = std::max(1.0, halfHeight_);
        if (halfHeight_ <= 0) halfHeight_ = halfWidth_;
    }
    const int bpp = image.bytesPerPixel();
    PixelOf(block.fore, bpp, fore_);
    PixelOf(block.back, bpp, back_);
    return true;
}

double BlendJob::Share(int x, int y) const
{
    const double px = x - sx_, py = y - sy_;
    double t = 0;
    switch (type_) {
    case BlendType::Linear: t = (px * dx_ + py * dy_) / length2_; break;
    case BlendType::Circular: t = std::sqrt((px * px + py * py) / length2_); break;
    case BlendType::Rectangular: t = std::max(std::abs(px) / halfWidth_, std::abs(py) / halfHeight_); break;
    }
    return std::clamp(t, 0.0, 1.0);
}

void BlendJob::Process(const BYTE*, BYTE* out, int n, int bytesPerPixel)
{
    const int y = top_ + done_;
    for (int i = 0; i < n; ++i, out += bytesPerPixel) {
        // The two weights add up to 65536, and adding 32768 rounds to nearest. Half way from 0 to
        // 255: (255 * 32768 + 32768) >> 16 = 128.
        const int t = static_cast<int>(std::lround(Share(left_ + i, y) * 65536.0));
        for (int c = 0; c < bytesPerPixel; ++c)
            out[c] = static_cast<BYTE>((fore_[c] * (65536 - t) + back_[c] * t + 32768) >> 16);
    }
}

} // namespace ts::plugin
