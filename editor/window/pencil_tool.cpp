// The pencil (tool 10): one pixel of the foreground colour at each new
// position (through the selection's mask when there is one), or with Ctrl
// the pixel from before the first stroke. Shift at the press keeps the
// stroke horizontal or vertical from pixel to pixel. Its strokes share the
// brush tools' undo step.
#include "editor/window/TDibWindow.h"
#include "editor/window/stroke_state.h"

namespace {

bool SameLayout(const TDib* a, const TDib* b)
{
    return a->hDib && b->hDib && a->Header.biWidth == b->Header.biWidth && a->Header.biHeight == b->Header.biHeight &&
        a->Header.biBitCount == b->Header.biBitCount;
}

} // namespace

void TDibWindow::PencilLButtonDown(TMessage& msg, POINT p)
{
    // A press outside the picture commits nothing.
    if (!PtInRect(&rcImage, p) || !Dib->hDib || !hDDB) return;
    bool painting = (wUndo & 0xFFF) == UNDO_PAINT && !(wUndo & UNDO_UNDONE);
    if (!painting || undoPiece_ || !SameLayout(Dib, UndoDib)) {
        HGLOBAL copy = KvtDuplicateBlock(Dib->hDib);
        if (!copy) return;
        ReleaseUndo();
        if (!UndoDib->SetHandle(copy)) {
            GlobalFree(copy);
            return;
        }
    }
    bKeepUndo = 1;
    FixChange();
    Info.bTracking = 0;
    bKeepUndo = 0;

    ts::paint::CurrentStroke() = ts::paint::StrokeState{};
    bSelLimited = !IsRectEmpty(&rcMask) && SameLayout(Dib, MaskDib) ? 1 : 0;
    bWholeImage = 1;
    SetCapture(HWindow);
    hDC = GetDC(HWindow);
    FlushDisplay();
    hMemDC = CreateCompatibleDC(hDC);
    hBmpSaved = static_cast<HBITMAP>(SelectObject(hMemDC, hDDB));
    BrushParam.wDevDepth = DevDepth;
    BrushParam.lpThreshold = nullptr;
    if (iScale > 1) {
        hPenSaved = static_cast<HPEN>(SelectObject(hDC, GetStockObject(NULL_PEN)));
        SelectObject(hMemDC, GetStockObject(NULL_PEN));
    }
    Info.bTracking = 1;
    iDragDir = (msg.WParam & MK_SHIFT) ? -1 : 0;
    Info.ptStart = p;
    PencilDot(p, (msg.WParam & MK_CONTROL) != 0);
}

// One pencil pixel at p, shown as the picture now holds it (a masked pixel
// shows its blend, not the pure colour).
void TDibWindow::PencilDot(POINT p, bool restore)
{
    if (!PtInRect(&rcImage, p)) return;
    DWORD colour = restore ? UndoDib->GetPixel(p) : dwForeColor;
    if (bSelLimited)
        Dib->SetPixel(p, colour, MaskDib);
    else
        Dib->SetPixel(p, colour);
    DWORD v = Dib->GetPixel(p);
    ShowPixel(p.x, p.y, wBytesPerPixel == 1 ? v & 0xFF : v);
    ShowStamp();
}

void TDibWindow::PencilMouseMove(TMessage& msg, POINT p)
{
    if (!Info.bTracking || !hMemDC) return;
    p = FixDragDirction(iDragDir, Info.ptStart, p);
    FitPoint(&rcImage, &p);
    if (p.x == Info.ptStart.x && p.y == Info.ptStart.y) return;
    Info.ptStart = p;
    PencilDot(p, (msg.WParam & MK_CONTROL) != 0);
}

void TDibWindow::PencilLButtonUP(TMessage&, POINT)
{
    if (!Info.bTracking) return;
    Info.bTracking = 0;
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    ts::paint::StrokeState& st = ts::paint::CurrentStroke();
    if (iScale > 1) SelectObject(hDC, hPenSaved);
    if (st.squareBrush) DeleteObject(st.squareBrush);
    SelectObject(hMemDC, hBmpSaved);
    DeleteDC(hMemDC);
    hMemDC = 0;
    ReleaseDC(HWindow, hDC);
    hDC = 0;
    if (GetCapture() == HWindow) ReleaseCapture();
    if (!IsRectEmpty(&st.changed)) RefreshReduced(st.changed);
    st = ts::paint::StrokeState{};
    SetCursor(previous);
    wUndo = UNDO_DONE | UNDO_PAINT;
    bMoveChain = 0;
    ++iModified;
}
