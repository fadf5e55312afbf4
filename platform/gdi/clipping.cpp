// Clipping: clip regions and rectangles of a DC, and what is visible.
#include <algorithm>

#include "platform/gdi/objects.h"

using namespace ts::gdi;

namespace {

// Callers that change the clip invalidate it first, so ClipOf rebuilds it and the type returned is
// that of the new visible area.
int ClipType(DcObj& dc) { return ClipOf(dc).type(); }

// The whole drawing area in DC device coordinates.
Region Everything(DcObj& dc)
{
    // The DC's own clip is kept without the origin, which ClipOf adds back. A 100 x 50 surface
    // with origin (10, 20) becomes (-10, -20, 90, 30).
    Surface* s = TargetOf(dc);
    const int w = s ? s->width : 0, h = s ? s->height : 0;
    return Region::FromRect(-dc.originX, -dc.originY, w - dc.originX, h - dc.originY);
}

// MapRect includes the DC origin, so it is taken off again to match how the clip is stored; the
// clip then follows when the origin moves.
IntRect DeviceRect(const DcObj& dc, int l, int t, int r, int b)
{
    IntRect o = MapRect(dc, l, t, r, b);
    o.left -= dc.originX;
    o.right -= dc.originX;
    o.top -= dc.originY;
    o.bottom -= dc.originY;
    return o;
}

} // namespace

int SelectClipRgn(HDC hdc, HRGN rgn)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return ERROR;
    if (!rgn) {
        dc->st.clip.reset();
    } else {
        RegionObj* r = FindRegion(rgn);
        if (!r) return ERROR;
        // The DC keeps the region's value, not the handle.
        dc->st.clip = r->rgn;
    }
    InvalidateClip(*dc);
    return ClipType(*dc);
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return ERROR;
    const Region rect = Region::FromRect(DeviceRect(*dc, l, t, r, b));
    // With no clip set the rectangle can stand alone, because ClipOf limits it to the surface
    // anyway.
    dc->st.clip = dc->st.clip ? Region::Combine(*dc->st.clip, rect, RegionOp::And) : rect;
    InvalidateClip(*dc);
    return ClipType(*dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return ERROR;
    const Region rect = Region::FromRect(DeviceRect(*dc, l, t, r, b));
    // A difference needs something to cut from, so a missing clip is replaced by the full drawing
    // area.
    const Region base = dc->st.clip ? *dc->st.clip : Everything(*dc);
    dc->st.clip = Region::Combine(base, rect, RegionOp::Diff);
    InvalidateClip(*dc);
    return ClipType(*dc);
}

int GetClipBox(HDC hdc, RECT FAR* rc)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || !rc) return ERROR;
    const Region& clip = ClipOf(*dc);
    const IntRect b = clip.box();
    int l = UnmapX(*dc, b.left), r = UnmapX(*dc, b.right), t = UnmapY(*dc, b.top), bt = UnmapY(*dc, b.bottom);
    // A mapping with extents of opposite signs reverses the axis, so the edges are put back in
    // order.
    if (l > r) std::swap(l, r);
    if (t > bt) std::swap(t, bt);
    *rc = RECT{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
               static_cast<std::int16_t>(bt)};
    return clip.type();
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return FALSE;
    return ClipOf(*dc).contains(MapX(*dc, x), MapY(*dc, y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT FAR* rc)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || !rc) return FALSE;
    return ClipOf(*dc).intersects(MapRect(*dc, rc->left, rc->top, rc->right, rc->bottom)) ? TRUE : FALSE;
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return ERROR;
    // The distances are scaled without any origin. With no clip set there is nothing to move.
    if (dc->st.clip) dc->st.clip->offset(ScaleX(*dc, dx), ScaleY(*dc, dy));
    InvalidateClip(*dc);
    return ClipType(*dc);
}
