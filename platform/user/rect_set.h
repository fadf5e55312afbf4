// A set of pixels as non-overlapping rectangles: the update regions of
// windows and the visible parts the window system clips to. Rectangles are
// half-open (right and bottom excluded) and in 32-bit screen coordinates.
#pragma once

#include <vector>

namespace ts::user {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

Rect Intersect(const Rect& a, const Rect& b);
Rect Union(const Rect& a, const Rect& b);

class RectSet {
public:
    RectSet() = default;
    explicit RectSet(const Rect& r) { add(r); }
    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    Rect bounds() const;
    void clear() { rects_.clear(); }
    void add(const Rect& r);
    void add(const RectSet& s);
    void subtract(const Rect& r);
    void subtract(const RectSet& s);
    void intersect(const Rect& r);
    void intersect(const RectSet& s);
    void offset(int dx, int dy);
    bool contains(int x, int y) const;

private:
    std::vector<Rect> rects_;
};

} // namespace ts::user
