// The filter pack's jobs, each over the block's box through its mask, the
// box's edge pixels repeated outward where a neighbourhood reaches past it:
// Gaussian blur (sigma = the radius typed, the kernel 3 sigma wide each
// side, separable), unsharp mask (the picture pushed away from its blur of
// sigma 2 by the amount typed, in percent), median (of each channel over a
// square of the radius typed), edge detection (the Sobel gradient's
// magnitude per channel) and mosaic (each cell of the size typed its mean).
//
// Each step's rows are worked on the machine's cores in bands; a band's
// result depends on the box alone, so the bytes are the same on any number
// of threads.
#pragma once

#include <cstdint>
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
    // Rows [first, end) of the result, row y into out.row(y). Called for
    // bands of rows on several threads at once.
    virtual void Rows(int first, int end, const PackedDib& out) const = 0;

    // Row y of the box, y clamped to it.
    const BYTE* SrcRow(int y) const
    {
        y = y < 0 ? 0 : y >= height_ ? height_ - 1 : y;
        return &src_[static_cast<std::size_t>(y) * rowSamples()];
    }
    std::size_t rowSamples() const { return static_cast<std::size_t>(width_) * bpp_; }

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
    void Rows(int first, int end, const PackedDib& out) const override;
    // The horizontal pass of row y into across_.
    void AcrossRow(int y);
    // Rows [first, end) of the blurred box.
    void BlurRows(int first, int end, const PackedDib& out) const;

    int radius_ = 2;
    // The kernel from its centre outward (it is symmetric); every weight of
    // a sigma of 1 or more fits 16 bits.
    std::vector<std::uint16_t> half_;
    std::vector<std::uint16_t> across_; // the horizontal pass, 8.8 fixed point
};

class UnsharpJob : public BlurJob {
public:
    bool Settings(HWND owner, const Block& block) override;
    void SetAmount(int percent) { amount_ = percent; }

protected:
    void Rows(int first, int end, const PackedDib& out) const override;

private:
    int amount_ = 100;
};

class MedianJob : public NeighbourhoodJob {
public:
    bool Settings(HWND owner, const Block& block) override;
    void SetRadius(int radius) { radius_ = radius; }

protected:
    void Rows(int first, int end, const PackedDib& out) const override;

private:
    // Byte c of every pixel of row y of the result.
    void MedianRow(int y, int c, BYTE* out) const;

    int radius_ = 2;
};

class EdgesJob : public NeighbourhoodJob {
protected:
    void Rows(int first, int end, const PackedDib& out) const override;
};

class MosaicJob : public NeighbourhoodJob {
public:
    bool Settings(HWND owner, const Block& block) override;
    void SetCell(int cell) { cell_ = cell; }

protected:
    bool Prepare() override;
    void Rows(int first, int end, const PackedDib& out) const override;

private:
    int cell_ = 8;
    std::vector<BYTE> means_; // per row of cells, each cell's mean per channel
};

} // namespace ts::plugin
