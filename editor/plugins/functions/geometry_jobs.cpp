#include "editor/plugins/functions/geometry_jobs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "editor/plugins/common/number_dialog.h"
#include "editor/plugins/functions/bilinear_walk.h"

namespace ts::plugin {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Byte c of the pixel at (x, y) of a box, 0 outside it.
inline int At(const PackedDib& p, int left, int top, int w, int h, int x, int y, int c, int bpp)
{
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return p.row(top + y)[static_cast<std::ptrdiff_t>(left + x) * bpp + c];
}

constexpr int kPixelsPerThread = 4 << 20, kBand = 32;

unsigned Threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

// f(from, to) over [first, end) in one share per thread, this one included.
template <class F>
void OnThreads(int first, int end, F&& f)
{
    const int threads = int(Threads());
    const int share = std::max(1, (end - first + threads - 1) / threads);
    std::vector<std::thread> helpers;
    for (int from = first + share; from < end; from += share) {
        try {
            helpers.emplace_back(f, from, std::min(end, from + share));
        } catch (...) {
            f(from, std::min(end, from + share));
        }
    }
    f(first, std::min(end, first + share));
    for (std::thread& t : helpers) t.join();
}

} // namespace

bool GeometryJob::Begin(Block& block)
{
    image_ = block.image;
    mask_ = block.mask;
    PackedDib image(image_), mask(mask_);
    if (!image.ok() || !MaskFits(mask_, image)) return false;
    const Box box = BoxInPicture(block, image);
    left_ = box.left;
    top_ = box.top;
    width_ = box.width;
    height_ = box.height;
    ResultSize(width_, height_, outWidth_, outHeight_);
    if (outWidth_ < 1 || outHeight_ < 1 || outWidth_ > 32767 || outHeight_ > 32767) return false;
    result_ = NewDibLike(image, outWidth_, outHeight_);
    resultMask_ = NewDibLike(mask, outWidth_, outHeight_);
    done_ = 0;
    // The result's pages are left for the system to make as the rows are
    // written: it clears each one just before, so writing it then finds it
    // in the cache rather than reading it back from memory.
    if (result_ == 0 || resultMask_ == 0) return false;
    if (!Exact()) FindFullMaskRows(mask);
    return true;
}

void GeometryJob::FindFullMaskRows(const PackedDib& mask)
{
    std::vector<char> full(std::size_t(height_), 0);
    OnThreads(0, height_, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const BYTE* row = mask.row(top_ + y) + left_;
            BYTE all = 255;
            for (int x = 0; x < width_; ++x) all &= row[x];
            full[std::size_t(y)] = all == 255;
        }
    });
    fullBefore_.assign(std::size_t(height_) + 1, 0);
    for (int y = 0; y < height_; ++y)
        fullBefore_[std::size_t(y) + 1] = fullBefore_[std::size_t(y)] + full[std::size_t(y)];
}

bool GeometryJob::MaskFull(int firstRow, int lastRow) const
{
    if (firstRow > lastRow) std::swap(firstRow, lastRow);
    if (firstRow < 0 || lastRow >= height_ || fullBefore_.size() != std::size_t(height_) + 1) return false;
    return fullBefore_[std::size_t(lastRow) + 1] - fullBefore_[std::size_t(firstRow)] == lastRow - firstRow + 1;
}

void GeometryJob::SamplePixel(const Pictures& p, int x, int y) const
{
    const int bpp = p.image.bytesPerPixel();
    BYTE* dst = p.out.row(y) + static_cast<std::ptrdiff_t>(x) * bpp;
    BYTE* dstMask = p.outMask.row(y) + x;
    double sx, sy;
    SourceOf(x + 0.5, y + 0.5, sx, sy);
    if (Exact()) {
        const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
        for (int c = 0; c < bpp; ++c)
            dst[c] = static_cast<BYTE>(At(p.image, left_, top_, width_, height_, ix, iy, c, bpp));
        *dstMask = static_cast<BYTE>(At(p.mask, left_, top_, width_, height_, ix, iy, 0, 1));
        return;
    }
    // Bilinear between the four pixel centres around the source point.
    const double fx = sx - 0.5, fy = sy - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double ax = fx - x0, ay = fy - y0;
    const double w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
    const double m = w00 * At(p.mask, left_, top_, width_, height_, x0, y0, 0, 1) +
        w10 * At(p.mask, left_, top_, width_, height_, x0 + 1, y0, 0, 1) +
        w01 * At(p.mask, left_, top_, width_, height_, x0, y0 + 1, 0, 1) +
        w11 * At(p.mask, left_, top_, width_, height_, x0 + 1, y0 + 1, 0, 1);
    *dstMask = static_cast<BYTE>(std::lround(m));
    // Colours are weighted by the pixels inside the box, so pixels outside
    // it do not darken the edge.
    const int xs[4] = {x0, x0 + 1, x0, x0 + 1}, ys[4] = {y0, y0, y0 + 1, y0 + 1};
    const double ws[4] = {w00, w10, w01, w11};
    for (int c = 0; c < bpp; ++c) {
        double inside = 0, weight = 0;
        for (int k = 0; k < 4; ++k) {
            if (xs[k] < 0 || ys[k] < 0 || xs[k] >= width_ || ys[k] >= height_) continue;
            inside += ws[k] * At(p.image, left_, top_, width_, height_, xs[k], ys[k], c, bpp);
            weight += ws[k];
        }
        dst[c] = static_cast<BYTE>(weight > 0 ? std::clamp(std::lround(inside / weight), 0L, 255L) : 0);
    }
}

namespace {

// The x range [first, end) of a row where lo <= a x + c < hi, as far as
// floating point tells; callers keep a margin around it.
void Solve(double a, double c, double lo, double hi, double& first, double& end)
{
    if (a > 0) {
        first = std::max(first, (lo - c) / a);
        end = std::min(end, (hi - c) / a);
    } else if (a < 0) {
        first = std::max(first, (hi - c) / a);
        end = std::min(end, (lo - c) / a);
    } else if (c < lo || c >= hi) {
        end = first;
    }
}

int Floor(double v, int low, int high)
{
    return static_cast<int>(std::clamp(std::floor(v), double(low), double(high)));
}
int Ceil(double v, int low, int high) { return static_cast<int>(std::clamp(std::ceil(v), double(low), double(high))); }

} // namespace

void GeometryJob::AffineRow(const Pictures& p, const double (&m)[6], int y) const
{
    // The source point of pixel x, less half a pixel (the corner of the
    // four centres around it): f(x) = (m0 x + c0, m3 x + c1).
    const double py = y + 0.5;
    const double c0 = m[0] * 0.5 + m[1] * py + m[2] - 0.5, c1 = m[3] * 0.5 + m[4] * py + m[5] - 0.5;
    // Pixels whose four neighbours miss the box stay empty (the result
    // starts zeroed); those whose four are all inside take the fast loop;
    // the ones between, and a margin, the careful sampling.
    double reachFirst = 0, reachEnd = outWidth_;
    Solve(m[0], c0, -1, width_, reachFirst, reachEnd);
    Solve(m[3], c1, -1, height_, reachFirst, reachEnd);
    double innerFirst = 0, innerEnd = outWidth_;
    Solve(m[0], c0, 0, width_ - 1, innerFirst, innerEnd);
    Solve(m[3], c1, 0, height_ - 1, innerFirst, innerEnd);
    const int from = Floor(reachFirst - 1, 0, outWidth_), to = Ceil(reachEnd + 1, 0, outWidth_);
    int inFrom = Ceil(innerFirst + 1, from, to), inTo = Floor(innerEnd - 1, from, to);
    if (inTo < inFrom) inFrom = inTo = from;
    for (int x = from; x < inFrom; ++x) SamplePixel(p, x, y);
    for (int x = inTo; x < to; ++x) SamplePixel(p, x, y);
    if (inFrom >= inTo) return;

    switch (p.image.bytesPerPixel()) {
    case 1: InnerRow<1>(p, m[0], m[3], m[0] * inFrom + c0, m[3] * inFrom + c1, y, inFrom, inTo); break;
    case 3: InnerRow<3>(p, m[0], m[3], m[0] * inFrom + c0, m[3] * inFrom + c1, y, inFrom, inTo); break;
    default: InnerRow<4>(p, m[0], m[3], m[0] * inFrom + c0, m[3] * inFrom + c1, y, inFrom, inTo); break;
    }
}

template <int kBpp>
void GeometryJob::InnerRow(
    const Pictures& p, double dx, double dy, double fx0, double fy0, int y, int from, int to) const
{
    // 32 fractional bits for the position, 16 for the weights; every
    // source pixel and its right and lower neighbours lie in the box.
    constexpr double kOne = 4294967296.0;
    const std::int64_t stepX = std::llround(dx * kOne), stepY = std::llround(dy * kOne);
    std::int64_t fx = std::llround(fx0 * kOne), fy = std::llround(fy0 * kOne);
    const BYTE* image = p.image.row(top_) + static_cast<std::ptrdiff_t>(left_) * kBpp;
    const std::ptrdiff_t imageDown = p.image.row(top_ + 1) - p.image.row(top_);
    const BYTE* mask = p.mask.row(top_) + left_;
    const std::ptrdiff_t maskDown = p.mask.row(top_ + 1) - p.mask.row(top_);
    BYTE* dst = p.out.row(y) + static_cast<std::ptrdiff_t>(from) * kBpp;
    BYTE* dstMask = p.outMask.row(y) + from;
    const int count = to - from;
    int n = 0;
    BilinearWalk walk{image, imageDown, fx, fy, stepX, stepY};
    if (kBpp == 3)
        if (const WalkRow fast = FastWalk3()) n = fast(walk, dst, count);
    WalkPixels<kBpp>(image, imageDown, walk.fx, walk.fy, stepX, stepY, dst + std::ptrdiff_t(n) * kBpp, count - n);

    // Where every mask row the run reads is all selected, the samples are
    // all 255.
    const int firstRow = static_cast<int>(fy >> 32), lastRow = static_cast<int>((fy + (count - 1) * stepY) >> 32);
    if (MaskFull(std::min(firstRow, lastRow), std::max(firstRow, lastRow) + 1)) {
        std::memset(dstMask, 255, std::size_t(count));
        return;
    }
    walk = {mask, maskDown, fx, fy, stepX, stepY};
    n = 0;
    if (const WalkRow fast = FastWalk1()) n = fast(walk, dstMask, count);
    WalkPixels<1>(mask, maskDown, walk.fx, walk.fy, stepX, stepY, dstMask + n, count - n);
}

template <int kBpp>
void GeometryJob::WalkPixels(const BYTE* image, std::ptrdiff_t imageDown, std::int64_t fx, std::int64_t fy,
    std::int64_t stepX, std::int64_t stepY, BYTE* dst, int count)
{
    for (int n = 0; n < count; ++n, fx += stepX, fy += stepY, dst += kBpp) {
        const std::ptrdiff_t x0 = static_cast<std::ptrdiff_t>(fx >> 32), y0 = static_cast<std::ptrdiff_t>(fy >> 32);
        const std::uint32_t ax = static_cast<std::uint32_t>(fx >> 16) & 0xFFFF,
                            ay = static_cast<std::uint32_t>(fy >> 16) & 0xFFFF;
        const std::uint32_t bx = 65536 - ax;
        const std::uint64_t by = 65536 - ay;
        const BYTE* r0 = image + y0 * imageDown + x0 * kBpp;
        const BYTE* r1 = r0 + imageDown;
        for (int c = 0; c < kBpp; ++c) {
            const std::uint64_t upper = r0[c] * bx + r0[c + kBpp] * ax, lower = r1[c] * bx + r1[c + kBpp] * ax;
            dst[c] = static_cast<BYTE>((upper * by + lower * ay + (1ull << 31)) >> 32);
        }
    }
}

std::int16_t GeometryJob::Step()
{
    const Pictures p{PackedDib(image_), PackedDib(mask_), PackedDib(result_), PackedDib(resultMask_)};
    if (!p.image.ok() || !p.mask.ok() || !p.out.ok() || !p.outMask.ok()) return kFailed;
    // A twentieth of the rows a step, or more on large results, so a step
    // is worth the threads it starts: about four million pixels a thread.
    const int perStep = std::max(outHeight_ / 20, int(std::int64_t(Threads()) * kPixelsPerThread / outWidth_));
    const int first = done_, end = std::min(outHeight_, done_ + std::max(1, perStep));
    double m[6];
    const bool affine = !Exact() && Affine(m);
    const auto rows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            if (affine) {
                AffineRow(p, m, y);
                continue;
            }
            for (int x = 0; x < outWidth_; ++x) SamplePixel(p, x, y);
        }
    };
    // The rows of the step on the machine's cores, in bands dealt out in
    // turn (rows near the middle have the longest runs): each thread writes
    // rows of its own, so the result is the same for any number of them.
    const int bands = (end - first + kBand - 1) / kBand;
    OnThreads(0, int(Threads()), [&](int thread, int) {
        for (int band = thread; band < bands; band += int(Threads()))
            rows(first + band * kBand, std::min(end, first + (band + 1) * kBand));
    });
    done_ = end;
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

bool RotateJob::Affine(double (&m)[6]) const
{
    // SourceOf below, multiplied out.
    const double cx = outWidth_ / 2.0, cy = outHeight_ / 2.0;
    m[0] = cos_, m[1] = sin_, m[2] = width_ / 2.0 - cos_ * cx - sin_ * cy;
    m[3] = -sin_, m[4] = cos_, m[5] = height_ / 2.0 + sin_ * cx - cos_ * cy;
    return true;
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
