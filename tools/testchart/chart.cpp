/*
 * Draws a test picture in memory and saves it as a 24-bit BMP file. DrawChart allocates a black
 * picture and has three painters fill horizontal bands of it, from the top down. The painters set
 * their pixels through put, which clips to the picture, so they need no bounds checks of their
 * own. WriteBmp24 then turns the top-down R,G,B lines into the bottom-up B,G,R rows of the file.
 */
#include "tools/testchart/chart.h"

#include <cmath>
#include <cstdio>

#include "platform/gdi/dib_layout.h"

namespace ts::chart {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Pixels outside the picture are dropped silently. The index is computed as size_t, so large
// pictures do not overflow an int.
void put(Picture& p, int x, int y, Rgb c)
{
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
    px[0] = c.r;
    px[1] = c.g;
    px[2] = c.b;
}

// x1 and y1 are exclusive, so areas that share an edge neither overlap nor leave a gap.
void fill(Picture& p, int x0, int y0, int x1, int y1, Rgb c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) put(p, x, y, c);
}

// Eight bars in the classic order, bright to dark.
void colourBars(Picture& p, int top, int bottom)
{
    static const Rgb bars[8] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    // Each bar ends where the next begins, and the rounding is spread over the bars: at width 100
    // they start at 0, 12, 25, 37 and so on, and the last ends at exactly 100.
    for (int i = 0; i < 8; ++i) fill(p, p.width * i / 8, top, p.width * (i + 1) / 8, bottom, bars[i]);
}

void greyRamp(Picture& p, int top, int bottom)
{
    for (int x = 0; x < p.width; ++x) {
        // Dividing by width - 1 makes the last column exactly 255, which requires a width of at
        // least 2. At width 640, column 320 gives 81600 / 639 = 127.
        auto v = static_cast<std::uint8_t>(x * 255 / (p.width - 1));
        fill(p, x, top, x + 1, bottom, {v, v, v});
    }
}

// Left half: one-pixel vertical and horizontal lines; right half: circles.
void linesAndCircles(Picture& p, int top, int bottom)
{
    fill(p, 0, top, p.width, bottom, {255, 255, 255});
    int half = p.width / 2;
    int mid = (top + bottom) / 2;
    for (int x = 0; x < half; x += 2) fill(p, x, top, x + 1, mid, {0, 0, 0});
    for (int y = mid; y < bottom; y += 2) fill(p, 0, y, half, y + 1, {0, 0, 0});
    int cx = half + (p.width - half) / 2, cy = mid;
    // The largest radius stays 2 pixels short of the nearer edge of the area.
    int rMax = std::min(p.width - half, bottom - top) / 2 - 2;
    static const Rgb rings[3] = {{255, 0, 0}, {0, 160, 0}, {0, 0, 255}};
    for (int y = top; y < bottom; ++y)
        for (int x = half; x < p.width; ++x) {
            double d = std::hypot(x - cx, y - cy);
            int ring = static_cast<int>(std::lround(d));
            // Rounding the distance gives rings about one pixel thick at radii 8, 16, 24 and on.
            // The colour index is 1, 2, 0 in turn, so the innermost ring is green, then blue, then
            // red. The centre, at distance 0, is left white.
            if (ring <= rMax && ring % 8 == 0 && ring > 0) put(p, x, y, rings[(ring / 8) % 3]);
        }
}

// Writes the lowest `bytes` bytes of v, low byte first, whatever the host's byte order.
void putLe(std::FILE* f, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

} // namespace

Picture DrawChart(int width, int height)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    colourBars(p, 0, height * 3 / 8);
    greyRamp(p, height * 3 / 8, height / 2);
    linesAndCircles(p, height / 2, height);
    return p;
}

bool WriteBmp24(const Picture& p, const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::uint32_t stride = static_cast<std::uint32_t>(ts::dib::RowBytes(static_cast<std::uint32_t>(p.width), 24));
    std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(p.height);
    std::fputs("BM", f);
    putLe(f, 54 + imageBytes, 4);
    putLe(f, 0, 4);
    putLe(f, 54, 4);
    putLe(f, 40, 4);
    putLe(f, static_cast<std::uint32_t>(p.width), 4);
    putLe(f, static_cast<std::uint32_t>(p.height), 4);
    putLe(f, 1, 2);
    putLe(f, 24, 2);
    putLe(f, 0, 4);
    putLe(f, imageBytes, 4);
    putLe(f, 2835, 4);
    putLe(f, 2835, 4);
    putLe(f, 0, 4);
    putLe(f, 0, 4);
    // The bytes past width * 3 are never written below, so the row padding stays zero.
    std::vector<std::uint8_t> row(stride, 0);
    for (int y = p.height - 1; y >= 0; --y) {
        const std::uint8_t* src = &p.rgb[static_cast<std::size_t>(y) * p.width * 3];
        for (int x = 0; x < p.width; ++x) {
            row[x * 3 + 0] = src[x * 3 + 2];
            row[x * 3 + 1] = src[x * 3 + 1];
            row[x * 3 + 2] = src[x * 3 + 0];
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    // The error flag must be read before fclose, which ends the life of f. fclose stands first in
    // the next line so that it runs even after a failed write; its own result counts too, as it
    // flushes the last buffered bytes.
    bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace ts::chart
