// The classic region calls (CreateRectRgn, CombineRgn, PtInRegion ...) over
// the banded regions of region.h.
#include <algorithm>
#include <vector>

#include "platform/gdi/objects.h"

using namespace ts::gdi;

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRegion(Region::FromRect(l, t, r, b)); }

HRGN CreateRectRgnIndirect(const RECT FAR* rc)
{
    return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : 0;
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) { return NewRegion(Region::Ellipse(l, t, r, b)); }

HRGN CreateEllipticRgnIndirect(const RECT FAR* rc)
{
    return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : 0;
}

// Rejects a null array, a negative count and unknown fill modes with 0. A count below 3 passes,
// and Polygon then yields an empty region.
HRGN CreatePolygonRgn(const POINT FAR* pts, int count, int fillMode)
{
    if (!pts || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return 0;
    std::vector<IntPoint> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = IntPoint{pts[i].x, pts[i].y};
    return NewRegion(Region::Polygon(v.data(), count, fillMode == WINDING));
}

// Replaces the contents behind the handle, which stays valid for its holders. An unknown handle is
// ignored.
void SetRectRgn(HRGN rgn, int l, int t, int r, int b)
{
    if (RegionObj* o = FindRegion(rgn)) o->rgn = Region::FromRect(l, t, r, b);
}

// dest must already exist and may also be one of the sources. For RGN_COPY b is not looked up, so
// any value will do there. Returns the type of the result, or ERROR with dest unchanged.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int op)
{
    RegionObj* d = FindRegion(dest);
    RegionObj* ra = FindRegion(a);
    if (!d || !ra || op < RGN_AND || op > RGN_COPY) return ERROR;
    if (op == RGN_COPY) {
        d->rgn = ra->rgn;
        return d->rgn.type();
    }
    RegionObj* rb = FindRegion(b);
    if (!rb) return ERROR;
    RegionOp o = RegionOp::And;
    switch (op) {
    case RGN_OR: o = RegionOp::Or; break;
    case RGN_XOR: o = RegionOp::Xor; break;
    case RGN_DIFF: o = RegionOp::Diff; break;
    default: break;
    }
    // A region built one rectangle at a time (a run per call) is changed in
    // place.
    if (d == ra && d != rb && rb->rgn.type() == SIMPLEREGION && o != RegionOp::And) {
        // SIMPLEREGION means exactly one rectangle, so box() describes all of b and nothing is
        // lost by passing only that.
        d->rgn.combineRect(rb->rgn.box(), o);
        return d->rgn.type();
    }
    d->rgn = Region::Combine(ra->rgn, rb->rgn, o);
    return d->rgn.type();
}

int OffsetRgn(HRGN rgn, int dx, int dy)
{
    RegionObj* o = FindRegion(rgn);
    if (!o) return ERROR;
    o->rgn.offset(dx, dy);
    return o->rgn.type();
}

// The box is cast to 16 bits, so only coordinates within -32768..32767 come through unchanged. An
// empty region gives 0,0,0,0 and NULLREGION; on ERROR rc is not written.
int GetRgnBox(HRGN rgn, RECT FAR* rc)
{
    RegionObj* o = FindRegion(rgn);
    if (!o || !rc) return ERROR;
    const IntRect b = o->rgn.box();
    *rc = RECT{static_cast<std::int16_t>(b.left), static_cast<std::int16_t>(b.top), static_cast<std::int16_t>(b.right),
        static_cast<std::int16_t>(b.bottom)};
    return o->rgn.type();
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    RegionObj* o = FindRegion(rgn);
    return o && o->rgn.contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT FAR* rc)
{
    RegionObj* o = FindRegion(rgn);
    if (!o || !rc) return FALSE;
    IntRect r{rc->left, rc->top, rc->right, rc->bottom};
    // forEachRect expects left before right and top before bottom, so reversed corners are put in
    // order first.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return o->rgn.intersects(r) ? TRUE : FALSE;
}

// Comparing bands directly is enough because equal pixel sets are stored as equal bands.
BOOL EqualRgn(HRGN a, HRGN b)
{
    RegionObj* ra = FindRegion(a);
    RegionObj* rb = FindRegion(b);
    if (!ra || !rb) return static_cast<BOOL>(ERROR);
    return ra->rgn == rb->rgn ? TRUE : FALSE;
}
