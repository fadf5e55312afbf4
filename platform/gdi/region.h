// Regions as bands of rows: each band covers rows y0..y1-1 and holds sorted,
// disjoint, non-touching spans of columns x0..x1-1. Adjacent bands with the
// same spans are merged, so two regions covering the same pixels compare
// equal.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/kernel/types.h"

namespace ts::gdi {

struct Span {
    int x0, x1;
    bool operator==(const Span&) const = default;
};

struct Band {
    int y0, y1;
    std::vector<Span> spans;
    bool operator==(const Band&) const = default;
};

struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
    bool operator==(const IntRect&) const = default;
};

struct IntPoint {
    int x, y;
};

enum class RegionOp { And, Or, Xor, Diff };

class Region {
public:
    Region() = default;
    static Region FromRect(int l, int t, int r, int b);
    static Region FromRect(const IntRect& r) { return FromRect(r.left, r.top, r.right, r.bottom); }
    // Rows y0, y0 + 1, ... with the spans of each (sorted, disjoint).
    static Region FromRows(int y0, const std::vector<std::vector<Span>>& rows);
    // The same, taking the rows' spans over.
    static Region FromRows(int y0, std::vector<std::vector<Span>>&& rows);
    // Only rows rowFrom..rowTo-1 are made: drawing asks for the rows it can
    // show, so that huge figures cost no more than the surface.
    static Region Ellipse(int l, int t, int r, int b, int rowFrom = INT32_MIN, int rowTo = INT32_MAX);
    static Region Polygon(const IntPoint* pts, int count, bool winding, int rowFrom = INT32_MIN,
                          int rowTo = INT32_MAX);

    static Region Combine(const Region& a, const Region& b, RegionOp op);
    // This region op one rectangle, in place: only the bands the rectangle
    // spans are touched, so building a region run by run stays cheap.
    void combineRect(const IntRect& r, RegionOp op);

    bool empty() const { return bands_.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int type() const;
    IntRect box() const;
    bool contains(int x, int y) const;
    bool intersects(const IntRect& r) const;
    void offset(int dx, int dy);
    // Maps each band edge and span edge through fx / fy (monotonic).
    Region mapped(const std::function<int(int)>& fx, const std::function<int(int)>& fy) const;
    const std::vector<Band>& bands() const { return bands_; }
    bool operator==(const Region&) const = default;

    // Calls f(y0, y1, x0, x1) for each rectangle of the region that meets the
    // clip rectangle, cut to it.
    template <typename F>
    void forEachRect(const IntRect& clip, F&& f) const
    {
        for (const Band& b : bands_) {
            if (b.y1 <= clip.top) continue;
            if (b.y0 >= clip.bottom) break;
            const int y0 = b.y0 < clip.top ? clip.top : b.y0;
            const int y1 = b.y1 > clip.bottom ? clip.bottom : b.y1;
            for (const Span& s : b.spans) {
                if (s.x1 <= clip.left) continue;
                if (s.x0 >= clip.right) break;
                f(y0, y1, s.x0 < clip.left ? clip.left : s.x0, s.x1 > clip.right ? clip.right : s.x1);
            }
        }
    }
    // The band holding row y, or null.
    const Band* bandAt(int y) const;

private:
    void appendBand(int y0, int y1, std::vector<Span>&& spans);
    // Splits the band holding row y (if it starts above y) into two at y.
    void splitAt(int y);
    std::vector<Band> bands_;
};

// Spans of `a` op `b`.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RegionOp op);

} // namespace ts::gdi
