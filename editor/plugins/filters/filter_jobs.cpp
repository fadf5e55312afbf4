#include "editor/plugins/filters/filter_jobs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/plugins/common/number_dialog.h"

namespace ts::plugin {

bool NeighbourhoodJob::Begin(Block& block)
{
    image_ = block.image;
    mask_ = block.mask;
    PackedDib image(image_);
    if (!image.ok()) return false;
    left_ = std::clamp<int>(block.rect.left, 0, image.width());
    top_ = std::clamp<int>(block.rect.top, 0, image.height());
    width_ = std::clamp<int>(block.rect.right, 0, image.width()) - left_;
    height_ = std::clamp<int>(block.rect.bottom, 0, image.height()) - top_;
    if (width_ <= 0 || height_ <= 0) {
        left_ = top_ = 0;
        width_ = image.width();
        height_ = image.height();
    }
    if (mask_ != 0) {
        PackedDib mask(mask_);
        if (!mask.ok() || mask.bytesPerPixel() != 1 || mask.width() != image.width() || mask.height() != image.height())
            mask_ = 0;
    }
    bpp_ = image.bytesPerPixel();
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * bpp_;
    src_.resize(rowBytes * height_);
    for (int y = 0; y < height_; ++y)
        std::memcpy(&src_[rowBytes * y], image.row(top_ + y) + static_cast<std::ptrdiff_t>(left_) * bpp_, rowBytes);
    if (!Prepare()) return false;
    result_ = NewDibLike(image, width_, height_);
    done_ = 0;
    return result_ != 0;
}

std::int16_t NeighbourhoodJob::Step()
{
    PackedDib out(result_);
    if (!out.ok()) return kFailed;
    std::unique_ptr<PackedDib> mask = mask_ ? std::make_unique<PackedDib>(mask_) : nullptr;
    const int rows = std::max(1, height_ / 20);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * bpp_;
    for (int i = 0; i < rows && done_ < height_; ++i, ++done_) {
        BYTE* dst = out.row(done_);
        Row(done_, dst);
        if (mask && mask->ok())
            BlendByMask(&src_[rowBytes * done_], mask->row(top_ + done_) + left_, width_, bpp_, dst);
    }
    return done_ >= height_ ? kDone : static_cast<std::int16_t>(done_ * 100 / height_);
}

HGLOBAL NeighbourhoodJob::Finish(Block&)
{
    const HGLOBAL r = result_;
    result_ = 0;
    return r;
}

void NeighbourhoodJob::Abandon()
{
    if (result_) GlobalFree(result_);
    result_ = 0;
}

std::vector<int> GaussianKernel(double sigma)
{
    const int reach = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<double> w(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += w[static_cast<std::size_t>(i + reach)] = std::exp(-i * i / (2 * sigma * sigma));
    std::vector<int> kernel(w.size());
    int total = 0;
    for (std::size_t i = 0; i < w.size(); ++i) total += kernel[i] = static_cast<int>(std::lround(w[i] / sum * 65536));
    kernel[static_cast<std::size_t>(reach)] += 65536 - total; // exactly 1 << 16
    return kernel;
}

bool BlurJob::Settings(HWND owner, const Block&)
{
    static NumberSetting setting{2, 1, 100, 1000};
    if (!AskNumber(owner, setting)) return false;
    radius_ = setting.value;
    return true;
}

bool BlurJob::Prepare()
{
    kernel_ = GaussianKernel(radius_);
    const int reach = static_cast<int>(kernel_.size() / 2);
    across_.resize(src_.size());
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            for (int c = 0; c < bpp_; ++c) {
                std::int64_t acc = 0;
                for (int k = -reach; k <= reach; ++k)
                    acc += std::int64_t(kernel_[std::size_t(k + reach)]) * Src(x + k, y, c);
                across_[(static_cast<std::size_t>(y) * width_ + x) * bpp_ + c] =
                    static_cast<std::uint16_t>((acc + 128) >> 8);
            }
    return true;
}

void BlurJob::BlurRow(int y, BYTE* out) const
{
    const int reach = static_cast<int>(kernel_.size() / 2);
    const std::size_t rowSamples = static_cast<std::size_t>(width_) * bpp_;
    for (std::size_t i = 0; i < rowSamples; ++i) {
        std::int64_t acc = 0;
        for (int k = -reach; k <= reach; ++k) {
            const int yy = std::clamp(y + k, 0, height_ - 1);
            acc += std::int64_t(kernel_[std::size_t(k + reach)]) * across_[rowSamples * std::size_t(yy) + i];
        }
        out[i] = static_cast<BYTE>(std::min<std::int64_t>(255, (acc + (std::int64_t(1) << 23)) >> 24));
    }
}

void BlurJob::Row(int y, BYTE* out) { BlurRow(y, out); }

bool UnsharpJob::Settings(HWND owner, const Block&)
{
    static NumberSetting setting{100, 1, 500, 1002};
    if (!AskNumber(owner, setting)) return false;
    amount_ = setting.value;
    radius_ = 2;
    return true;
}

void UnsharpJob::Row(int y, BYTE* out)
{
    const std::size_t rowSamples = static_cast<std::size_t>(width_) * bpp_;
    blurred_.resize(rowSamples);
    BlurRow(y, blurred_.data());
    const BYTE* in = &src_[rowSamples * std::size_t(y)];
    for (std::size_t i = 0; i < rowSamples; ++i) {
        const int v = in[i] + (amount_ * (in[i] - blurred_[i]) + (in[i] >= blurred_[i] ? 50 : -50)) / 100;
        out[i] = static_cast<BYTE>(std::clamp(v, 0, 255));
    }
}

bool MedianJob::Settings(HWND owner, const Block&)
{
    static NumberSetting setting{2, 1, 20, 1004};
    if (!AskNumber(owner, setting)) return false;
    radius_ = setting.value;
    return true;
}

void MedianJob::Row(int y, BYTE* out)
{
    // Each channel's histogram of the window, slid along the row.
    const int r = radius_, side = 2 * r + 1, half = side * side / 2;
    for (int c = 0; c < bpp_; ++c) {
        int count[256] = {};
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) ++count[Src(dx, y + dy, c)];
        for (int x = 0; x < width_; ++x) {
            if (x > 0)
                for (int dy = -r; dy <= r; ++dy) {
                    --count[Src(x - r - 1, y + dy, c)];
                    ++count[Src(x + r, y + dy, c)];
                }
            int seen = 0, v = 0;
            for (; v < 255; ++v) {
                seen += count[v];
                if (seen > half) break;
            }
            out[x * bpp_ + c] = static_cast<BYTE>(v);
        }
    }
}

void EdgesJob::Row(int y, BYTE* out)
{
    for (int x = 0; x < width_; ++x)
        for (int c = 0; c < bpp_; ++c) {
            auto p = [&](int dx, int dy) { return int(Src(x + dx, y + dy, c)); };
            const int gx = p(1, -1) + 2 * p(1, 0) + p(1, 1) - p(-1, -1) - 2 * p(-1, 0) - p(-1, 1);
            const int gy = p(-1, 1) + 2 * p(0, 1) + p(1, 1) - p(-1, -1) - 2 * p(0, -1) - p(1, -1);
            out[x * bpp_ + c] = static_cast<BYTE>(std::min(255L, std::lround(std::sqrt(double(gx * gx + gy * gy)))));
        }
}

bool MosaicJob::Settings(HWND owner, const Block&)
{
    static NumberSetting setting{8, 2, 200, 1006};
    if (!AskNumber(owner, setting)) return false;
    cell_ = setting.value;
    return true;
}

void MosaicJob::Row(int y, BYTE* out)
{
    const int y0 = y / cell_ * cell_, y1 = std::min(height_, y0 + cell_);
    for (int x0 = 0; x0 < width_; x0 += cell_) {
        const int x1 = std::min(width_, x0 + cell_);
        const int n = (x1 - x0) * (y1 - y0);
        for (int c = 0; c < bpp_; ++c) {
            int sum = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) sum += Src(xx, yy, c);
            const BYTE mean = static_cast<BYTE>((sum + n / 2) / n);
            for (int xx = x0; xx < x1; ++xx) out[xx * bpp_ + c] = mean;
        }
    }
}

} // namespace ts::plugin
