// The per-message dispatch to the current tool (Info.iTool), the hand, zoom
// and colour-picker tools, the direction constraint, the rubber-band line
// and the cursor-colour reports to the program.
//
// A drag runs from a press to the matching release in the same window:
// bLButton marks the press, Info.bTracking the running drag or stroke. A
// drag left running (the window deactivated, the capture taken away) ends
// through the tool's own release, so a stroke is always counted and its
// drawing objects and capture given back.
#include <algorithm>
#include <cstdlib>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/window/TDibWindow.h"
#include "platform/owl/application.h"

namespace {

// Holds as long as the transform tools keep consecutive numbers from TOOL_SCALE to TOOL_DISTORT.
bool IsTransformTool(int tool) { return tool >= TOOL_SCALE && tool <= TOOL_DISTORT; }
int Sign(int v) { return (v > 0) - (v < 0); }
// GetKeyState sets the high bit of its short while the key is down, which makes the value
// negative.
bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

// The tool's number doubles as the resource number of its cursor; a tool without a cursor resource
// gets the system arrow.
HCURSOR ToolCursor(int tool)
{
    TApplication* app = CurrentApplication();
    HCURSOR c = LoadCursor(app ? app->hInstance : 0, MAKEINTRESOURCE(tool));
    return c ? c : LoadCursor(0, IDC_ARROW);
}

} // namespace

POINT TDibWindow::ImagePoint(const TMessage& msg)
{
    // Captured points left of or above the window are negative.
    POINT p{std::int16_t(msg.LP.Lo), std::int16_t(msg.LP.Hi)};
    MyDPtoLP(&p, 1);
    return p;
}

// A pixel of four bytes is taken as inks, one per byte from the low byte up, and its RGB is
// computed; otherwise the value is taken as RGB and the inks are computed. The caller gets both
// forms either way.
void TDibWindow::ColoursOfPixel(DWORD v, DWORD& rgb, DWORD& cmyk) const
{
    if (wBytesPerPixel == 4) {
        cmyk = v;
        rgb = KvtCmykToRgb(BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24));
    } else {
        BYTE inks[4];
        rgb = v;
        cmyk = KvtRgbToCmyk(inks, GetRValue(v), GetGValue(v), GetBValue(v));
    }
}

// A point outside the picture changes nothing. The raw pixel value is kept for painting and both
// colour forms for display; the frame is told by a posted message, so it reads them after this
// handler has stored them.
void TDibWindow::PickColour(POINT p, bool background)
{
    if (!PtInRect(&rcImage, p)) return;
    DWORD v = Dib->GetPixel(p);
    if (background) {
        dwBackColor = v;
        ColoursOfPixel(v, Info.crBack, Info.cmykBack);
    } else {
        dwForeColor = v;
        ColoursOfPixel(v, Info.crFore, Info.cmykFore);
    }
    if (HWND frame = FrameWindow()) PostMessage(frame, WM_COMMAND, CM_COLORCHANGED, 0);
}

// Type -1 holds the line to the axis with the larger movement. From (10,10), the point (13,40)
// becomes (10,40); a tie goes to the horizontal, so (20,20) becomes (20,10). Another type returns
// the point as it is.
POINT TDibWindow::FixDragDirction(int type, POINT start, POINT p)
{
    if (type != -1) return p;
    if (std::abs(start.x - p.x) < std::abs(start.y - p.y)) return POINT{start.x, p.y};
    return POINT{p.x, start.y};
}

// --- the rubber line of the line, gradient and rotation tools ---

namespace {
// Under the R2_NOTXORPEN mode set at the press, drawing the same line twice restores the screen,
// so one call both shows and erases it. The caller must have the pen and mode selected in dc.
void XorLine(TDibWindow& w, HDC dc, POINT a, POINT b)
{
    POINT c[2] = {a, b};
    w.MyLPtoDP(c, 2);
    MoveTo(dc, c[0].x, c[0].y);
    LineTo(dc, c[1].x, c[1].y);
}
} // namespace

// Starts the drag for the line, gradient and rotation tools. The DC stays open in hDC until
// EndRubberLine, so a press while one is held is refused; a second would overwrite the saved pen
// and mode. Start and end begin equal, which draws nothing, so the first erase in DragLine has
// nothing to leave behind.
void TDibWindow::LineLButtonDown(TMessage& msg, POINT p)
{
    if (!PtInRect(&rcImage, p) || hDC) return;
    FixChange();
    hDC = GetDC(HWindow);
    SavedROP = SetROP2(hDC, R2_NOTXORPEN);
    hPenSaved = static_cast<HPEN>(SelectObject(hDC, hPenLine ? hPenLine : GetStockObject(BLACK_PEN)));
    // Shift is read once, at the press, and the constraint then holds for the whole drag.
    iDragDir = (msg.WParam & MK_SHIFT) ? -1 : 0;
    Info.ptStart = Info.ptEnd = p;
    rcDrag = RECT{p.x, p.y, p.x, p.y};
    Info.bTracking = 1;
    SetCapture(HWindow);
}

void TDibWindow::DragLine(POINT p)
{
    if (!hDC) return;
    p = FixDragDirction(iDragDir, Info.ptStart, p);
    FitPoint(&rcImage, &p);
    // The old line must be erased before CheckScroll can move the view: its ends are kept in image
    // pixels, and after a scroll they would map to another place on the screen.
    XorLine(*this, hDC, Info.ptStart, Info.ptEnd);
    RECT client;
    ClientInImage(&client);
    CheckScroll(&client, Scroller, &p);
    Info.ptEnd = p;
    // Cut to the picture; a horizontal or vertical line keeps its flat rectangle.
    MakeRectfromPoint(&rcDrag, Info.ptStart, p);
    rcDrag.left = std::max(rcDrag.left, rcImage.left), rcDrag.top = std::max(rcDrag.top, rcImage.top);
    rcDrag.right = std::min(rcDrag.right, rcImage.right), rcDrag.bottom = std::min(rcDrag.bottom, rcImage.bottom);
    XorLine(*this, hDC, Info.ptStart, Info.ptEnd);
}

// Erases the line by drawing it once more, so ptStart and ptEnd must still be those last drawn;
// callers change them afterwards. The pen and mode go back before the DC is released. Without an
// open DC it just ends the tracking and the capture.
void TDibWindow::EndRubberLine()
{
    if (hDC) {
        XorLine(*this, hDC, Info.ptStart, Info.ptEnd);
        SelectObject(hDC, hPenSaved);
        SetROP2(hDC, SavedROP);
        ReleaseDC(HWindow, hDC);
        hDC = 0;
    }
    Info.bTracking = 0;
    if (GetCapture() == HWindow) ReleaseCapture();
}

// --- the messages ---

void TDibWindow::WMLButtonDown(TMessage& msg)
{
    // A left press with the right button down starts nothing, and clearing the flag makes
    // WMLButtonUp ignore its release too.
    if (msg.WParam & MK_RBUTTON) {
        bLButton = 0;
        return;
    }
    POINT p = ImagePoint(msg);
    int tool = Info.iTool;
    // The frame stands still from the press on; ReleaseTool sets it marching again.
    bMarching = 0;
    // During a lasso polygon a press adds a corner, so the start point of the outline must survive
    // it.
    if (tool != TOOL_LASSO) Info.ptStart = p;
    bLButton = 1;
    switch (tool) {
    case TOOL_LASSO:
        if (Info.bTracking) {
            LassoAddCorner(msg, p);
            return;
        }
        Info.ptStart = p;
        [[fallthrough]];
    case TOOL_RECTSEL:
    case TOOL_ELLIPSESEL:
        // Shift selects mode 1 and Ctrl mode 2, with Shift winning when both are down. They count
        // when a selection exists; without a key, a press inside that selection moves it instead
        // of starting a new one.
        iSelMode = 0;
        if (hRgn) {
            if (msg.WParam & MK_SHIFT)
                iSelMode = 1;
            else if (msg.WParam & MK_CONTROL)
                iSelMode = 2;
            else if (PtInRegion(hRgn, p.x, p.y)) {
                MoveLButtonDown(msg, p);
                return;
            }
        }
        SelectLButtonDown(msg, p);
        break;
    case TOOL_WAND: WandLButtonDown(msg, p); break;
    case TOOL_HAND:
        // When the picture is set in from both the left and the top edge there is no drag; an
        // origin of zero on one axis is enough to allow it.
        if (ptOrigin.x && ptOrigin.y) {
            Info.bTracking = 0;
        } else {
            Info.ptStart = p;
            Info.bTracking = 1;
            SetCapture(HWindow);
        }
        break;
    case TOOL_ZOOM:
        MySetScale(999);
        InvalidateRect(HWindow, nullptr, FALSE);
        // The point was converted to image pixels before the scale changed, so it still names the
        // same spot of the picture.
        if (!(ptOrigin.x && ptOrigin.y)) SetMagnifyPos(p);
        break;
    case TOOL_BUCKET: BucketLButtonDown(msg, p); break;
    case TOOL_GRADIENT:
    case TOOL_LINE:
    case TOOL_ROTATE: LineLButtonDown(msg, p); break;
    case TOOL_PENCIL: PencilLButtonDown(msg, p); break;
    case TOOL_ERASER: EraseLButtonDown(msg, p); break;
    case TOOL_PICKER: PickColour(p, false); break;
    case TOOL_BRUSH: BrushLButtonDown(msg, p); break;
    case TOOL_AIRBRUSH: AirBrushLButtonDown(msg, p); break;
    case TOOL_CLONE: CloneLButtonDown(msg, p); break;
    case TOOL_SMUDGE: SmudgeLButtonDown(msg, p); break;
    case TOOL_BLUR: BlurLButtonDown(msg, p); break;
    case TOOL_TEXT: TextLButtonDown(msg, p); break;
    case TOOL_PASTE: PasteLButtonDown(msg, p); break;
    default:
        if (IsTransformTool(tool)) SkewLButtonDown(msg, p);
        break;
    }
}

void TDibWindow::WandLButtonDown(TMessage& msg, POINT p)
{
    FixChange();
    if (!PtInRect(&rcImage, p)) return;
    HDC dc = GetDC(HWindow);
    int rop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ pen = SelectObject(dc, hPenLine ? hPenLine : GetStockObject(BLACK_PEN));
    iSelMode = 0;
    HRGN region = GrowRegion(p);
    // As with the other selection tools, the keys count when there is a selection to combine with;
    // otherwise the mode stays 0.
    if (hRgn) {
        if (msg.WParam & MK_SHIFT)
            iSelMode = 1;
        else if (msg.WParam & MK_CONTROL)
            iSelMode = 2;
    }
    if (region) MakeRegion(region);
    SelectObject(dc, pen);
    SetROP2(dc, rop);
    ReleaseDC(HWindow, dc);
}

// The pixels around p within the colour tolerance, over the whole picture.
HRGN TDibWindow::GrowRegion(POINT p)
{
    HRGN region = 0;
    if (!KvtGrowRegion(HWindow, Dib->hDib, 0, p, wMagic, rcImage, &region)) return 0;
    return region;
}

// KVTUTL's dialog of the colour tolerance, bound for the one call.
void TDibWindow::ToleranceDialog()
{
    HINSTANCE lib = LoadLibrary("KVTUTL.DLL");
    // A 16-bit LoadLibrary reports failure by a value below 32, not by zero alone.
    if (lib < 32) return;
    // The dialog gets the address of wMagic, the tolerance that both the wand and the bucket pass
    // to KvtGrowRegion, so a change counts for the next press of either tool.
    if (auto dialog = ts::ProcAs<BOOL (*)(HWND, WORD FAR*)>(GetProcAddress(lib, MAKEINTRESOURCE(35))))
        dialog(HWindow, &wMagic);
    FreeLibrary(lib);
}

// The common end of a drag: WMLButtonUp passes ending as false, EndDrag as true. The tracking flag
// is read once before the tool runs, since the tool's own release may clear it. For the selection
// tools a running outline comes before a move.
void TDibWindow::ReleaseTool(TMessage& msg, POINT p, bool ending)
{
    int tool = Info.iTool;
    bool tracking = Info.bTracking != 0;
    switch (tool) {
    case TOOL_RECTSEL:
    case TOOL_ELLIPSESEL:
        if (tracking)
            SelectLButtonUP(p);
        else if (bMove)
            MoveLButtonUP(p);
        break;
    case TOOL_LASSO:
        if (tracking) {
            // With Alt held the button's release leaves the polygon open for more corners, and
            // WMSysKeyUp closes it later. A drag that is being ended closes it whatever the key.
            if (ending || !AltHeld()) LassoLButtonUP(msg, p);
        } else if (bMove) {
            MoveLButtonUP(p);
        }
        break;
    case TOOL_HAND:
        if (tracking) {
            Info.bTracking = 0;
            ReleaseCapture();
        }
        break;
    case TOOL_GRADIENT:
        if (tracking) GradLButtonUP(msg, p);
        break;
    case TOOL_LINE:
        if (tracking) LineLButtonUP(msg, p);
        break;
    case TOOL_ROTATE:
        if (tracking) RotLButtonUP(p);
        break;
    case TOOL_PENCIL:
        if (tracking) PencilLButtonUP(msg, p);
        break;
    case TOOL_ERASER:
        if (tracking) EraseLButtonUP(msg, p);
        break;
    case TOOL_BRUSH:
        if (tracking) BrushLButtonUP(msg, p);
        break;
    case TOOL_AIRBRUSH:
        if (tracking) AirBrushLButtonUP(msg, p);
        break;
    // The clone tool gets its release even when no stroke is running, unlike the other painting
    // tools.
    case TOOL_CLONE: CloneLButtonUP(msg, p); break;
    case TOOL_SMUDGE:
        if (tracking) SmudgeLButtonUP(msg, p);
        break;
    case TOOL_BLUR:
        if (tracking) BlurLButtonUP(msg, p);
        break;
    default:
        if (tracking && IsTransformTool(tool)) SkewLButtonUP(msg, p);
        break;
    }
    bMarching = 1;
}

void TDibWindow::WMLButtonUp(TMessage& msg)
{
    // A release whose press did not count in this window is not passed to the tool.
    if (!bLButton) return;
    bLButton = 0;
    ReleaseTool(msg, ImagePoint(msg), false);
}

// Returns at once when nothing is running. Otherwise it makes up a button release at the last
// cursor position, converted back to window coordinates so that the message and the image point
// agree, and then clears what may remain: the rubber line, the tracking flag and the capture.
void TDibWindow::EndDrag()
{
    if (!bLButton && !Info.bTracking && !bMove) return;
    POINT c = Info.ptCursor;
    MyLPtoDP(&c, 1);
    TMessage msg(HWindow, WM_LBUTTONUP, 0, MAKELONG(WORD(c.x), WORD(c.y)));
    bLButton = 0;
    ReleaseTool(msg, Info.ptCursor, true);
    // Whatever the tool left behind goes with the drag.
    if (hDC) EndRubberLine();
    Info.bTracking = 0;
    if (GetCapture() == HWindow) ReleaseCapture();
}

void TDibWindow::WMCancelMode(TMessage& msg)
{
    // The drag ends first, while its capture and DC can still be given back by the tool.
    EndDrag();
    DefWndProc(msg);
}

void TDibWindow::WMMouseMove(TMessage& msg)
{
    POINT p = ImagePoint(msg);
    int tool = Info.iTool;
    bool tracking = Info.bTracking != 0;
    if (tool >= TOOL_RECTSEL && tool <= TOOL_LASSO && !bMove) {
        bool plain = !(msg.WParam & (MK_SHIFT | MK_CONTROL));
        SetCursor(PtInRect(&rcMask, p) && plain ? LoadCursor(0, IDC_SIZE) : ToolCursor(tool));
    }
    switch (tool) {
    case TOOL_LASSO:
        if (tracking)
            LassoMouseMove(msg, p);
        else if (bMove)
            MoveMouseMove(p);
        break;
    case TOOL_HAND:
        if (tracking && Scroller) {
            // Only the direction counts: a pointer 5 pixels right of the start gives dx = 1 and
            // scrolls one unit left, as one 50 pixels away does. The start point stays fixed in
            // the image, so scrolling stops once that point is under the pointer again.
            int dx = Sign(p.x - Info.ptStart.x), dy = Sign(p.y - Info.ptStart.y);
            if (dx || dy) Scroller->ScrollTo(Scroller->XPos - dx, Scroller->YPos - dy);
        }
        break;
    case TOOL_GRADIENT:
    case TOOL_LINE:
    case TOOL_ROTATE:
        if (tracking) DragLine(p);
        break;
    case TOOL_PENCIL:
        if (!tracking) break;
        PencilMouseMove(msg, p);
        // The pencil also follows its drag rectangle, as the selection tools do.
        SelectArea(p);
        break;
    case TOOL_RECTSEL:
    case TOOL_ELLIPSESEL:
        if (tracking)
            SelectArea(p);
        else if (bMove)
            MoveMouseMove(p);
        break;
    case TOOL_ERASER:
        if (tracking) EraseMouseMove(msg, p);
        break;
    case TOOL_BRUSH:
        if (tracking) BrushMouseMove(msg, p);
        break;
    case TOOL_AIRBRUSH:
        if (tracking) AirBrushMouseMove(msg, p);
        break;
    case TOOL_CLONE:
        if (tracking) CloneMouseMove(msg, p);
        break;
    case TOOL_SMUDGE:
        if (tracking) SmudgeMouseMove(msg, p);
        break;
    case TOOL_BLUR:
        if (tracking) BlurMouseMove(msg, p);
        break;
    default:
        if (IsTransformTool(tool)) {
            if (tracking) SkewMouseMove(msg, p);
        } else {
            DefWndProc(msg);
        }
        break;
    }
    // The flag is read afresh here, because the tool may have changed it since the top. During a
    // drag the colours reported stay those from before it.
    if (!Info.bTracking && PtInRect(&rcImage, p) && Dib->hDib)
        ColoursOfPixel(Dib->GetPixel(p), Info.crCursor, Info.cmykCursor);
    // EndDrag and WMSysKeyUp use this as the last known point. It is stored before the frame is
    // told, as SendMessage runs the frame's handler at once and it should find the new position in
    // Info.
    Info.ptCursor = p;
    if (HWND frame = FrameWindow()) SendMessage(frame, WM_INFOCHANGED, 0, 0);
}

void TDibWindow::WMRButtonDown(TMessage& msg)
{
    // A right press during a drag is dropped, so no settings dialog opens and the scale does not
    // change in the middle of a stroke.
    if (bLButton || (msg.WParam & MK_LBUTTON) || Info.bTracking) return;
    POINT p = ImagePoint(msg);
    switch (Info.iTool) {
    case TOOL_RECTSEL:
    case TOOL_ELLIPSESEL:
    case TOOL_LASSO: SelectRButtonDown(); break;
    case TOOL_WAND:
    case TOOL_BUCKET: ToleranceDialog(); break;
    case TOOL_ZOOM:
        MySetScale(-999);
        // The background is erased when the picture is set in on either axis, since a smaller
        // picture no longer covers the margin it leaves.
        InvalidateRect(HWindow, nullptr, (ptOrigin.x || ptOrigin.y) ? TRUE : FALSE);
        if (!(ptOrigin.x && ptOrigin.y)) SetMagnifyPos(p);
        break;
    case TOOL_GRADIENT: GradRButtonDown(msg); break;
    case TOOL_LINE: LineRButtonDown(msg); break;
    case TOOL_ERASER: EraseRButtonDown(msg); break;
    case TOOL_PICKER: PickColour(p, true); break;
    case TOOL_BRUSH: BrushRButtonDown(msg); break;
    case TOOL_AIRBRUSH: AirBrushRButtonDown(msg); break;
    case TOOL_CLONE: CloneRButtonDown(msg); break;
    case TOOL_SMUDGE: SmudgeRButtonDown(msg); break;
    case TOOL_BLUR: BlurRButtonDown(msg); break;
    default: break;
    }
}

// Repeats the stroke of the listed tools while the pointer rests, by feeding their move handler
// the point in ptStart. The first test keeps a zero MyTimerID from matching a message whose timer
// number is zero.
void TDibWindow::WMTimer(TMessage& msg)
{
    if (!MyTimerID || msg.WParam != MyTimerID || !Info.bTracking) return;
    POINT p = Info.ptStart;
    switch (Info.iTool) {
    case TOOL_ERASER: EraseMouseMove(msg, p); break;
    case TOOL_BRUSH: BrushMouseMove(msg, p); break;
    case TOOL_AIRBRUSH: AirBrushMouseMove(msg, p); break;
    case TOOL_CLONE: CloneMouseMove(msg, p); break;
    case TOOL_BLUR: BlurMouseMove(msg, p); break;
    default: break;
    }
}

void TDibWindow::WMKeyDown(TMessage& msg) { DefWndProc(msg); }
void TDibWindow::WMKeyUp(TMessage& msg) { DefWndProc(msg); }
void TDibWindow::WMSysKeyDown(TMessage& msg) { DefWndProc(msg); }

// With the lasso any system-key release (in use: Alt) closes a polygon that
// is being drawn, and is not passed on.
void TDibWindow::WMSysKeyUp(TMessage& msg)
{
    if (Info.iTool != TOOL_LASSO) {
        DefWndProc(msg);
        return;
    }
    // A key message carries no position, so the last cursor point closes the polygon. If the
    // button is still down, nothing happens here: its own release then finds Alt up and closes the
    // outline in ReleaseTool.
    if (Info.bTracking && !bLButton) LassoLButtonUP(msg, Info.ptCursor);
}
