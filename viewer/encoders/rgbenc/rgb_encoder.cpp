/*
 * Writes a picture as raw RGB bytes in one of three layouts: by pixel, by line or by plane. The
 * constructor decides how many lines go in a chunk, and a work area split into fetched and
 * reordered bytes must be attached or allocated before Write. Each pass then fetches a chunk
 * through the host's callback, reorders it and hands it to the sink, stopping at the first
 * non-zero result from either.
 */
#include "viewer/encoders/rgbenc/rgb_encoder.h"

#include <algorithm>
#include <new>

#include "viewer/encoders/common/line_bytes.h"

namespace ts::rgbenc {

namespace {
// Bytes of fetched lines per chunk: dot and line reorder whole pixels,
// plane writes one channel of each.
constexpr int kDotLinePixels = 10916;
constexpr int kPlanePixels = 16375;
} // namespace

RgbEncoder::RgbEncoder(RgbLayout layout, int width, int height) : layout_(layout), width_(width), height_(height)
{
    if (SizeOk()) {
        // Width 640 gives 10916 / 640 = 17 lines per chunk, or 25 for plane.
        const int budget = layout == RgbLayout::Plane ? kPlanePixels : kDotLinePixels;
        // Wide pictures go one line at a time.
        lines_ = std::max(1, budget / width_);
    }
}

std::size_t RgbEncoder::WorkBytes() const
{
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(lines_);
    // Three fetched bytes per pixel, plus one output byte for plane or three otherwise: 640 x 17
    // pixels need 65280 bytes.
    return 3 * pixels + (layout_ == RgbLayout::Plane ? pixels : 3 * pixels);
}

// The memory must hold WorkBytes() bytes and outlive the calls to Write.
void RgbEncoder::Attach(BYTE* work)
{
    fetched_ = work;
    output_ = work + 3 * static_cast<std::size_t>(width_) * static_cast<std::size_t>(lines_);
}

bool RgbEncoder::Allocate()
{
    if (!SizeOk())
        return false;
    try {
        own_.assign(WorkBytes(), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    Attach(own_.data());
    return true;
}

std::int16_t RgbEncoder::Write(const enc::ByteSink& sink, ENCODEGETPROC get)
{
    if (layout_ != RgbLayout::Plane)
        return Pass(sink, get, -1);
    for (int channel = 2; channel >= 0; --channel)  // red, green, blue in the B, G, R pixels
        if (const std::int16_t r = Pass(sink, get, channel); r != 0)
            return r;
    return 0;
}

// One pass over the picture from the top; `channel` picks the plane's byte
// of each pixel, -1 writes all three.
std::int16_t RgbEncoder::Pass(const enc::ByteSink& sink, ENCODEGETPROC get, int channel)
{
    const std::size_t w = static_cast<std::size_t>(width_);
    // More than one line per chunk means the width is at most half the budget, so 3 * width fits
    // 16 bits (8187 * 3 = 24561). Lines then lie without padding, as the loops below expect; with
    // a single line the stride does not matter to them.
    const std::int16_t lineBytes = lines_ > 1 ? static_cast<std::int16_t>(3 * width_) : enc::LineBytesFor(width_);
    for (int y = 0; y < height_; y += lines_) {
        const int n = std::min(lines_, height_ - y);
        if (const std::int16_t r = get(0, static_cast<std::int16_t>(y), static_cast<std::int16_t>(width_),
                                       static_cast<std::int16_t>(n), lineBytes, fetched_);
            r != 0)
            return r;
        const std::size_t pixels = w * static_cast<std::size_t>(n);
        const BYTE* in = fetched_;
        BYTE* out = output_;
        std::size_t bytes = 3 * pixels;
        if (layout_ == RgbLayout::Dot) {
            for (std::size_t i = 0; i < pixels; ++i, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        } else if (layout_ == RgbLayout::Line) {
            // Two pixels B1 G1 R1 B2 G2 R2 come out as R1 R2 G1 G2 B1 B2, line by line.
            for (int line = 0; line < n; ++line, in += 3 * w)
                for (int c = 2; c >= 0; --c)
                    for (std::size_t x = 0; x < w; ++x)
                        *out++ = in[3 * x + c];
        } else {
            for (std::size_t i = 0; i < pixels; ++i)
                out[i] = in[3 * i + channel];
            bytes = pixels;
        }
        if (const std::int16_t r = sink(output_, bytes); r != 0)
            return r;
    }
    return 0;
}

} // namespace ts::rgbenc
