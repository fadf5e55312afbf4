// The banded region type of region.h: shapes, set operations, offsets and
// point tests. The classic region calls over it are in region_calls.cpp.
#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace ts::gdi {

// Corners may come in any order. If the width or height is zero after the swaps, no band is added
// and the region is empty.
Region Region::FromRect(int l, int t, int r, int b)
{
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    Region g;
    if (l < r && t < b) g.bands_.push_back(Band{t, b, {Span{l, r}}});
    return g;
}

// Builds the band list from top to bottom: callers must pass rows at or below the last band's y1.
// Skipping empty rows and extending the last band when the spans match gives each set of pixels a
// single representation, which operator== and type() rely on.
void Region::appendBand(int y0, int y1, std::vector<Span>&& spans)
{
    if (spans.empty() || y0 >= y1) return;
    // Equal spans alone are not enough. Rows 0..5 and 7..9 with the same spans stay two bands,
    // because the gap between them must survive.
    if (!bands_.empty() && bands_.back().y1 == y0 && bands_.back().spans == spans) {
        bands_.back().y1 = y1;
        return;
    }
    bands_.push_back(Band{y0, y1, std::move(spans)});
}

Region Region::FromRows(int y0, const std::vector<std::vector<Span>>& rows)
{
    Region g;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // appendBand moves from its argument, so the caller's const row is copied first.
        std::vector<Span> s = rows[i];
        const int y = y0 + static_cast<int>(i);
        g.appendBand(y, y + 1, std::move(s));
    }
    return g;
}

Region Region::FromRows(int y0, std::vector<std::vector<Span>>&& rows)
{
    Region g;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = y0 + static_cast<int>(i);
        g.appendBand(y, y + 1, std::move(rows[i]));
    }
    return g;
}

namespace {

// Largest X >= 0 with X*X <= v (v >= 0).
std::int64_t isqrt(std::int64_t v)
{
    // A double holds only 53 bits exactly, so the root of a large v can be off by one either way.
    // The two loops correct it.
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

} // namespace

// Solves the ellipse equation row by row for the largest doubled half-width X and turns it into
// one span. For the box 0,0,4,4, cx2 and cy2 are 3. Row 0 has Y = -3, rest = 16 * (16 - 9) = 112
// and 112 / 16 = 7, whose root 2 drops to 1 for parity, so the span is 1..3. Row 1 has Y = -1 and
// gets the full 0..4.
Region Region::Ellipse(int l, int t, int r, int b, int rowFrom, int rowTo)
{
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (l >= r || t >= b) return {};
    // In doubled coordinates X = 2x - (l + r - 1), Y = 2y - (t + b - 1) the
    // pixel centres satisfy X^2 B^2 + Y^2 A^2 <= A^2 B^2 with A = r - l,
    // B = b - t: exact integer arithmetic, symmetric about both axes.
    const std::int64_t A = static_cast<std::int64_t>(r) - l, B = static_cast<std::int64_t>(b) - t;
    const std::int64_t cx2 = static_cast<std::int64_t>(l) + r - 1, cy2 = static_cast<std::int64_t>(t) + b - 1;
    // Only the row loop is clipped. The centre and axes come from the whole box, so a partial
    // figure has the same rows as the full one.
    const int y0 = std::max(t, rowFrom), y1 = std::min(b, rowTo);
    if (y0 >= y1) return {};
    std::vector<std::vector<Span>> rows(static_cast<std::size_t>(y1 - y0));
    using Wide = __int128;
    const Wide BB = static_cast<Wide>(B) * B;
    for (int y = y0; y < y1; ++y) {
        const std::int64_t Y = 2 * static_cast<std::int64_t>(y) - cy2;
        // The product needs 128 bits: with both sides at 100000 it reaches 10^20, more than 64
        // bits can hold.
        const Wide rest = static_cast<Wide>(A) * A * (BB - static_cast<Wide>(Y) * Y);
        if (rest < 0) continue;
        std::int64_t X = isqrt(static_cast<std::int64_t>(rest / BB));
        while (X > 0 && static_cast<Wide>(X) * X * BB > rest) --X;
        while (static_cast<Wide>(X + 1) * (X + 1) * BB <= rest) ++X;
        // With X at 0 and an odd cx2 this gives -1, which the std::max below raises to 1.
        if (((X ^ cx2) & 1) != 0) --X;  // X has the parity of l + r - 1
        // The middle column(s) run from top to bottom and the middle row(s)
        // from left to right, so that thin ellipses still touch every side
        // of their box.
        X = std::max(X, cx2 & 1);
        // An odd height has one middle row with Y = 0, an even height has two with Y = -1 and 1. A
        // - 1 has the same parity as cx2, so the divisions below stay exact.
        if (Y >= -1 && Y <= 1) X = A - 1;
        // Equal parity makes both sums even, so dividing by 2 never rounds, even for negative
        // coordinates where integer division truncates toward zero.
        const int x0 = static_cast<int>((cx2 - X) / 2), x1 = static_cast<int>((cx2 + X) / 2) + 1;
        rows[static_cast<std::size_t>(y - y0)].push_back(Span{x0, x1});
    }
    return FromRows(y0, rows);
}

// Scan conversion by pixel centres: each row collects its edge crossings, sorts them by x and
// fills the intervals the fill rule calls inside. For the triangle (0,0), (4,0), (0,4), row 0 is
// tested at 0.5 and crosses at 0 and 3.5, giving the span 0..3. Row 3 crosses at 0 and 0.5, which
// holds no pixel centre.
Region Region::Polygon(const IntPoint* pts, int count, bool winding, int rowFrom, int rowTo)
{
    if (!pts || count < 3) return {};
    int top = pts[0].y, bottom = pts[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, pts[i].y);
        bottom = std::max(bottom, pts[i].y);
    }
    top = std::max(top, rowFrom);
    bottom = std::min(bottom, rowTo);
    if (top >= bottom) return {};
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> xs;
    std::vector<std::vector<Span>> rows(static_cast<std::size_t>(bottom - top));
    for (int y = top; y < bottom; ++y) {
        // Vertices have integer y, so a line at y + 0.5 never passes through one, and no vertex is
        // counted twice.
        const double yc = y + 0.5;
        xs.clear();
        for (int i = 0; i < count; ++i) {
            const IntPoint& p = pts[i];
            // The modulo joins the last point to the first, so the outline is closed even if the
            // caller does not repeat the first point.
            const IntPoint& q = pts[(i + 1) % count];
            // Horizontal edges cannot cross a centre line, and skipping them keeps the division
            // below from dividing by zero.
            if (p.y == q.y) continue;
            const int ylo = std::min(p.y, q.y), yhi = std::max(p.y, q.y);
            if (yc < ylo || yc >= yhi) continue;
            const double x = p.x + (yc - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y);
            xs.push_back(Crossing{x, q.y > p.y ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& c) { return a.x < c.x; });
        std::vector<Span>& row = rows[static_cast<std::size_t>(y - top)];
        int wind = 0;
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            // With winding, the edge directions are summed and any nonzero total is inside;
            // otherwise crossings are counted and odd is inside. The centre of a five-pointed star
            // has total 2, so it is filled only with winding.
            wind += winding ? xs[k].dir : 1;
            const bool inside = winding ? wind != 0 : (wind & 1) != 0;
            if (!inside) continue;
            // Pixels whose centre x + 0.5 lies in [xs[k], xs[k+1]).
            const int x0 = static_cast<int>(std::ceil(xs[k].x - 0.5));
            const int x1 = static_cast<int>(std::ceil(xs[k + 1].x - 0.5));
            if (x0 >= x1) continue;
            // Neighbouring inside intervals can meet at a shared crossing. Joining them keeps the
            // spans non-touching.
            if (!row.empty() && row.back().x1 >= x0)
                row.back().x1 = std::max(row.back().x1, x1);
            else
                row.push_back(Span{x0, x1});
        }
    }
    return FromRows(top, rows);
}

// Sweeps the edges of both sorted lists from left to right, tracking whether x is inside a and
// inside b, and opens or closes an output span when the result of op changes. For 0..4 Xor 2..6,
// the result turns on at 0, off at 2, on at 4 and off at 6, giving 0..2 and 4..6.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RegionOp op)
{
    std::vector<Span> out;
    std::size_t i = 0, j = 0;
    bool inA = false, inB = false;
    int start = 0;
    bool was = false;
    auto test = [op](bool x, bool y) {
        switch (op) {
        case RegionOp::And: return x && y;
        case RegionOp::Or: return x || y;
        case RegionOp::Xor: return x != y;
        default: return x && !y;
        }
    };
    while (i < a.size() * 2 || j < b.size() * 2) {
        // Even positions stand for a span's x0, odd ones for its x1. A finished list yields
        // INT32_MAX, so the other list's edges come first.
        const int xa = i < a.size() * 2 ? ((i & 1) ? a[i / 2].x1 : a[i / 2].x0) : INT32_MAX;
        const int xb = j < b.size() * 2 ? ((j & 1) ? b[j / 2].x1 : b[j / 2].x0) : INT32_MAX;
        const int x = std::min(xa, xb);
        // Edges at the same x in both lists are taken together before the test, so 0..4 Or 4..8
        // never closes at 4 and comes out as 0..8.
        if (xa == x) {
            inA = !(i & 1);
            ++i;
        }
        if (xb == x) {
            inB = !(j & 1);
            ++j;
        }
        const bool now = test(inA, inB);
        if (now && !was) start = x;
        if (!now && was) {
            // Happens when one input list itself has touching spans: 0..2 and 2..4 close and
            // reopen at 2, and are joined again here.
            if (!out.empty() && out.back().x1 == start)
                out.back().x1 = x;
            else if (x > start)
                out.push_back(Span{start, x});
        }
        was = now;
    }
    return out;
}

// Cuts the plane at each band edge of either region. Within one strip neither input changes, so a
// single CombineSpans call settles it, and appendBand rejoins strips that come out equal. Rows
// 0..10 and 5..15 give the strips 0..5, 5..10 and 10..15. The result is built apart from the
// inputs, so it may be assigned to one of them.
Region Region::Combine(const Region& a, const Region& b, RegionOp op)
{
    std::vector<int> ys;
    ys.reserve((a.bands_.size() + b.bands_.size()) * 2);
    for (const Band& x : a.bands_) {
        ys.push_back(x.y0);
        ys.push_back(x.y1);
    }
    for (const Band& x : b.bands_) {
        ys.push_back(x.y0);
        ys.push_back(x.y1);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    static const std::vector<Span> none;
    std::size_t ia = 0, ib = 0;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        const int y0 = ys[k], y1 = ys[k + 1];
        while (ia < a.bands_.size() && a.bands_[ia].y1 <= y0) ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].y1 <= y0) ++ib;
        // The skipping above leaves the first band that ends below y0. If it starts further down,
        // the strip lies in a gap and counts as having no spans.
        const std::vector<Span>& sa = (ia < a.bands_.size() && a.bands_[ia].y0 <= y0) ? a.bands_[ia].spans : none;
        const std::vector<Span>& sb = (ib < b.bands_.size() && b.bands_[ib].y0 <= y0) ? b.bands_[ib].spans : none;
        out.appendBand(y0, y1, CombineSpans(sa, sb, op));
    }
    return out;
}

// Leaves two touching bands with equal spans, which breaks the merged form until combineRect joins
// them again. Nothing happens when y falls in a gap or on a band's first row.
void Region::splitAt(int y)
{
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.y1; });
    if (it == bands_.end() || it->y0 >= y) return;
    Band lower{y, it->y1, it->spans};
    it->y1 = y;
    bands_.insert(it + 1, std::move(lower));
}

void Region::combineRect(const IntRect& r, RegionOp op)
{
    // And also removes everything outside the rectangle, so the change is not limited to the rows
    // it covers.
    if (op == RegionOp::And) {
        *this = Combine(*this, FromRect(r), op);
        return;
    }
    if (r.empty()) return;
    splitAt(r.top);
    splitAt(r.bottom);
    // After the two splits no band straddles the rectangle's top or bottom, so first..last holds
    // exactly the bands inside its rows.
    auto first = std::lower_bound(bands_.begin(), bands_.end(), r.top, [](const Band& b, int v) { return b.y0 < v; });
    auto last = std::lower_bound(first, bands_.end(), r.bottom, [](const Band& b, int v) { return b.y0 < v; });
    const std::vector<Span> rect{Span{r.left, r.right}};
    std::vector<Band> middle;
    int y = r.top;
    for (auto it = first; it != last; ++it) {
        // Rows in a gap between bands have no spans. Or and Xor fill them with the rectangle,
        // while Diff has nothing to remove there.
        if (it->y0 > y && op != RegionOp::Diff) middle.push_back(Band{y, it->y0, rect});
        std::vector<Span> spans = CombineSpans(it->spans, rect, op);
        if (!spans.empty()) middle.push_back(Band{it->y0, it->y1, std::move(spans)});
        y = it->y1;
    }
    if (y < r.bottom && op != RegionOp::Diff) middle.push_back(Band{y, r.bottom, rect});
    // Kept as an index because erase and insert invalidate the iterators.
    const std::size_t at = static_cast<std::size_t>(first - bands_.begin());
    bands_.erase(first, last);
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(middle.begin()),
                  std::make_move_iterator(middle.end()));
    // Merge touching equal bands around the part that changed.
    std::size_t i = at > 0 ? at - 1 : 0;
    // The range takes in one band before and one after the replaced ones, since a new band may
    // equal either neighbour. Adding rows 10..12 under an equal band 0..10 gives one band 0..12.
    const std::size_t end = std::min(bands_.size(), at + middle.size() + 1);
    std::size_t stop = end;
    while (i + 1 < stop) {
        if (bands_[i].y1 == bands_[i + 1].y0 && bands_[i].spans == bands_[i + 1].spans) {
            // i stays put after a merge, so the grown band is compared with the next one too.
            bands_[i].y1 = bands_[i + 1].y1;
            bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(i + 1));
            --stop;
        } else {
            ++i;
        }
    }
}

int Region::type() const
{
    if (bands_.empty()) return NULLREGION;
    // Relies on merged bands: a rectangle stored as two touching bands would be reported as
    // complex.
    if (bands_.size() == 1 && bands_[0].spans.size() == 1) return SIMPLEREGION;
    return COMPLEXREGION;
}

// Bands and spans are sorted, so the outer rows come from the first and last band and only the end
// spans of each band matter. front() and back() need each stored band to have at least one span.
IntRect Region::box() const
{
    if (bands_.empty()) return {};
    IntRect r{INT32_MAX, bands_.front().y0, INT32_MIN, bands_.back().y1};
    for (const Band& b : bands_) {
        r.left = std::min(r.left, b.spans.front().x0);
        r.right = std::max(r.right, b.spans.back().x1);
    }
    return r;
}

// Binary search for the first band ending below y; the row is in a gap if that band starts after
// y. The pointer refers into bands_ and does not survive a change to the region.
const Band* Region::bandAt(int y) const
{
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.y1; });
    if (it == bands_.end() || it->y0 > y) return nullptr;
    return &*it;
}

bool Region::contains(int x, int y) const
{
    const Band* b = bandAt(y);
    if (!b) return false;
    // The same search on columns. Ends are exclusive, so the span 2..5 contains x = 4 but not x =
    // 5.
    auto it = std::upper_bound(b->spans.begin(), b->spans.end(), x, [](int v, const Span& s) { return v < s.x1; });
    return it != b->spans.end() && it->x0 <= x;
}

bool Region::intersects(const IntRect& r) const
{
    bool hit = false;
    forEachRect(r, [&](int, int, int, int) { hit = true; });
    return hit;
}

// Shifting all edges equally keeps their order and gaps, so no sorting or merging is needed.
void Region::offset(int dx, int dy)
{
    for (Band& b : bands_) {
        b.y0 += dy;
        b.y1 += dy;
        for (Span& s : b.spans) {
            s.x0 += dx;
            s.x1 += dx;
        }
    }
}

Region Region::mapped(const std::function<int(int)>& fx, const std::function<int(int)>& fy) const
{
    // Band by band; a band whose mapped height is zero vanishes, spans that
    // meet after mapping merge. A mapping that turns y around reverses the
    // band order, so the mapped bands are sorted before they are joined.
    std::vector<Band> mappedBands;
    mappedBands.reserve(bands_.size());
    for (const Band& b : bands_) {
        int y0 = fy(b.y0), y1 = fy(b.y1);
        if (y0 > y1) std::swap(y0, y1);
        if (y0 >= y1) continue;
        std::vector<Span> spans;
        for (const Span& s : b.spans) {
            int x0 = fx(s.x0), x1 = fx(s.x1);
            if (x0 > x1) std::swap(x0, x1);
            if (x0 < x1) spans.push_back(Span{x0, x1});
        }
        // An fx that mirrors x reverses the span order, and the merge below compares only with the
        // last span.
        std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) { return p.x0 < q.x0; });
        std::vector<Span> merged;
        for (const Span& s : spans) {
            // With x halved, 0..2 and 3..5 become 0..1 and 1..2, which join as 0..2.
            if (!merged.empty() && merged.back().x1 >= s.x0)
                merged.back().x1 = std::max(merged.back().x1, s.x1);
            else
                merged.push_back(s);
        }
        if (!merged.empty()) mappedBands.push_back(Band{y0, y1, std::move(merged)});
    }
    std::stable_sort(mappedBands.begin(), mappedBands.end(), [](const Band& p, const Band& q) { return p.y0 < q.y0; });
    Region out;
    for (Band& b : mappedBands) {
        // appendBand looks only at the last band and expects rows below it, so overlapping rows
        // have to go through Combine.
        if (!out.bands_.empty() && out.bands_.back().y1 > b.y0) {
            // Bands that overlap after a shrinking mapping: OR them in.
            Region one;
            one.bands_.push_back(std::move(b));
            out = Combine(out, one, RegionOp::Or);
        } else {
            out.appendBand(b.y0, b.y1, std::move(b.spans));
        }
    }
    return out;
}

} // namespace ts::gdi
