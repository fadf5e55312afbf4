// The flip and rotation libraries' jobs. They work on the block's box and
// its mask (the editor always hands one: all selected when nothing is) and
// give back the transformed box and, in the block, its transformed mask,
// which the document floats where the box was (flips) or centred on the
// box's centre (rotations). Quarter and half turns move pixels exactly;
// other angles sample the picture bilinearly, the mask likewise, so the
// edges of the turned box are soft.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/plugins/common/plugin_job.h"

namespace ts::plugin {

// Commands of the flip and rotation libraries (the block's value).
constexpr WORD kFlipHorizontal = 420, kFlipVertical = 421;
constexpr WORD kRotateLeft = 430, kRotateRight = 431, kRotateHalf = 432, kRotateByAngle = 433;
constexpr WORD kRotateFree = 4; // the rotation tool: the angle of quad[0] -> quad[1]

class GeometryJob : public PluginJob {
public:
    bool Begin(Block& block) override;
    std::int16_t Step() override;
    HGLOBAL Finish(Block& block) override;
    void Abandon() override;

protected:
    // The size of the transformed box, and the source point of a result
    // pixel's centre (in box coordinates, pixel centres at +0.5).
    virtual void ResultSize(int width, int height, int& outWidth, int& outHeight) = 0;
    virtual void SourceOf(double x, double y, double& sx, double& sy) const = 0;
    // Whole-pixel transforms copy the nearest pixel instead of sampling.
    virtual bool Exact() const = 0;
    // SourceOf as sx = m0 x + m1 y + m2, sy = m3 x + m4 y + m5, when it is
    // one: the rows then sample their inside in one fast walk.
    virtual bool Affine(double (&m)[6]) const { return false; }

    struct Pictures {
        PackedDib image, mask, out, outMask;
    };
    // One result pixel, sampled with every check.
    void SamplePixel(const Pictures& p, int x, int y) const;
    void AffineRow(const Pictures& p, const double (&m)[6], int y) const;
    // Pixels from..to-1 of row y, whose source corners are (fx0, fy0) + n (dx, dy).
    template <int kBpp>
    void InnerRow(const Pictures& p, double dx, double dy, double fx0, double fy0, int y, int from, int to) const;

    // Pixels of a walk through one picture (the scalar form of the vector
    // routines).
    template <int kBpp>
    static void WalkPixels(const BYTE* image, std::ptrdiff_t imageDown, std::int64_t fx, std::int64_t fy,
        std::int64_t stepX, std::int64_t stepY, BYTE* dst, int count);
    // Which box rows of the mask are all selected, and whether rows
    // first..last all are.
    void FindFullMaskRows(const PackedDib& mask);
    bool MaskFull(int firstRow, int lastRow) const;

    std::vector<int> fullBefore_; // all-selected mask rows above each box row
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0, outWidth_ = 0, outHeight_ = 0, done_ = 0;
    HGLOBAL image_ = 0, mask_ = 0, result_ = 0, resultMask_ = 0;
};

class FlipJob : public GeometryJob {
public:
    explicit FlipJob(bool horizontal) : horizontal_(horizontal) {}

protected:
    void ResultSize(int width, int height, int& outWidth, int& outHeight) override;
    void SourceOf(double x, double y, double& sx, double& sy) const override;
    bool Exact() const override { return true; }

private:
    bool horizontal_;
};

// Clockwise on the screen by `degrees` (quarter turns exact).
class RotateJob : public GeometryJob {
public:
    explicit RotateJob(WORD value) : value_(value) {}
    bool Settings(HWND owner, const Block& block) override;
    void SetDegrees(double degrees) { degrees_ = degrees; }

protected:
    void ResultSize(int width, int height, int& outWidth, int& outHeight) override;
    void SourceOf(double x, double y, double& sx, double& sy) const override;
    bool Exact() const override;
    bool Affine(double (&m)[6]) const override;

private:
    WORD value_;
    double degrees_ = 0, cos_ = 1, sin_ = 0;
};

} // namespace ts::plugin
