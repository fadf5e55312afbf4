/*
 * Does set arithmetic on pixels by cutting rectangles into pieces. The operations rely on the
 * pieces in rects_ not overlapping and keep them so: add stores only what is not yet covered,
 * while subtract and intersect keep parts of existing pieces. Neighbouring pieces are not merged
 * again, so many small cuts make the list longer.
 */
#include "platform/user/rect_set.h"

#include <algorithm>

namespace ts::user {

Rect Intersect(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that lie apart give crossed edges; return the zero rectangle instead.
    if (r.empty()) return {};
    return r;
}

// The bounding box, which can hold pixels that are in neither rectangle.
Rect Union(const Rect& a, const Rect& b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Rect RectSet::bounds() const
{
    Rect b;
    for (const Rect& r : rects_) b = Union(b, r);
    return b;
}

void RectSet::add(const Rect& r)
{
    if (r.empty()) return;
    // Keep the pieces disjoint: add only what is not covered yet.
    std::vector<Rect> pieces{r};
    for (const Rect& have : rects_) {
        std::vector<Rect> next;
        for (const Rect& p : pieces) {
            Rect i = Intersect(p, have);
            if (i.empty()) {
                next.push_back(p);
                continue;
            }
            // Strips above and below take the full width of p, those at the sides only the rows of
            // i, so no corner is stored twice. With p 0,0,10,10 and i 3,3,6,6 the top strip is
            // 0,0,10,3 and the left one 0,3,3,6.
            if (p.top < i.top) next.push_back({p.left, p.top, p.right, i.top});
            if (i.bottom < p.bottom) next.push_back({p.left, i.bottom, p.right, p.bottom});
            if (p.left < i.left) next.push_back({p.left, i.top, i.left, i.bottom});
            if (i.right < p.right) next.push_back({i.right, i.top, p.right, i.bottom});
        }
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void RectSet::add(const RectSet& s)
{
    for (const Rect& r : s.rects_) add(r);
}

void RectSet::subtract(const Rect& cut)
{
    if (cut.empty()) return;
    std::vector<Rect> out;
    out.reserve(rects_.size());
    for (const Rect& p : rects_) {
        Rect i = Intersect(p, cut);
        if (i.empty()) {
            out.push_back(p);
            continue;
        }
        // The same four-way cut as in add; a piece wholly inside the cut leaves nothing.
        if (p.top < i.top) out.push_back({p.left, p.top, p.right, i.top});
        if (i.bottom < p.bottom) out.push_back({p.left, i.bottom, p.right, p.bottom});
        if (p.left < i.left) out.push_back({p.left, i.top, i.left, i.bottom});
        if (i.right < p.right) out.push_back({i.right, i.top, p.right, i.bottom});
    }
    rects_.swap(out);
}

void RectSet::subtract(const RectSet& s)
{
    for (const Rect& r : s.rects_) subtract(r);
}

void RectSet::intersect(const Rect& clip)
{
    std::vector<Rect> out;
    for (const Rect& p : rects_) {
        Rect i = Intersect(p, clip);
        if (!i.empty()) out.push_back(i);
    }
    rects_.swap(out);
}

void RectSet::intersect(const RectSet& s)
{
    std::vector<Rect> out;
    for (const Rect& p : rects_)
        for (const Rect& q : s.rects_) {
            // Pieces within each set are disjoint, so the overlaps of different pairs are too.
            Rect i = Intersect(p, q);
            if (!i.empty()) out.push_back(i);
        }
    rects_.swap(out);
}

void RectSet::offset(int dx, int dy)
{
    for (Rect& r : rects_) r = r.offset(dx, dy);
}

bool RectSet::contains(int x, int y) const
{
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& r) { return r.contains(x, y); });
}

} // namespace ts::user
