// The filter pack's jobs, each over the block's box through its mask, the
// box's edge pixels repeated outward where a neighbourhood reaches past it:
// Gaussian blur (sigma = the radius typed, the kernel 3 sigma wide each
// side, separable), unsharp mask (the picture pushed away from its blur of
// sigma 2 by the amount typed, in percent), median (of each channel over a
// square of the radius typed), edge detection (the Sobel gradient's
// magnitude per channel) and mosaic (each cell of the size typed its mean).
#pragma once

#include <vector>

#include "editor/plugins/common/plugin_job.h"

namespace ts::plugin {

// The item numbers of the pack's group (its commands are 5000 + 100 g + item).
enum class FilterKind { Blur = 0, Unsharp = 1, Median = 2, Edges = 3, Mosaic = 4 };

class NeighbourhoodJob : public PluginJob {
public:
    bool Begin(Block& block) override;
    std::int16_t Step() override;
    HGLOBAL Finish(Block& block) override;
    void Abandon() override;

protected:
    // Work on the copied box before the rows (a first pass).
    virtual bool Prepare() { return true; }
    // Output row y of the box.
    virtual void Row(int y, BYTE* out) = 0;
    // The box's byte c of pixel (x, y), edges repeated.
    BYTE Src(int x, int y, int c) const
    {
        x = x < 0 ? 0 : x >= width_ ? width_ - 1 : x;
        y = y < 0 ? 0 : y >= height_ ? height_ - 1 : y;
        return src_[(static_cast<std::size_t>(y) * width_ + x) * bpp_ + c];
    }

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0, bpp_ = 3, done_ = 0;
    std::vector<BYTE> src_; // the box, top row first
    HGLOBAL mask_ = 0, result_ = 0, image_ = 0;
};

// A normalised Gaussian kernel of sigma, 3 sigma wide each side, as integer
// weights summing to 1 << 16.
std::vector<int> GaussianKernel(double sigma);

class BlurJob : public NeighbourhoodJob {
public:
    bool Settings(HWND owner, const Block& block) override;
    void SetRadius(int radius) { radius_ = radius; }

protected:
    bool Prepare() override;
    void Row(int y, BYTE* out) override;
    // Row y of the blurred box.
    void BlurRow(int y, BYTE* out) const;

    int radius_ = 2;
    std::vector<int> kernel_;
    std::vector<std::uint16_t> across_; // the horizontal pass, 8.8 fixed point
};

class UnsharpJob : public BlurJob {
public:
    bool Settings(HWND owner, const Block& block) override;
    void SetAmount(int percent) { amount_ = percent; }

protected:
    void Row(int y, BYTE* out) override;

private:
    int amount_ = 100;
    std::vector<BYTE> blurred_; // one row
};

class MedianJob : public NeighbourhoodJob {
public:
    bool Settings(HWND owner, const Block& block) override;
    void SetRadius(int radius) { radius_ = radius; }

protected:
    void Row(int y, BYTE* out) override;

private:
    int radius_ = 2;
};

class EdgesJob : public NeighbourhoodJob {
protected:
    void Row(int y, BYTE* out) override;
};

class MosaicJob : public NeighbourhoodJob {
public:
    bool Settings(HWND owner, const Block& block) override;
    void SetCell(int cell) { cell_ = cell; }

protected:
    void Row(int y, BYTE* out) override;

private:
    int cell_ = 8;
};

} // namespace ts::plugin
