/*
 * Turns rectangle sets into GDI regions and makes screen DCs clipped to them; a DC from ScreenDC
 * is given back through ReleaseScreenDC.
 */
#include "platform/user/screen_dc.h"

namespace ts::user {

// The caller owns the region and must delete it.
HRGN MakeRegion(const RectSet& set)
{
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    for (const Rect& r : set.rects()) {
        HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        CombineRgn(rgn, rgn, piece, RGN_OR);
        DeleteObject(piece);
    }
    return rgn;
}

HDC ScreenDC(int ox, int oy, const RectSet& clip)
{
    HRGN rgn = MakeRegion(clip);
    HDC hdc = gdi::CreateSurfaceDC(&gdi::Screen(), ox, oy, rgn);
    DeleteObject(rgn);
    return hdc;
}

void ReleaseScreenDC(HDC hdc)
{
    if (hdc) gdi::ReleaseSurfaceDC(hdc);
}

} // namespace ts::user
