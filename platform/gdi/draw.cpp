// Lines, rectangles, ellipses, polygons, pixels, rectangle fills and region
// painting, following the inclusion rules written in gdi.h.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/raster.h"

using namespace ts::gdi;

namespace {

// Everything one drawing call needs, chosen once.
struct Drawing {
    DcObj* dc = nullptr;
    Surface* s = nullptr;
    const Region* clip = nullptr;
    explicit operator bool() const { return dc && s; }
};

Drawing Begin(HDC hdc)
{
    Drawing d;
    d.dc = FindDC(hdc);
    if (!d.dc) return d;
    d.s = TargetOf(*d.dc);
    if (d.s) d.clip = &ClipOf(*d.dc);
    return d;
}

// Pen width in device pixels; 0 for a null pen.
int PenWidth(DcObj& dc)
{
    const PenObj* p = FindPen(dc.st.pen);
    if (!p || p->style == PS_NULL) return 0;
    if (p->width <= 1) return 1;
    return std::max(1, std::abs(ScaleX(dc, p->width)));
}

COLORREF PenColour(DcObj& dc)
{
    const PenObj* p = FindPen(dc.st.pen);
    return p ? p->color : 0;
}

// A line from (x0, y0) up to, not including, (x1, y1), in surface
// coordinates, with a square pen of width w: out.span(y, x0, x1) for each
// run of pixels. Step i along the major axis puts the minor coordinate at
// floor((2 i minor + major - 1) / (2 major)) from the start, exactly the
// incremental Bresenham walk; only the steps that can reach `view` are made,
// so a line far longer than the surface costs no more than the surface.
template <typename Out>
void TraceLine(Out& out, int x0, int y0, int x1, int y1, int w, const IntRect& view)
{
    const long long dx = std::llabs(static_cast<long long>(x1) - x0), dy = std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    if (major == 0 || view.empty()) return;
    const long long m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const int sm = xMajor ? sx : sy, sn = xMajor ? sy : sx;
    const long long lo = (xMajor ? view.left : view.top) - static_cast<long long>(w);
    const long long hi = (xMajor ? view.right : view.bottom) + static_cast<long long>(w);
    long long first = sm > 0 ? lo - m0 : m0 - hi, last = sm > 0 ? hi - m0 : m0 - lo;
    first = std::max(first, 0ll);
    last = std::min(last, major - 1);
    if (first > last) return;
    std::vector<int> pxs, pys;
    pxs.reserve(static_cast<std::size_t>(last - first + 1));
    pys.reserve(pxs.capacity());
    for (long long i = first; i <= last; ++i) {
        const long long m = m0 + sm * i, n = n0 + sn * ((2 * i * minor + major - 1) / (2 * major));
        pxs.push_back(static_cast<int>(xMajor ? m : n));
        pys.push_back(static_cast<int>(xMajor ? n : m));
    }
    if (w <= 1) {
        for (std::size_t i = 0; i < pxs.size(); ++i) out.span(pys[i], pxs[i], pxs[i] + 1);
        return;
    }
    // The union of the squares is convex: one span per row. Along the line
    // both coordinates are monotonic, so the pixels whose squares cover a
    // row form one index range whose ends hold the row's extremes.
    if (pys.front() > pys.back()) {
        std::reverse(pxs.begin(), pxs.end());
        std::reverse(pys.begin(), pys.end());
    }
    const int half = w / 2;
    const std::size_t n = pys.size();
    std::size_t a = 0, b = 0;
    for (int row = pys.front() - half; row <= pys.back() - half + w - 1; ++row) {
        // Pixels i with row - w + 1 + half <= pys[i] <= row + half.
        while (a < n && pys[a] < row - w + 1 + half) ++a;
        while (b + 1 < n && pys[b + 1] <= row + half) ++b;
        if (a >= n || a > b) continue;
        const int left = std::min(pxs[a], pxs[b]) - half, right = std::max(pxs[a], pxs[b]) - half + w;
        out.span(row, left, right);
    }
}

// Collects traced runs into a region (overlaps merge).
struct RunCollector {
    struct Run {
        int y, x0, x1;
    };
    std::vector<Run> runs;
    void span(int y, int x0, int x1) { runs.push_back(Run{y, x0, x1}); }
    Region region()
    {
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
            return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
        });
        if (runs.empty()) return {};
        const int top = runs.front().y;
        std::vector<std::vector<Span>> rows(static_cast<std::size_t>(runs.back().y - top + 1));
        for (const Run& r : runs) {
            std::vector<Span>& row = rows[static_cast<std::size_t>(r.y - top)];
            if (!row.empty() && row.back().x1 >= r.x0)
                row.back().x1 = std::max(row.back().x1, r.x1);
            else
                row.push_back(Span{r.x0, r.x1});
        }
        return Region::FromRows(top, rows);
    }
};

// Segments of a polyline, each painted on its own (where segments cross,
// pixels are painted once per segment, as of old).
void PenLines(Drawing& d, const POINT* pts, int count)
{
    const int w = PenWidth(*d.dc);
    if (w == 0 || count < 2) return;
    ColourMapper m(*d.dc, *d.s);
    Painter paint(*d.s, *d.clip, d.dc->st.rop2);
    paint.setInk(SolidInk(m, PenColour(*d.dc)));
    for (int i = 0; i + 1 < count; ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[i + 1];
        TraceLine(paint, MapX(*d.dc, a.x), MapY(*d.dc, a.y), MapX(*d.dc, b.x), MapY(*d.dc, b.y), w, d.clip->box());
    }
}

// The pixels of r whose four neighbours are in r too.
Region Interior(const Region& r)
{
    Region e = r;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        Region o = r;
        o.offset(dx, dy);
        e = Region::Combine(e, o, RegionOp::And);
    }
    return e;
}

void FillWithBrush(Drawing& d, const Region& r, HBRUSH brush, int rop)
{
    ColourMapper m(*d.dc, *d.s);
    Ink ink;
    if (!BrushInk(*d.dc, m, brush, ink)) return;
    Painter paint(*d.s, *d.clip, rop);
    paint.setInk(ink);
    paint.region(r);
}

void FillRectWithBrush(Drawing& d, const IntRect& r, HBRUSH brush, int rop)
{
    ColourMapper m(*d.dc, *d.s);
    Ink ink;
    if (!BrushInk(*d.dc, m, brush, ink)) return;
    Painter paint(*d.s, *d.clip, rop);
    paint.setInk(ink);
    paint.rect(r);
}

void FillWithPen(Drawing& d, const Region& r)
{
    ColourMapper m(*d.dc, *d.s);
    Painter paint(*d.s, *d.clip, d.dc->st.rop2);
    paint.setInk(SolidInk(m, PenColour(*d.dc)));
    paint.region(r);
}

// Erode(r, n, 0) keeps the pixels p of r with p + (k, 0) in r for every k in
// -n..n, Erode(r, 0, n) the same across rows. Each shift doubles the offsets
// covered, so a wide frame costs a few combinations.
Region Erode(const Region& r, int dx, int dy)
{
    const int n = dx + dy;
    if (n <= 0) return r;
    const int unitX = dx ? 1 : 0, unitY = dy ? 1 : 0;
    // t holds p with p - j * unit in r for j in 0..covered.
    Region t = r;
    int covered = 0;
    while (covered < 2 * n && !t.empty()) {
        const int step = std::min(covered + 1, 2 * n - covered);
        Region shifted = t;
        shifted.offset(step * unitX, step * unitY);
        t = Region::Combine(t, shifted, RegionOp::And);
        covered += step;
    }
    t.offset(-n * unitX, -n * unitY);
    return t;
}

Region DeviceRegion(const DcObj& dc, const Region& logical)
{
    return logical.mapped([&dc](int x) { return MapX(dc, x); }, [&dc](int y) { return MapY(dc, y); });
}

} // namespace

DWORD MoveTo(HDC hdc, int x, int y)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    const DWORD old = static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->st.curX), static_cast<WORD>(dc->st.curY)));
    dc->st.curX = x;
    dc->st.curY = y;
    return old;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT FAR* old)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = POINT{static_cast<std::int16_t>(dc->st.curX), static_cast<std::int16_t>(dc->st.curY)};
    MoveTo(hdc, x, y);
    return TRUE;
}

DWORD GetCurrentPosition(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    return dc ? static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->st.curX), static_cast<WORD>(dc->st.curY))) : 0;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    Drawing d = Begin(hdc);
    if (!d.dc) return FALSE;
    if (d.s) {
        const POINT pts[2] = {{static_cast<std::int16_t>(d.dc->st.curX), static_cast<std::int16_t>(d.dc->st.curY)},
                              {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}};
        PenLines(d, pts, 2);
    }
    d.dc->st.curX = x;
    d.dc->st.curY = y;
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT FAR* pts, int count)
{
    Drawing d = Begin(hdc);
    if (!d || !pts || count < 2) return d.dc && count >= 0 ? TRUE : FALSE;
    PenLines(d, pts, count);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT FAR* pts, int count)
{
    Drawing d = Begin(hdc);
    if (!d || !pts || count < 2) return FALSE;
    std::vector<IntPoint> dev(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) dev[static_cast<std::size_t>(i)] = IntPoint{MapX(*d.dc, pts[i].x), MapY(*d.dc, pts[i].y)};
    const IntRect view = d.clip->box();
    Region fill = Region::Polygon(dev.data(), count, d.dc->st.polyFillMode == WINDING, view.top, view.bottom);
    // The closed outline as one set of pixels; the brush fills the rest.
    const int w = PenWidth(*d.dc);
    if (w > 0) {
        RunCollector outline;
        for (int i = 0; i < count; ++i) {
            const IntPoint& a = dev[static_cast<std::size_t>(i)];
            const IntPoint& b = dev[static_cast<std::size_t>((i + 1) % count)];
            TraceLine(outline, a.x, a.y, b.x, b.y, w, view);
        }
        const Region pen = outline.region();
        fill = Region::Combine(fill, pen, RegionOp::Diff);
        FillWithBrush(d, fill, d.dc->st.brush, d.dc->st.rop2);
        FillWithPen(d, pen);
        return TRUE;
    }
    FillWithBrush(d, fill, d.dc->st.brush, d.dc->st.rop2);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b)
{
    Drawing d = Begin(hdc);
    if (!d) return d.dc ? TRUE : FALSE;
    IntRect box = MapRect(*d.dc, l, t, r, b);
    const int w = PenWidth(*d.dc);
    if (w == 0) {
        FillRectWithBrush(d, IntRect{box.left, box.top, box.right - 1, box.bottom - 1}, d.dc->st.brush,
                          d.dc->st.rop2);
        return TRUE;
    }
    const IntRect inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
    Region border = Region::FromRect(box);
    if (!inner.empty()) {
        border = Region::Combine(border, Region::FromRect(inner), RegionOp::Diff);
        FillRectWithBrush(d, inner, d.dc->st.brush, d.dc->st.rop2);
    }
    FillWithPen(d, border);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b)
{
    Drawing d = Begin(hdc);
    if (!d) return d.dc ? TRUE : FALSE;
    const IntRect box = MapRect(*d.dc, l, t, r, b);
    const int w = PenWidth(*d.dc);
    // Rows the clip can show, one more each side for the interior test.
    const IntRect view = d.clip->box();
    const int from = view.top - 1, to = view.bottom + 1;
    if (w == 0) {
        FillWithBrush(d, Region::Ellipse(box.left, box.top, box.right - 1, box.bottom - 1, from, to), d.dc->st.brush,
                      d.dc->st.rop2);
        return TRUE;
    }
    const Region outer = Region::Ellipse(box.left, box.top, box.right, box.bottom, from, to);
    const int k = w - 1;
    const Region inner =
        k == 0 ? Interior(outer)
               : Interior(Region::Ellipse(box.left + k, box.top + k, box.right - k, box.bottom - k, from, to));
    FillWithBrush(d, inner, d.dc->st.brush, d.dc->st.rop2);
    FillWithPen(d, Region::Combine(outer, inner, RegionOp::Diff));
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c)
{
    Drawing d = Begin(hdc);
    if (!d) return static_cast<COLORREF>(-1);
    const int px = MapX(*d.dc, x), py = MapY(*d.dc, y);
    if (!d.clip->contains(px, py)) return static_cast<COLORREF>(-1);
    ColourMapper m(*d.dc, *d.s);
    const std::uint32_t v = m.value(c);
    SetPixelValue(*d.s, px, py, v);
    return ColorOfValue(*d.s, v);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Drawing d = Begin(hdc);
    if (!d) return static_cast<COLORREF>(-1);
    const int px = MapX(*d.dc, x), py = MapY(*d.dc, y);
    if (!d.clip->contains(px, py)) return static_cast<COLORREF>(-1);
    return ColorOfValue(*d.s, GetPixelValue(*d.s, px, py));
}

int FillRect(HDC hdc, const RECT FAR* rc, HBRUSH brush)
{
    Drawing d = Begin(hdc);
    if (!d || !rc) return 0;
    FillRectWithBrush(d, MapRect(*d.dc, rc->left, rc->top, rc->right, rc->bottom), brush, R2_COPYPEN);
    return 1;
}

int FrameRect(HDC hdc, const RECT FAR* rc, HBRUSH brush)
{
    Drawing d = Begin(hdc);
    if (!d || !rc) return 0;
    const IntRect box = MapRect(*d.dc, rc->left, rc->top, rc->right, rc->bottom);
    if (box.empty()) return 1;
    const Region frame = Region::Combine(
        Region::FromRect(box), Region::FromRect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1),
        RegionOp::Diff);
    FillWithBrush(d, frame, brush, R2_COPYPEN);
    return 1;
}

void InvertRect(HDC hdc, const RECT FAR* rc)
{
    Drawing d = Begin(hdc);
    if (!d || !rc) return;
    Painter paint(*d.s, *d.clip, R2_NOT);
    paint.rect(MapRect(*d.dc, rc->left, rc->top, rc->right, rc->bottom));
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush)
{
    Drawing d = Begin(hdc);
    RegionObj* r = FindRegion(rgn);
    if (!d || !r || !FindBrush(brush)) return FALSE;
    FillWithBrush(d, DeviceRegion(*d.dc, r->rgn), brush, R2_COPYPEN);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn)
{
    DcObj* dc = FindDC(hdc);
    return dc ? FillRgn(hdc, rgn, dc->st.brush) : FALSE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height)
{
    Drawing d = Begin(hdc);
    RegionObj* r = FindRegion(rgn);
    if (!d || !r || !FindBrush(brush) || width <= 0 || height <= 0) return FALSE;
    const Region dev = DeviceRegion(*d.dc, r->rgn);
    const int w = std::max(1, std::abs(ScaleX(*d.dc, width)));
    const int h = std::max(1, std::abs(ScaleY(*d.dc, height)));
    // The frame: pixels of the region less than w columns or h rows from
    // its outside.
    const Region inner = Region::Combine(Erode(dev, w, 0), Erode(dev, 0, h), RegionOp::And);
    FillWithBrush(d, Region::Combine(dev, inner, RegionOp::Diff), brush, R2_COPYPEN);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn)
{
    Drawing d = Begin(hdc);
    RegionObj* r = FindRegion(rgn);
    if (!d || !r) return FALSE;
    Painter paint(*d.s, *d.clip, R2_NOT);
    paint.region(DeviceRegion(*d.dc, r->rgn));
    return TRUE;
}
