// Free four-corner distortion by the vanishing points of the opposite
// edges: a destination point is carried to the top edge along the line
// through the left and right edges' meeting point (or parallel to them),
// and to the left edge along the line through the top and bottom edges'
// meeting point; the fractions of those edges pick the source column and
// row.
#include <algorithm>
#include <cmath>
#include <optional>

#include "editor/core/transform_walk.h"

using namespace ts::dib;

namespace {

struct Vec {
    double x = 0, y = 0;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Length(Vec a) { return std::hypot(a.x, a.y); }

// Lines this close to parallel are taken as parallel: their meeting point
// would lie so far away that the line towards it is the parallel.
bool NearlyParallel(Vec a, Vec b) { return std::fabs(Cross(a, b)) <= 1e-9 * Length(a) * Length(b); }

// Where the lines a + s da and b + t db meet, if they do.
std::optional<Vec> Meet(Vec a, Vec da, Vec b, Vec db)
{
    if (NearlyParallel(da, db)) return std::nullopt;
    double t = Cross(a - b, da) / Cross(db, da);
    return b + t * db;
}

// The fraction along the edge from `origin` by `edge` at which the line
// through p with direction d meets it; nothing when they do not meet.
std::optional<double> Fraction(Vec p, Vec d, Vec origin, Vec edge)
{
    if (Length(d) == 0 || NearlyParallel(d, edge)) return std::nullopt;
    return Cross(p - origin, d) / Cross(edge, d);
}

// A source offset from a fraction of an extent, kept inside the extent: a
// point on the far edge (or beyond it by rounding) takes the last pixel.
LONG Offset(double fraction, LONG extent)
{
    double v = std::clamp(fraction, 0.0, 1.0) * extent + 1e-9;
    return std::clamp(LONG(v), LONG(0), extent - 1);
}

struct Quad {
    Vec c[4];  // top-left, top-right, bottom-right, bottom-left

    // Pixel centres inside the outline by the odd-crossings rule.
    bool Contains(double x, double y) const
    {
        bool in = false;
        for (int k = 0; k < 4; ++k) {
            Vec a = c[k], b = c[(k + 1) % 4];
            if ((a.y <= y) != (b.y <= y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
        }
        return in;
    }
};

} // namespace

int TDib::DibDistort(RECT* src, RECT* dst, POINT* corners, TDib* mask, TDib** out)
{
    if (out) out[0] = out[1] = nullptr;
    if (!src || !dst || !corners || IsEmpty(*src) || IsEmpty(*dst)) return 0;
    Quad q;
    for (int k = 0; k < 4; ++k) q.c[k] = {double(corners[k].x), double(corners[k].y)};
    // A top or bottom edge standing upright, or a left or right edge lying
    // flat (which includes every edge of length 0), has no construction.
    if (corners[0].x == corners[1].x || corners[2].x == corners[3].x || corners[3].y == corners[0].y ||
        corners[1].y == corners[2].y)
        return 0;
    const Vec tl = q.c[0], top = q.c[1] - q.c[0], leftDown = q.c[3] - q.c[0];
    const Vec rightDown = q.c[2] - q.c[1], bottom = q.c[2] - q.c[3];
    const std::optional<Vec> sides = Meet(tl, leftDown, q.c[1], rightDown);  // left with right
    const std::optional<Vec> ends = Meet(tl, top, q.c[3], bottom);          // top with bottom
    const LONG w = src->right - src->left, h = src->bottom - src->top;
    const LONG left = src->left, top0 = src->top, dx = dst->left, dy = dst->top;
    return RunTransform(*this, src, dst, mask, out, [&](LONG i, LONG j, LONG& sx, LONG& sy) {
        Vec p{double(dx + j), double(dy + i)};
        if (!q.Contains(p.x + 0.5, p.y + 0.5)) return false;
        Vec towardsSides = sides ? *sides - p : leftDown;
        Vec towardsEnds = ends ? *ends - p : top;
        std::optional<double> u = Fraction(p, towardsSides, tl, top);
        std::optional<double> v = Fraction(p, towardsEnds, tl, leftDown);
        if (!u || !v || !std::isfinite(*u) || !std::isfinite(*v)) return false;
        sx = left + Offset(*u, w);
        sy = top0 + Offset(*v, h);
        return true;
    });
}
