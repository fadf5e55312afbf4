// Map modes, window and viewport origins and extents, and point mapping.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/objects.h"
#include "platform/gdi/surface_dc.h"

using namespace ts::gdi;

namespace {

// Callers may set extents in these two modes alone; in the others the extents follow from the mode
// itself.
bool Scalable(const DcObj& dc) { return dc.st.mapMode == MM_ANISOTROPIC || dc.st.mapMode == MM_ISOTROPIC; }

// The extents hold a ratio: one inch is unitsPerInch logical units and d pixels. In MM_LOMETRIC at
// 96 dpi, 254 units span 96 pixels. The negative y viewport extent makes logical y grow upward
// while device y grows downward.
void SetMetricExtents(DcObj& dc, int unitsPerInch)
{
    // A DC that owns a page is measured at the printer's resolution, any other at 96 dpi.
    const int d = dc.page ? GetPrinterSettings().dpi : 96;
    dc.st.winExtX = dc.st.winExtY = unitsPerInch;
    dc.st.vpExtX = d;
    dc.st.vpExtY = -d;
}

// In MM_ISOTROPIC a logical unit is as wide as it is high: the axis whose
// viewport scale is larger is shrunk to the other's scale, its sign kept.
// Screen and printer pixels are square, so the scales compare directly.
void FixIsotropic(DcObj& dc)
{
    DcState& s = dc.st;
    if (s.mapMode != MM_ISOTROPIC) return;
    // Cross-multiplying compares vpExtX / winExtX with vpExtY / winExtY without division, in 64
    // bits so that the products fit. With a 100 x 100 window and a 200 x 50 viewport, ax is 20000
    // and ay 5000, so vpExtX shrinks to 50.
    const long long ax = std::llabs(s.vpExtX) * std::llabs(s.winExtY); // x scale, times both window extents
    const long long ay = std::llabs(s.vpExtY) * std::llabs(s.winExtX);
    auto fit = [](int& ext, long long num, long long den) {
        // Rounds to the nearest integer, so 5 / 2 gives (10 + 2) / 4 = 3. The floor of 1 keeps an
        // extent from becoming zero, which would also lose its sign.
        const long long mag = std::max(1LL, (2 * num + den) / (2 * den));
        ext = static_cast<int>(ext < 0 ? -mag : mag);
    };
    if (ax > ay)
        fit(s.vpExtX, std::llabs(s.vpExtY) * std::llabs(s.winExtX), std::llabs(s.winExtY));
    else if (ay > ax)
        fit(s.vpExtY, std::llabs(s.vpExtX) * std::llabs(s.winExtY), std::llabs(s.winExtX));
}

} // namespace

// Returns the previous mode, or 0 for an unknown DC or a mode out of range. The origins are left
// as they are.
int SetMapMode(HDC hdc, int mode)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const int old = dc->st.mapMode;
    dc->st.mapMode = mode;
    switch (mode) {
    case MM_TEXT:
        dc->st.winExtX = dc->st.winExtY = dc->st.vpExtX = dc->st.vpExtY = 1;
        break;
    case MM_LOMETRIC: SetMetricExtents(*dc, 254); break;
    case MM_HIMETRIC: SetMetricExtents(*dc, 2540); break;
    case MM_LOENGLISH: SetMetricExtents(*dc, 100); break;
    case MM_HIENGLISH: SetMetricExtents(*dc, 1000); break;
    case MM_TWIPS: SetMetricExtents(*dc, 1440); break;
    default: break;  // the scalable modes keep the current extents
    }
    // Matters when MM_ISOTROPIC is entered: the extents kept from the previous mode may have
    // unequal scales.
    FixIsotropic(*dc);
    return old;
}

int GetMapMode(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    return dc ? dc->st.mapMode : 0;
}

// The old origin comes back as two 16-bit halves. An origin of (0, 0) packs to 0 as well, the same
// value as for an unknown DC; SetWindowOrgEx tells the two apart.
DWORD SetWindowOrg(HDC hdc, int x, int y)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    const DWORD old = PackPoint(dc->st.winOrgX, dc->st.winOrgY);
    dc->st.winOrgX = x;
    dc->st.winOrgY = y;
    return old;
}

DWORD SetViewportOrg(HDC hdc, int x, int y)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    const DWORD old = PackPoint(dc->st.vpOrgX, dc->st.vpOrgY);
    dc->st.vpOrgX = x;
    dc->st.vpOrgY = y;
    return old;
}

// In a mode with fixed extents the request is ignored, yet the current extents are still returned.
// Zero is refused because FixIsotropic divides by the window extents.
DWORD SetWindowExt(HDC hdc, int x, int y)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    const DWORD old = PackPoint(dc->st.winExtX, dc->st.winExtY);
    if (Scalable(*dc) && x != 0 && y != 0) {
        dc->st.winExtX = x;
        dc->st.winExtY = y;
        // FixIsotropic only shrinks the viewport and works on the stored values, so a viewport cut
        // here is not grown back by a later window extent. In MM_ISOTROPIC, set the window extents
        // before the viewport extents.
        FixIsotropic(*dc);
    }
    return old;
}

DWORD SetViewportExt(HDC hdc, int x, int y)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    const DWORD old = PackPoint(dc->st.vpExtX, dc->st.vpExtY);
    if (Scalable(*dc) && x != 0 && y != 0) {
        dc->st.vpExtX = x;
        dc->st.vpExtY = y;
        // The stored viewport may now be smaller than the one asked for on one axis.
        FixIsotropic(*dc);
    }
    return old;
}

DWORD GetWindowOrg(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    return dc ? PackPoint(dc->st.winOrgX, dc->st.winOrgY) : 0;
}
DWORD GetWindowExt(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    return dc ? PackPoint(dc->st.winExtX, dc->st.winExtY) : 0;
}
DWORD GetViewportOrg(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    return dc ? PackPoint(dc->st.vpOrgX, dc->st.vpOrgY) : 0;
}
DWORD GetViewportExt(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    return dc ? PackPoint(dc->st.vpExtX, dc->st.vpExtY) : 0;
}

// Goes through SetWindowOrg, so the result is the origin before the move.
DWORD OffsetWindowOrg(HDC hdc, int dx, int dy)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    return SetWindowOrg(hdc, dc->st.winOrgX + dx, dc->st.winOrgY + dy);
}

DWORD OffsetViewportOrg(HDC hdc, int dx, int dy)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    return SetViewportOrg(hdc, dc->st.vpOrgX + dx, dc->st.vpOrgY + dy);
}

namespace {

// The casts restore the sign that packing drops: -5 is packed as 0xFFFB and comes back as -5.
POINT Unpack(DWORD v) { return POINT{static_cast<std::int16_t>(LOWORD(v)), static_cast<std::int16_t>(HIWORD(v))}; }

} // namespace

// The handle is checked here because a 0 from SetWindowOrg does not prove failure.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT FAR* old)
{
    if (!FindDC(hdc)) return FALSE;
    const DWORD v = SetWindowOrg(hdc, x, y);
    if (old) *old = Unpack(v);
    return TRUE;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT FAR* old)
{
    if (!FindDC(hdc)) return FALSE;
    const DWORD v = SetViewportOrg(hdc, x, y);
    if (old) *old = Unpack(v);
    return TRUE;
}
// Returns TRUE even when the mode or a zero argument leaves the extents unchanged.
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE FAR* old)
{
    if (!FindDC(hdc)) return FALSE;
    const POINT p = Unpack(SetWindowExt(hdc, x, y));
    if (old) *old = SIZE{p.x, p.y};
    return TRUE;
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE FAR* old)
{
    if (!FindDC(hdc)) return FALSE;
    const POINT p = Unpack(SetViewportExt(hdc, x, y));
    if (old) *old = SIZE{p.x, p.y};
    return TRUE;
}

// MapX and MapY give surface coordinates, so the DC's origin is taken off to get device
// coordinates. Null points are accepted when count is zero or less, as nothing is then read.
BOOL LPtoDP(HDC hdc, POINT FAR* pts, int count)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || (!pts && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        pts[i].x = static_cast<std::int16_t>(MapX(*dc, pts[i].x) - dc->originX);
        pts[i].y = static_cast<std::int16_t>(MapY(*dc, pts[i].y) - dc->originY);
    }
    return TRUE;
}

// The inverse of LPtoDP: the origin is added before unmapping, because UnmapX and UnmapY start
// from surface coordinates.
BOOL DPtoLP(HDC hdc, POINT FAR* pts, int count)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || (!pts && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        pts[i].x = static_cast<std::int16_t>(UnmapX(*dc, pts[i].x + dc->originX));
        pts[i].y = static_cast<std::int16_t>(UnmapY(*dc, pts[i].y + dc->originY));
    }
    return TRUE;
}
