// The marching selection frame: the selection region framed with one of the
// four 8 x 8 pattern brushes, the next one on every idle cycle.
#include "editor/window/TDibWindow.h"

void TDibWindow::DrawSelection(HDC dc)
{
    if (!hRgn || !HWindow) return;
    HDC use = dc ? dc : GetDC(HWindow);
    if (!use) return;
    int saved = SaveDC(use);
    SetViewportOrg(use, 0, 0);
    POINT c[2] = {{rcImage.left, rcImage.top}, {rcImage.right, rcImage.bottom}};
    MyLPtoDP(c, 2);
    IntersectClipRect(use, c[0].x, c[0].y, c[1].x, c[1].y);
    // The region is in image pixels: map it at the zoom, with the image point
    // under client (0, 0) as the window origin. At enlargements the origin
    // falls inside an image pixel; the viewport origin takes the remainder.
    LONG sx = Scroller ? Scroller->XPos * Scroller->XUnit : 0;
    LONG sy = Scroller ? Scroller->YPos * Scroller->YUnit : 0;
    LONG dx = sx - ptOrigin.x, dy = sy - ptOrigin.y; // screen offset of client (0, 0) from image (0, 0)
    SetMapMode(use, MM_ANISOTROPIC);
    if (iScale >= 1) {
        auto floorDiv = [](LONG a, LONG b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
        LONG wx = floorDiv(dx, iScale), wy = floorDiv(dy, iScale);
        SetWindowExt(use, 1, 1);
        SetViewportExt(use, iScale, iScale);
        SetWindowOrg(use, int(wx), int(wy));
        SetViewportOrg(use, int(wx * iScale - dx), int(wy * iScale - dy));
    } else {
        SetWindowExt(use, -iScale, -iScale);
        SetViewportExt(use, 1, 1);
        SetWindowOrg(use, int(dx * -iScale), int(dy * -iScale));
        SetViewportOrg(use, 0, 0);
    }
    if (!FrameRgn(use, hRgn, hBr[iMarchPhase & 3], 1, 1)) {
        InvertRgn(use, hRgn);
        bMarching = 0;
    }
    iMarchPhase = (iMarchPhase + 1) % 4;
    RestoreDC(use, saved);
    if (!dc) ReleaseDC(HWindow, use);
}

void TDibWindow::UniUni()
{
    if (bMarching && hRgn) DrawSelection(0);
}
