// Independent references for what the editor's libraries do to a picture:
// ImageMagick's own operations, and plain definitions where it has none
// (the threshold by brightness, the Sobel edges, the mosaic), shared by the
// tests that run them through the harness and by the session scripts.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/support/pnm_file.h"

namespace editortest {

using Rgb = tstest::PnmPicture;

// Any picture file as ImageMagick reads it, after its `options`.
inline bool ReadWithImageMagick(const std::string& host, const std::string& options, Rgb& out)
{
    const std::string ppm = host + ".ppm";
    const std::string command = "convert '" + host + "' " + options + " -depth 8 ppm:'" + ppm + "'";
    return std::system(command.c_str()) == 0 && tstest::ReadPnm(ppm, out);
}

// The largest difference, and the mean one, of two pictures of one size.
inline std::pair<int, double> Difference(const Rgb& a, const Rgb& b)
{
    if (a.width != b.width || a.height != b.height) return {999, 999};
    int worst = 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const int d = std::abs(int(a.rgb[i]) - int(b.rgb[i]));
        worst = std::max(worst, d);
        sum += d;
    }
    return {worst, sum / double(a.rgb.size())};
}

// Byte c of pixel (x, y), the edge pixels repeated outward.
inline int At(const Rgb& p, int x, int y, int c)
{
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
    return p.rgb[(std::size_t(y) * p.width + x) * 3 + c];
}

// The brightness of a colour by the television weights, rounded.
inline int Luminance(int r, int g, int b) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }

// Black or white by brightness against `level`.
inline Rgb Threshold(const Rgb& in, int level)
{
    Rgb out = in;
    for (std::size_t i = 0; i < out.rgb.size(); i += 3)
        out.rgb[i] = out.rgb[i + 1] = out.rgb[i + 2] =
            std::uint8_t(Luminance(in.rgb[i], in.rgb[i + 1], in.rgb[i + 2]) >= level ? 255 : 0);
    return out;
}

// Histogram equalisation by brightness: one map for every channel, level v
// going to 255 (cdf(v) - cdf(0)) / (all - cdf(0)), rounded, where cdf counts
// the pixels no brighter than a level (ImageMagick's definition, on one
// histogram of the brightness instead of one per channel).
inline Rgb Equalise(const Rgb& in)
{
    long count[256] = {};
    for (std::size_t i = 0; i < in.rgb.size(); i += 3) ++count[Luminance(in.rgb[i], in.rgb[i + 1], in.rgb[i + 2])];
    const long all = long(in.rgb.size() / 3), span = all - count[0];
    std::uint8_t map[256];
    long cdf = 0;
    for (int v = 0; v < 256; ++v) {
        cdf += count[v];
        map[v] = span == 0 ? std::uint8_t(v) : std::uint8_t(std::lround(255.0 * double(cdf - count[0]) / double(span)));
    }
    Rgb out = in;
    for (std::uint8_t& b : out.rgb) b = map[b];
    return out;
}

// Each channel's Sobel gradient magnitude, rounded, at most 255.
inline Rgb Edges(const Rgb& in)
{
    Rgb out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            for (int c = 0; c < 3; ++c) {
                auto p = [&](int dx, int dy) { return At(in, x + dx, y + dy, c); };
                const int gx = p(1, -1) + 2 * p(1, 0) + p(1, 1) - p(-1, -1) - 2 * p(-1, 0) - p(-1, 1);
                const int gy = p(-1, 1) + 2 * p(0, 1) + p(1, 1) - p(-1, -1) - 2 * p(0, -1) - p(1, -1);
                out.rgb[(std::size_t(y) * in.width + x) * 3 + c] =
                    std::uint8_t(std::min(255L, std::lround(std::sqrt(double(gx * gx + gy * gy)))));
            }
    return out;
}

// Each cell of `cell` x `cell` pixels its rounded mean, per channel.
inline Rgb Mosaic(const Rgb& in, int cell)
{
    Rgb out = in;
    for (int y0 = 0; y0 < in.height; y0 += cell)
        for (int x0 = 0; x0 < in.width; x0 += cell)
            for (int c = 0; c < 3; ++c) {
                const int y1 = std::min(in.height, y0 + cell), x1 = std::min(in.width, x0 + cell);
                int sum = 0, n = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x, ++n) sum += At(in, x, y, c);
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        out.rgb[(std::size_t(y) * in.width + x) * 3 + c] = std::uint8_t((sum + n / 2) / n);
            }
    return out;
}

} // namespace editortest
