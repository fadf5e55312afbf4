// The selection tools: the rubber rectangle and ellipse (tools 1 and 2),
// the lasso with its Alt polygon (tool 3), and how a new region is combined
// into the selection's region and soft mask (replace, add, subtract) and
// feathered. The wand (tool 4) hands its region to MakeRegion too.
#include <algorithm>
#include <vector>

#include "editor/window/TDibWindow.h"

namespace {

bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

// IntersectRect fails when the two do not overlap, and callers then test the result with
// IsRectEmpty, so it is emptied explicitly.
RECT CutToImage(const RECT& r, const RECT& image)
{
    RECT c;
    if (!IntersectRect(&c, &r, &image)) SetRectEmpty(&c);
    return c;
}

RECT Union(const RECT& a, const RECT& b)
{
    RECT u;
    UnionRect(&u, &a, &b);
    return u;
}

} // namespace

// In replace mode the press removes only the region. The mask and rcMask stay until the release,
// when MakeRegion or DropSelection deals with them.
void TDibWindow::SelectLButtonDown(TMessage&, POINT p)
{
    if (iSelMode == 0) ClearSelection();
    FixChange();
    SetCapture(HWindow);
    if (hDC) FinishSelectionDrag();
    hDC = GetDC(HWindow);
    // With this mode, drawing the same line a second time restores the pixels beneath it, which is
    // how the lasso's rubber segment is erased.
    SavedROP = SetROP2(hDC, R2_NOTXORPEN);
    hPenSaved = static_cast<HPEN>(SelectObject(hDC, hPenLine ? hPenLine : GetStockObject(BLACK_PEN)));
    StartSelection(p);
}

void TDibWindow::StartSelection(POINT p)
{
    // An empty rcDrag tells the release that nothing was dragged, and spares the first SelectArea
    // a repaint.
    SetRectEmpty(&rcDrag);
    Info.ptStart = Info.ptEnd = p;
    FitPoint(&rcImage, &Info.ptStart);
    Info.bTracking = 1;
    if (Info.iTool == TOOL_LASSO) {
        // The program makes the point array; a host without one gets it here.
        if (!Points) Points = new TPointArray(50, 0, 50);
        Points->flush();
        Points->add(Info.ptStart);
        POINT c = Info.ptStart;
        MyLPtoDP(&c, 1);
        // Sets the pen position from which the first LineTo in LassoMouseMove continues.
        if (hDC) MoveTo(hDC, c.x, c.y);
    } else {
        hCurSaved = SetCursor(LoadCursor(0, IDC_SIZE));
    }
}

// The old frame has to go before CheckScroll runs and rcDrag is overwritten, as both the erasing
// and the drawing take their place from rcDrag.
void TDibWindow::SelectArea(POINT p)
{
    FitPoint(&rcImage, &p);
    // Repainting the last shape's rectangle from the display copy removes it.
    if (!IsRectEmpty(&rcDrag)) UpdateSelection(&rcDrag);
    RECT client;
    ClientInImage(&client);
    CheckScroll(&client, Scroller, &p);
    MakeRectfromPoint(&rcDrag, Info.ptStart, p);
    if (hDC) InvertFrame(hDC, &rcDrag);
}

// The ellipse with the centre option spans the press point's mirror image;
// every other shape spans the two points.
void TDibWindow::MakeRectfromPoint(RECT* r, POINT a, POINT b)
{
    if (Info.iTool == TOOL_ELLIPSESEL && (uiEllipticSelFlag & SEL_CENTRED)) {
        // A press at (10, 10) dragged to (14, 13) mirrors to (6, 7), giving the box (6, 7)-(14,
        // 13). Near an edge the mirror can leave the picture: 3 dragged to 10 gives -4.
        // InvertFrame therefore clips the ellipse and MakeRegion cuts the box.
        int mx = 2 * a.x - b.x, my = 2 * a.y - b.y;
        SetRect(r, std::min<int>(b.x, mx), std::min<int>(b.y, my), std::max<int>(b.x, mx), std::max<int>(b.y, my));
        return;
    }
    SetRect(r, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The line tools take their ends from Info.ptStart and Info.ptEnd and do not read r; the two
// selection shapes use r alone.
void TDibWindow::InvertFrame(HDC dc, RECT* r)
{
    int tool = Info.iTool;
    if (tool == TOOL_GRADIENT || tool == TOOL_LINE || tool == TOOL_ROTATE) {
        POINT c[2] = {Info.ptStart, Info.ptEnd};
        MyLPtoDP(c, 2);
        MoveTo(dc, c[0].x, c[0].y);
        LineTo(dc, c[1].x, c[1].y);
        return;
    }
    if ((tool != TOOL_RECTSEL && tool != TOOL_ELLIPSESEL) || !r || IsRectEmpty(r)) return;
    POINT c[2] = {{r->left, r->top}, {r->right, r->bottom}};
    MyLPtoDP(c, 2);
    // Right and bottom are exclusive, so a device edge at 100 puts the line at 99.
    int l = c[0].x, t = c[0].y, rr = c[1].x - 1, b = c[1].y - 1;
    if (tool == TOOL_RECTSEL) {
        MoveTo(dc, l, t);
        LineTo(dc, rr, t);
        LineTo(dc, rr, b);
        LineTo(dc, l, b);
        LineTo(dc, l, t);
        return;
    }
    POINT img[2] = {{rcImage.left, rcImage.top}, {rcImage.right, rcImage.bottom}};
    MyLPtoDP(img, 2);
    // hDC lives for the whole drag, so the clip must be undone after each frame.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, img[0].x, img[0].y, img[1].x, img[1].y);
    HGDIOBJ brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Ellipse(dc, l, t, rr, b);
    SelectObject(dc, brush);
    RestoreDC(dc, saved);
}

void TDibWindow::FinishSelectionDrag()
{
    if (hDC) {
        SelectObject(hDC, hPenSaved);
        SetROP2(hDC, SavedROP);
        ReleaseDC(HWindow, hDC);
        // A zero hDC marks that no drag is open; LassoMouseMove and the next press test it.
        hDC = 0;
    }
    if (GetCapture() == HWindow) ReleaseCapture();
    if (hCurSaved) SetCursor(hCurSaved);
    hCurSaved = 0;
}

void TDibWindow::SelectLButtonUP(POINT)
{
    if (!Info.bTracking) return;
    HCURSOR wait = SetCursor(LoadCursor(0, IDC_WAIT));
    Info.bTracking = 0;
    // A drag with no width or no height counts as empty too. In replace mode it drops the
    // selection; adding or subtracting leaves the selection as it was.
    if (!IsRectEmpty(&rcDrag)) {
        HRGN r = Info.iTool == TOOL_ELLIPSESEL ? CreateEllipticRgnIndirect(&rcDrag) : CreateRectRgnIndirect(&rcDrag);
        // MakeRegion takes over the handle, so it must not be deleted or used here afterwards.
        if (r) MakeRegion(r);
        UpdateSelection(&rcDrag);
    } else if (iSelMode == 0) {
        DropSelection();
    }
    SetCursor(wait);
    FinishSelectionDrag();
}

// --- the lasso ---

void TDibWindow::LassoMouseMove(TMessage&, POINT p)
{
    if (!PtInRect(&rcImage, p) || !hDC) return;
    POINT c[2] = {Info.ptStart, Info.ptEnd};
    if (!bLButton && AltHeld()) {
        // The rubber segment from the last corner: the old one is drawn again to erase it.
        MyLPtoDP(c, 2);
        MoveTo(hDC, c[0].x, c[0].y);
        LineTo(hDC, c[1].x, c[1].y);
        Info.ptEnd = p;
        MoveTo(hDC, c[0].x, c[0].y);
    } else {
        Points->add(p);
        // With both ends equal, the next rubber segment starts by erasing a line of no length,
        // which draws nothing.
        Info.ptStart = Info.ptEnd = p;
    }
    POINT d = p;
    MyLPtoDP(&d, 1);
    LineTo(hDC, d.x, d.y);
}

void TDibWindow::LassoAddCorner(TMessage& msg, POINT p) { LassoMouseMove(msg, p); }

void TDibWindow::LassoLButtonUP(TMessage&, POINT)
{
    if (!Info.bTracking) return;
    HCURSOR wait = SetCursor(LoadCursor(0, IDC_WAIT));
    Info.bTracking = 0;
    std::vector<POINT> pts;
    if (Points) Points->forEach([&](const POINT& q) { pts.push_back(q); });
    // The outline's drawing goes with it, the rubber segment too.
    RECT drawn{Info.ptEnd.x, Info.ptEnd.y, short(Info.ptEnd.x + 1), short(Info.ptEnd.y + 1)};
    // Info.ptEnd seeds the box because the end of a rubber segment is not among the points.
    for (const POINT& q : pts) {
        RECT one{q.x, q.y, short(q.x + 1), short(q.y + 1)};
        UnionRect(&drawn, &drawn, &one);
    }
    if (pts.size() < 3) {
        if (iSelMode == 0) DropSelection();
    } else if (HRGN r = CreatePolygonRgn(pts.data(), int(pts.size()), WINDING)) {
        MakeRegion(r);
    }
    InflateRect(&drawn, 1, 1);
    UpdateSelection(&drawn);
    SetCursor(wait);
    FinishSelectionDrag();
}

// --- combining a region into the selection ---

void TDibWindow::MakeRegion(HRGN region)
{
    // From here the region is owned: each path below either deletes it or keeps it as hRgn.
    if (!region) return;
    RECT box;
    GetRgnBox(region, &box);
    RECT b = CutToImage(box, rcImage);
    int mode = iSelMode;
    if (!hRgn && mode == 2) {
        DeleteObject(region);
        return;
    }
    // Adding to no selection is the same as replacing.
    if (!hRgn) mode = 0;
    if (mode == 1) {
        FillMaskRegion(region, b, 255);
        CombineRgn(hRgn, hRgn, region, RGN_OR);
        DeleteObject(region);
        rcMask = IsRectEmpty(&rcMask) ? b : Union(rcMask, b);
        // Taken before rcRgn changes, so the old area is repainted as well.
        RECT repaint = Union(rcRgn, b);
        GetRgnBox(hRgn, &rcRgn);
        rcRgn = CutToImage(rcRgn, rcImage);
        UpdateSelection(&repaint);
    } else if (mode == 2) {
        RECT old;
        GetRgnBox(hRgn, &old);
        RECT repaint = Union(old, b);
        FillMaskRegion(region, b, 0);
        CombineRgn(hRgn, hRgn, region, RGN_DIFF);
        DeleteObject(region);
        GetRgnBox(hRgn, &rcRgn);
        rcRgn = CutToImage(rcRgn, rcImage);
        // Subtracting can shrink the mask's box by an unknown amount, so the mask is scanned
        // again; adding only needs the union.
        MyGetRgnBox(&rcMask);
        UpdateSelection(&repaint);
    } else {
        if (hRgn) DeleteObject(hRgn);
        hRgn = region;
        rcRgn = b;
        // The fill writes only inside the new region, so older mask values elsewhere must be gone
        // first. This relies on rcMask still describing the old mask.
        if (!IsRectEmpty(&rcMask)) ResetMask();
        FillMaskRegion(hRgn, rcRgn, 255);
        rcMask = rcRgn;
        UpdateSelection(&rcRgn);
    }
    // A region that covers no pixel is no selection.
    RECT now{};
    // Reached when a subtraction removes everything, or when the shape lies wholly outside the
    // picture.
    if (hRgn && (GetRgnBox(hRgn, &now) == NULLREGION || IsRectEmpty(&rcRgn))) {
        DeleteObject(hRgn);
        hRgn = 0;
        SetRectEmpty(&rcRgn);
    }
    FeatherNewSelection();
}

// Only the mask is softened; hRgn keeps its hard outline. Regions from other tools, such as the
// wand, return unfeathered.
void TDibWindow::FeatherNewSelection()
{
    UINT flag = 0, width = 0;
    switch (Info.iTool) {
    case TOOL_RECTSEL: flag = uiRectSelFlag, width = uiBlurWidth; break;
    case TOOL_ELLIPSESEL: flag = uiEllipticSelFlag, width = uiEllipticBlurWidth; break;
    case TOOL_LASSO: flag = uiLassoSelFlag, width = uiLassoBlurWidth; break;
    default: return;
    }
    if (!(flag & SEL_FEATHER) || IsRectEmpty(&rcMask)) return;
    // A width of 0 becomes 1 and 9 becomes 5.
    width = std::clamp<UINT>(width, 1, 5);
    // The mask's box grows by the soft fringe (within the picture).
    MaskDib->DibBlur(width, &rcMask);
}

// Leaves rcMask set on purpose for MakeRegion, whose replace path resets the mask only when that
// box is not empty.
void TDibWindow::ClearSelection()
{
    if (!hRgn) return;
    DeleteObject(hRgn);
    hRgn = 0;
    UpdateSelection(&rcRgn);
}

void TDibWindow::DropSelection()
{
    if (hRgn) {
        DeleteObject(hRgn);
        hRgn = 0;
    }
    if (!IsRectEmpty(&rcMask)) ResetMask();
    // Copied because the repaint comes after rcRgn is emptied.
    RECT old = rcRgn;
    SetRectEmpty(&rcMask);
    SetRectEmpty(&rcRgn);
    UpdateSelection(&old);
}
