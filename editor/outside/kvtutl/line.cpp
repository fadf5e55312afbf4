// Lines drawn into a copy of the rectangle they touch.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/outside/kvtutl/working_image.h"
#include "platform/kernel/memory.h"

int KvtPenWidth(int penWidth) { return std::clamp(penWidth, 1, 10); }

// The right and bottom edges are exclusive: at width 1 the + w just takes in the end pixel. Points
// (2, 5) and (9, 5) at width 3 in a 100 x 100 image give left 0 (cut from -1), top 2, right 12,
// bottom 8. A line far outside collapses to an empty rectangle at the border.
RECT KvtLineRect(POINT a, POINT b, int penWidth, int width, int height)
{
    const int w = KvtPenWidth(penWidth);
    auto cut = [](int v, int hi) { return std::int16_t(std::clamp(v, 0, hi)); };
    RECT r;
    r.left = cut(std::min(a.x, b.x) - w, width);
    r.top = cut(std::min(a.y, b.y) - w, height);
    r.right = cut(std::max(a.x, b.x) + w, width);
    r.bottom = cut(std::max(a.y, b.y) + w, height);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

namespace {

using ts::kvtutl::WorkingImage;

// Where the pixels go: the copy of the rectangle, the mask, the colour.
struct Canvas {
    const WorkingImage& out; // the copy; its (0, 0) is image point (left, top)
    const WorkingImage* mask; // same size as the image, or null
    LONG left, top;
    DWORD colour;

    // Takes image coordinates and drops points outside the copy, so ThinLine can walk the whole
    // line without clipping it first.
    void plot(LONG x, LONG y) const
    {
        const LONG cx = x - left, cy = y - top;
        if (cx < 0 || cy < 0 || cx >= out.width || cy >= out.height) return;
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(out.block);
        BYTE* row = out.row(cy);
        const POINT p{std::int16_t(cx), 0};
        DWORD v = colour;
        if (mask) {
            // The mask covers the whole image, so it is read at (x, y) and not at (cx, cy).
            const BYTE m = mask->row(y)[x];
            if (m == 0) return;
            // Strength is fixed at 255, leaving the mask value as the only weight: 255 gives the
            // pen colour itself.
            v = KvtBlendPixel(KvtGetPixel(header, p, row, 0, nullptr), colour, 255, m, WORD(out.bytes));
        }
        KvtPutPixel(header, p, row, 0, v);
    }
};

// The one-pixel line, both ends included.
void ThinLine(const Canvas& c, POINT a, POINT b)
{
    LONG x = a.x, y = a.y;
    const LONG dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    LONG err = dx + dy;
    for (;;) {
        c.plot(x, y);
        // Tested after plotting and before stepping, so equal end points give one pixel.
        if (x == b.x && y == b.y) break;
        const LONG e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

// Starts as the whole line, and each keep() narrows it by one half-plane.
struct Interval {
    double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
    // Keeps the x with a x <= c.
    void keep(double a, double c)
    {
        if (a > 0)
            hi = std::min(hi, c / a);
        else if (a < 0)
            lo = std::max(lo, c / a);
        else if (c < 0)
            lo = 1, hi = 0;
    }
    bool empty() const { return lo > hi; }
};

// The pixel centres within radius r of the segment a-b: on each row the
// capsule is one interval, the union of the strip along the segment and
// the discs at both ends.
void WideLine(const Canvas& c, POINT a, POINT b, double r, const RECT& rect)
{
    const double ax = a.x, ay = a.y, dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double eps = 1e-9;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        // Starts crossed, so a row that neither disc nor strip reaches is skipped below.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        auto disc = [&](double cx, double cy) {
            const double h = r * r - (y - cy) * (y - cy);
            if (h < 0) return;
            const double s = std::sqrt(h);
            lo = std::min(lo, cx - s), hi = std::max(hi, cx + s);
        };
        disc(ax, ay);
        disc(b.x, b.y);
        // A segment of length 0 has no direction to divide by; the discs alone then draw a round
        // dot.
        if (len > 0) {
            // In X = x - a.x, along d: 0 <= (p - a).d <= len; across n:
            // |(p - a).n| <= r.
            const double ux = dx / len, uy = dy / len, ry = y - ay;
            Interval strip;
            // The first two calls bound the position along the segment, the last two the distance
            // across it. For (5, 5) to (10, 5) with r = 1, row 4 keeps X in 0..5, so x in 5..10,
            // while on row 3 the last call gets c = -1 and empties the strip.
            strip.keep(-ux, ry * uy);
            strip.keep(ux, len - ry * uy);
            strip.keep(-uy, r - ry * ux);
            strip.keep(uy, r + ry * ux);
            if (!strip.empty()) lo = std::min(lo, ax + strip.lo), hi = std::max(hi, ax + strip.hi);
        }
        if (lo > hi) continue;
        // The small tolerance keeps centres lying exactly on the outline when rounding puts the
        // bound slightly past them.
        const LONG x0 = std::max<LONG>(rect.left, LONG(std::ceil(lo - eps)));
        const LONG x1 = std::min<LONG>(rect.right - 1, LONG(std::floor(hi + eps)));
        for (LONG x = x0; x <= x1; ++x) c.plot(x, y);
    }
}

// A new block of the image's rectangle r, header and colour table copied.
HGLOBAL CopyRect(const WorkingImage& image, const RECT& r)
{
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    const std::uint64_t line = ts::dib::RowBytes(std::uint64_t(w), std::uint64_t(image.bytes) * 8);
    // Everything before the pixels: the header and the colour table.
    const std::uint64_t head = std::uint64_t(image.pixels - image.block);
    HGLOBAL copy = GlobalAlloc(GHND, DWORD(head + line * std::uint64_t(h)));
    BYTE* out = copy ? static_cast<BYTE*>(GlobalLock(copy)) : nullptr;
    if (!out) {
        if (copy) GlobalFree(copy);
        return 0;
    }
    std::memcpy(out, image.block, head);
    BITMAPINFOHEADER hdr;
    std::memcpy(&hdr, out, sizeof hdr);
    hdr.biWidth = w, hdr.biHeight = h, hdr.biSizeImage = DWORD(line * std::uint64_t(h));
    std::memcpy(out, &hdr, sizeof hdr);
    // Rows are stored bottom-up, so row y of the rectangle goes to line h - 1 - y. The padding
    // behind a row stays zero from GHND.
    for (LONG y = 0; y < h; ++y)
        std::memcpy(out + head + std::uint64_t(h - 1 - y) * line,
            image.row(r.top + y) + std::size_t(r.left) * std::size_t(image.bytes),
            std::size_t(w) * std::size_t(image.bytes));
    GlobalUnlock(copy);
    return copy;
}

} // namespace

HGLOBAL KvtDrawLine(HGLOBAL dib, POINT start, POINT end, LOGPEN pen, HGLOBAL mask)
{
    using namespace ts::kvtutl;
    LockedBlock block(dib);
    WorkingImage image;
    if (!OpenWorkingImage(block.data(), block.size(), image)) return 0;
    LockedBlock maskBlock(mask);
    WorkingImage maskImage;
    // The mask must be one byte per pixel and match the full image size, since plot() indexes it
    // with image coordinates.
    if (mask &&
        (!OpenWorkingImage(maskBlock.data(), maskBlock.size(), maskImage) || maskImage.bytes != 1 ||
            maskImage.width != image.width || maskImage.height != image.height))
        return 0;
    const RECT r = KvtLineRect(start, end, pen.lopnWidth.x, image.width, image.height);
    if (r.right <= r.left || r.bottom <= r.top) return 0;
    HGLOBAL copy = CopyRect(image, r);
    LockedBlock outBlock(copy);
    WorkingImage out;
    if (!OpenWorkingImage(outBlock.data(), outBlock.size(), out)) {
        if (copy) GlobalFree(copy);
        return 0;
    }
    const Canvas canvas{out, mask ? &maskImage : nullptr, r.left, r.top, pen.lopnColor};
    const int width = KvtPenWidth(pen.lopnWidth.x);
    // Width 1 has its own path because a radius of 0.5 would take both pixels wherever the segment
    // passes midway between two centres.
    if (width == 1)
        ThinLine(canvas, start, end);
    else
        WideLine(canvas, start, end, width / 2.0, r);
    return copy;
}
