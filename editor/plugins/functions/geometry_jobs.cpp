#include "editor/plugins/functions/geometry_jobs.h"

#include <algorithm>
#include <cmath>

#include "editor/plugins/common/number_dialog.h"

namespace ts::plugin {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Byte c of the pixel at (x, y) of a box, 0 outside it.
inline int At(const PackedDib& p, int left, int top, int w, int h, int x, int y, int c, int bpp)
{
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return p.row(top + y)[static_cast<std::ptrdiff_t>(left + x) * bpp + c];
}

} // namespace

bool GeometryJob::Begin(Block& block)
{
    image_ = block.image;
    mask_ = block.mask;
    PackedDib image(image_), mask(mask_);
    if (!image.ok() || !mask.ok() || mask.bytesPerPixel() != 1 || mask.width() != image.width() ||
        mask.height() != image.height())
        return false;
    left_ = std::clamp<int>(block.rect.left, 0, image.width());
    top_ = std::clamp<int>(block.rect.top, 0, image.height());
    width_ = std::clamp<int>(block.rect.right, 0, image.width()) - left_;
    height_ = std::clamp<int>(block.rect.bottom, 0, image.height()) - top_;
    if (width_ <= 0 || height_ <= 0) {
        left_ = top_ = 0;
        width_ = image.width();
        height_ = image.height();
    }
    ResultSize(width_, height_, outWidth_, outHeight_);
    if (outWidth_ < 1 || outHeight_ < 1 || outWidth_ > 32767 || outHeight_ > 32767) return false;
    result_ = NewDibLike(image, outWidth_, outHeight_);
    resultMask_ = NewDibLike(mask, outWidth_, outHeight_);
    done_ = 0;
    return result_ != 0 && resultMask_ != 0;
}

std::int16_t GeometryJob::Step()
{
    PackedDib image(image_), mask(mask_), out(result_), outMask(resultMask_);
    if (!image.ok() || !mask.ok() || !out.ok() || !outMask.ok()) return kFailed;
    const int bpp = image.bytesPerPixel();
    const int rows = std::max(1, outHeight_ / 20);
    for (int i = 0; i < rows && done_ < outHeight_; ++i, ++done_) {
        BYTE* dst = out.row(done_);
        BYTE* dstMask = outMask.row(done_);
        for (int x = 0; x < outWidth_; ++x) {
            double sx, sy;
            SourceOf(x + 0.5, done_ + 0.5, sx, sy);
            if (Exact()) {
                const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
                for (int c = 0; c < bpp; ++c)
                    dst[x * bpp + c] = static_cast<BYTE>(At(image, left_, top_, width_, height_, ix, iy, c, bpp));
                dstMask[x] = static_cast<BYTE>(At(mask, left_, top_, width_, height_, ix, iy, 0, 1));
                continue;
            }
            // Bilinear between the four pixel centres around the source point.
            const double fx = sx - 0.5, fy = sy - 0.5;
            const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            const double ax = fx - x0, ay = fy - y0;
            const double w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
            auto sample = [&](const PackedDib& p, int c, int b) {
                return w00 * At(p, left_, top_, width_, height_, x0, y0, c, b) +
                    w10 * At(p, left_, top_, width_, height_, x0 + 1, y0, c, b) +
                    w01 * At(p, left_, top_, width_, height_, x0, y0 + 1, c, b) +
                    w11 * At(p, left_, top_, width_, height_, x0 + 1, y0 + 1, c, b);
            };
            // Colours are weighted by the mask, so pixels outside the box
            // do not darken the edge.
            const double m = sample(mask, 0, 1);
            dstMask[x] = static_cast<BYTE>(std::lround(m));
            for (int c = 0; c < bpp; ++c) {
                double inside = 0, weight = 0;
                const int xs[4] = {x0, x0 + 1, x0, x0 + 1}, ys[4] = {y0, y0, y0 + 1, y0 + 1};
                const double ws[4] = {w00, w10, w01, w11};
                for (int k = 0; k < 4; ++k) {
                    if (xs[k] < 0 || ys[k] < 0 || xs[k] >= width_ || ys[k] >= height_) continue;
                    inside += ws[k] * At(image, left_, top_, width_, height_, xs[k], ys[k], c, bpp);
                    weight += ws[k];
                }
                dst[x * bpp + c] =
                    static_cast<BYTE>(weight > 0 ? std::clamp(std::lround(inside / weight), 0L, 255L) : 0);
            }
        }
    }
    return done_ >= outHeight_ ? kDone : static_cast<std::int16_t>(done_ * 100 / outHeight_);
}

HGLOBAL GeometryJob::Finish(Block& block)
{
    block.mask = resultMask_;
    const HGLOBAL r = result_;
    result_ = resultMask_ = 0;
    return r;
}

void GeometryJob::Abandon()
{
    if (result_) GlobalFree(result_);
    if (resultMask_) GlobalFree(resultMask_);
    result_ = resultMask_ = 0;
}

void FlipJob::ResultSize(int width, int height, int& outWidth, int& outHeight)
{
    outWidth = width;
    outHeight = height;
}

void FlipJob::SourceOf(double x, double y, double& sx, double& sy) const
{
    sx = horizontal_ ? width_ - x : x;
    sy = horizontal_ ? y : height_ - y;
}

bool RotateJob::Settings(HWND owner, const Block& block)
{
    switch (value_) {
    case kRotateLeft: degrees_ = -90; break;
    case kRotateRight: degrees_ = 90; break;
    case kRotateHalf: degrees_ = 180; break;
    case kRotateByAngle: {
        static NumberSetting setting{0, -360, 360};
        if (!AskNumber(owner, setting)) return false;
        degrees_ = setting.value;
        break;
    }
    case kRotateFree: {
        const double dx = block.quad[1].x - block.quad[0].x, dy = block.quad[1].y - block.quad[0].y;
        if (dx == 0 && dy == 0) return false;
        degrees_ = std::atan2(dy, dx) * 180 / kPi;
        break;
    }
    default: return false;
    }
    return true;
}

bool RotateJob::Exact() const
{
    const double turns = degrees_ / 90;
    return std::fabs(turns - std::round(turns)) < 1e-9;
}

void RotateJob::ResultSize(int width, int height, int& outWidth, int& outHeight)
{
    const double r = degrees_ * kPi / 180;
    cos_ = std::cos(r);
    sin_ = std::sin(r);
    if (Exact()) {
        const long turns = ((std::lround(degrees_ / 90) % 4) + 4) % 4;
        cos_ = turns == 0 ? 1 : turns == 2 ? -1 : 0;
        sin_ = turns == 1 ? 1 : turns == 3 ? -1 : 0;
    }
    outWidth = static_cast<int>(std::ceil(std::fabs(width * cos_) + std::fabs(height * sin_) - 1e-9));
    outHeight = static_cast<int>(std::ceil(std::fabs(width * sin_) + std::fabs(height * cos_) - 1e-9));
}

void RotateJob::SourceOf(double x, double y, double& sx, double& sy) const
{
    // Turning the result back about the centres (y grows downwards, so a
    // positive angle turns clockwise on the screen).
    const double dx = x - outWidth_ / 2.0, dy = y - outHeight_ / 2.0;
    sx = cos_ * dx + sin_ * dy + width_ / 2.0;
    sy = -sin_ * dx + cos_ * dy + height_ / 2.0;
}

} // namespace ts::plugin
