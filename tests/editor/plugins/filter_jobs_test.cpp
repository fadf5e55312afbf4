// The filter pack's jobs against plain references, byte for byte: every
// neighbourhood read with the box's edge pixels repeated outward, each
// filter written the obvious way (the blur's two integer passes tap by tap,
// the median by sorting the window, the Sobel magnitude in doubles, the
// mosaic cell by cell) and the result blended toward the original by the
// mask's weights. Grey, B,G,R and K,Y,M,C pictures, boxes inside the picture,
// pictures one pixel wide or high and kernels wider than the picture; each
// on one thread and on several, which must give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/plugins/common/packed_dib.h"
#include "editor/plugins/common/row_bands.h"
#include "editor/plugins/filters/filter_jobs.h"
#include "platform/harness/harness.h"
#include "tests/editor/plugins/filter_job_maker.h"
#include "tests/editor/plugins/packed_picture.h"

namespace {

using ts::plugin::FilterKind;

// A box of pixels, top row first, bytes per pixel interleaved.
struct Picture {
    int w = 0, h = 0, bpp = 3;
    // Rows run from the top without padding, and byte c of a pixel is at (y * w + x) * bpp + c.
    // The elements are ints because the blur's first pass stores values up to 65280 here.
    std::vector<int> v;
    // Clamping the coordinates repeats the edge pixels outward: x = -3 reads column 0. The picture
    // must be at least 1 x 1, or the clamp's limits cross.
    int At(int x, int y, int c) const
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return v[(std::size_t(y) * w + x) * bpp + c];
    }
    // Does not clamp, so the coordinates must lie inside the picture.
    int& operator()(int x, int y, int c) { return v[(std::size_t(y) * w + x) * bpp + c]; }
};

Picture Blank(const Picture& like)
{
    Picture p = like;
    std::fill(p.v.begin(), p.v.end(), 0);
    return p;
}

// Noise over gradients, with runs of 0 and 255 so that sums saturate.
int Sample(int x, int y, int c)
{
    // Unsigned arithmetic wraps without undefined behaviour. The value depends on x, y and c
    // alone, so RunFilter and Expected can build the same picture separately.
    unsigned s = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(c) * 83492791u;
    s = (s ^ (s >> 13)) * 0x5bd1e995u;
    const int noise = int((s ^ (s >> 15)) & 63) - 32;
    // Blocks 5 wide and 3 high on some diagonals alternate between the extremes: pixel (0, 0) gets
    // 0, 255, 0 for bytes 0, 1 and 2.
    if ((x / 5 + y / 3) % 7 == 0) return (x + c) % 2 ? 255 : 0;
    // Flipping bit 5 in three rows of four adds sharp steps and still stays within a byte: 255
    // becomes 223.
    return std::clamp(x * 9 + y * 5 + c * 40 + noise, 0, 255) ^ (y % 4 == 0 ? 0 : 0x20);
}

// Pixels with weight 0 are scattered among the others and must come through unfiltered: (1, 2)
// gives 0, while (1, 1) gives 46.
int Weight(int x, int y) { return (x + 2 * y) % 5 == 0 ? 0 : (x * 17 + y * 29) % 256; }

// The kernel's taps are 16-bit fractions that sum to 65536. The first pass keeps 8 fraction bits
// and the second drops the remaining 24, each rounding by half. A flat 200 becomes 51200 after the
// first pass and 200 again after the second.
Picture Blurred(const Picture& in, double sigma)
{
    const std::vector<int> k = ts::plugin::GaussianKernel(sigma);
    const int reach = int(k.size() / 2);
    // The second pass reads rows above and below its own, so the first must have filled the whole
    // of across before it starts.
    Picture across = Blank(in), out = Blank(in);
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x)
            for (int c = 0; c < in.bpp; ++c) {
                long long acc = 0;
                for (int i = -reach; i <= reach; ++i) acc += (long long)k[std::size_t(i + reach)] * in.At(x + i, y, c);
                across(x, y, c) = int((acc + 128) >> 8);
            }
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x)
            for (int c = 0; c < in.bpp; ++c) {
                // 65280 * 65536 is about 4.3 thousand million, more than a 32-bit int holds.
                long long acc = 0;
                for (int i = -reach; i <= reach; ++i)
                    acc += (long long)k[std::size_t(i + reach)] * across.At(x, y + i, c);
                out(x, y, c) = int(std::min(255LL, (acc + (1LL << 23)) >> 24));
            }
    return out;
}

// The setting's meaning goes with the kind: sigma for the blur, percent for unsharp, radius for
// the median, cell size for the mosaic, where it must not be 0. Edges ignores it.
Picture Reference(const Picture& in, FilterKind kind, int setting)
{
    Picture out = Blank(in);
    if (kind == FilterKind::Blur) return Blurred(in, setting);
    if (kind == FilterKind::Unsharp) {
        const Picture b = Blurred(in, 2);
        for (std::size_t i = 0; i < in.v.size(); ++i) {
            const int o = in.v[i], d = o - b.v[i];
            // The half carries the sign of d because division truncates toward zero. At 150
            // percent, d = 3 gives 500 / 100 = 5 and d = -3 gives -5; adding 50 to both would give
            // -4 for the second.
            out.v[i] = std::clamp(o + (setting * d + (d >= 0 ? 50 : -50)) / 100, 0, 255);
        }
        return out;
    }
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x)
            for (int c = 0; c < in.bpp; ++c) {
                auto p = [&](int dx, int dy) { return in.At(x + dx, y + dy, c); };
                if (kind == FilterKind::Median) {
                    std::vector<int> window;
                    for (int dy = -setting; dy <= setting; ++dy)
                        for (int dx = -setting; dx <= setting; ++dx) window.push_back(p(dx, dy));
                    std::sort(window.begin(), window.end());
                    // The window holds (2r + 1) squared values, an odd count, so the middle one is
                    // the exact median: index 40 of 81 at radius 4.
                    out(x, y, c) = window[window.size() / 2];
                } else if (kind == FilterKind::Edges) {
                    const int gx = p(1, -1) + 2 * p(1, 0) + p(1, 1) - p(-1, -1) - 2 * p(-1, 0) - p(-1, 1);
                    const int gy = p(-1, 1) + 2 * p(0, 1) + p(1, 1) - p(-1, -1) - 2 * p(0, -1) - p(1, -1);
                    // Each gradient can reach 4 * 255 = 1020, so the magnitude is capped to fit a
                    // byte.
                    out(x, y, c) = int(std::min(255L, std::lround(std::sqrt(double(gx * gx + gy * gy)))));
                } else {
                    // Cells are counted from the box's corner, not the picture's: with cells of 5,
                    // x = 13 belongs to the cell starting at 10.
                    const int x0 = x / setting * setting, y0 = y / setting * setting;
                    int sum = 0, n = 0;
                    // Cells cut off by the right or bottom edge average only the pixels they have,
                    // which is why n is counted. In a row of 13 with cells of 5, the last cell
                    // covers columns 10 to 12.
                    for (int yy = y0; yy < std::min(in.h, y0 + setting); ++yy)
                        for (int xx = x0; xx < std::min(in.w, x0 + setting); ++xx, ++n) sum += in.At(xx, yy, c);
                    out(x, y, c) = (sum + n / 2) / n;
                }
            }
    return out;
}

struct Shape {
    int w, h, bits;
    ts::plugin::Rect16 box; // all zero: the whole picture
    bool masked;
};

using plugintest::MakeJob;
using plugintest::MakePacked;

// The job's result over the shape's box, as a picture; empty when it failed.
Picture RunFilter(const Shape& s, FilterKind kind, int setting)
{
    const HGLOBAL image = MakePacked(s.w, s.h, s.bits, Sample);
    const HGLOBAL mask = s.masked ? MakePacked(s.w, s.h, 8, [](int x, int y, int) { return Weight(x, y); }) : 0;
    ts::plugin::Block block;
    block.image = image;
    block.mask = mask;
    block.rect = s.box;
    block.bytesPerPixel = WORD(s.bits / 8);
    Picture out;
    auto job = MakeJob(kind, setting);
    if (job->Begin(block)) {
        // The step limit turns a job that never ends into a failed comparison instead of a hang.
        std::int16_t step = 0;
        int steps = 0;
        while (step != ts::plugin::kDone && step != ts::plugin::kFailed && ++steps < 1000) step = job->Step();
        // Finish is called only after kDone. Failure, the step limit or a null result all lead to
        // Abandon.
        const HGLOBAL result = step == ts::plugin::kDone ? job->Finish(block) : 0;
        if (!result) job->Abandon();
        ts::plugin::PackedDib r(result);
        if (r.ok()) {
            out.w = r.width(), out.h = r.height(), out.bpp = r.bytesPerPixel();
            for (int y = 0; y < out.h; ++y)
                for (int i = 0; i < out.w * out.bpp; ++i) out.v.push_back(r.row(y)[i]);
        }
        if (result) GlobalFree(result);
    }
    GlobalFree(image);
    if (mask) GlobalFree(mask);
    return out;
}

// What the job should give: the reference over the box, toward the
// original by the mask's weights.
Picture Expected(const Shape& s, FilterKind kind, int setting)
{
    // An empty or inverted box stands for the whole picture, which is how the all-zero box in the
    // shapes works.
    const bool whole = s.box.right <= s.box.left || s.box.bottom <= s.box.top;
    const int left = whole ? 0 : s.box.left, top = whole ? 0 : s.box.top;
    Picture in{whole ? s.w : s.box.right - s.box.left, whole ? s.h : s.box.bottom - s.box.top, s.bits / 8, {}};
    // Samples are taken at picture coordinates but stored from the box's corner, so the reference
    // repeats the box's edge pixels and never sees those beyond. For the box {3, 2, 25, 17}, in is
    // 22 x 15 and its (0, 0) is Sample(3, 2).
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x)
            for (int c = 0; c < in.bpp; ++c) in.v.push_back(Sample(left + x, top + y, c));
    Picture out = Reference(in, kind, setting);
    if (s.masked)
        for (int y = 0; y < in.h; ++y)
            for (int x = 0; x < in.w; ++x) {
                const int w = Weight(left + x, top + y);
                if (w == 255) continue;
                // The blend truncates and does not round: weight 46 with 200 over 100 gives 30100
                // / 255 = 118.
                for (int c = 0; c < in.bpp; ++c) out(x, y, c) = (w * out(x, y, c) + (255 - w) * in(x, y, c)) / 255;
            }
    return out;
}

// Empty text means equal. The sizes are compared first, so the loop can index both vectors alike.
// With w = 29 and bpp = 3, element 100 is reported as (4, 1) byte 1.
std::string FirstDifference(const Picture& got, const Picture& want)
{
    if (got.w != want.w || got.h != want.h || got.bpp != want.bpp)
        return "size " + std::to_string(got.w) + "x" + std::to_string(got.h) + "x" + std::to_string(got.bpp);
    for (std::size_t i = 0; i < got.v.size(); ++i)
        if (got.v[i] != want.v[i]) {
            const std::size_t pixel = i / std::size_t(got.bpp);
            return "at (" + std::to_string(pixel % std::size_t(got.w)) + ", " +
                std::to_string(pixel / std::size_t(got.w)) + ") byte " + std::to_string(i % std::size_t(got.bpp)) +
                ": " + std::to_string(got.v[i]) + " for " + std::to_string(want.v[i]);
        }
    return "";
}

class FilterJobs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.ok()); }
    // The limit is not part of the fixture and would carry over into later tests, so it goes back
    // to 0 even after a failure.
    void TearDown() override { ts::plugin::SetBandThreadLimit(0); }
    ts::harness::Session session;
};

TEST_F(FilterJobs, EachFilterGivesItsPlainReferenceOnOneThreadAndOnSeveral)
{
    // The 13 x 7 picture is narrower than the reach of 30 that sigma 10 gives. Rows of 29 or 523
    // pixels at 24 bits need padding, so a stride mistaken for the width shows up.
    const Shape shapes[] = {
        {29, 19, 24, {}, false},
        {29, 19, 8, {3, 2, 25, 17}, true},
        {13, 7, 32, {}, true},
        {1, 9, 24, {}, false},
        {9, 1, 8, {}, true},
        {523, 41, 24, {0, 0, 523, 41}, true},
    };
    struct Setting {
        FilterKind kind;
        int value;
    };
    const Setting settings[] = {
        {FilterKind::Blur, 1},
        {FilterKind::Blur, 3},
        {FilterKind::Blur, 10},
        {FilterKind::Unsharp, 150},
        {FilterKind::Unsharp, 500},
        {FilterKind::Median, 1},
        {FilterKind::Median, 2},
        {FilterKind::Median, 4},
        {FilterKind::Edges, 0},
        {FilterKind::Mosaic, 2},
        {FilterKind::Mosaic, 5},
        {FilterKind::Mosaic, 8},
    };
    for (const Shape& s : shapes)
        for (const Setting& f : settings) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + "x" + std::to_string(s.bits) + " filter " +
                std::to_string(int(f.kind)) + " setting " + std::to_string(f.value));
            // Worked out once per case: both thread counts are held to the same bytes, and so to
            // each other.
            const Picture want = Expected(s, f.kind, f.value);
            for (unsigned threads : {1u, 4u}) {
                ts::plugin::SetBandThreadLimit(threads);
                EXPECT_EQ(FirstDifference(RunFilter(s, f.kind, f.value), want), "") << threads << " threads";
            }
        }
}

TEST_F(FilterJobs, TheGaussianKernelIsSymmetricAndSumsToOne)
{
    for (double sigma : {1.0, 2.0, 10.0, 100.0}) {
        const std::vector<int> k = ts::plugin::GaussianKernel(sigma);
        const int reach = int(k.size() / 2);
        // Three sigma on each side of the centre tap: sigma 10 gives 61 taps.
        EXPECT_EQ(reach, int(std::ceil(3 * sigma)));
        long long sum = 0;
        for (int i = 0; i < int(k.size()); ++i) {
            sum += k[std::size_t(i)];
            EXPECT_EQ(k[std::size_t(i)], k[k.size() - 1 - std::size_t(i)]);
            EXPECT_GE(k[std::size_t(i)], 0);
        }
        // The sum has to be exact, since any excess or shortfall would brighten or darken flat
        // areas.
        EXPECT_EQ(sum, 1 << 16);
        // The centre tap is compared with the peak of the normal density, about 0.399 at sigma 1.
        EXPECT_NEAR(k[std::size_t(reach)] / 65536.0, 1 / (sigma * std::sqrt(2 * 3.14159265358979)), 2e-3);
    }
}

} // namespace
