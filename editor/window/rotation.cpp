// The free rotation line (tool 22) and the adoption of a rotated selection
// that the program computes: the rotated pixels float over the picture
// centred where asked, and the selection becomes their shape.
//
// Kept for undo: the pixels under the rotated ones (UndoDib's piece), the
// mask before as its piece (StashDib[0] at rcStash[3]; the mask after is
// the rotated selection's own), the regions (hStashRgn[0] / [1]) and the
// mask boxes (rcStash[0] / [1]).
#include "editor/core/pixel_walk.h"
#include "editor/window/TDibWindow.h"
#include "editor/window/window_handles.h"
#include "platform/owl/application.h"

namespace {

HCURSOR ToolCursor(int tool)
{
    TApplication* app = CurrentApplication();
    HCURSOR c = LoadCursor(app ? app->hInstance : 0, MAKEINTRESOURCE(tool));
    return c ? c : LoadCursor(0, IDC_ARROW);
}

RECT RegionBox(HRGN r, const RECT& image)
{
    RECT box{}, cut{};
    if (r) GetRgnBox(r, &box);
    if (!IntersectRect(&cut, &box, &image)) SetRectEmpty(&cut);
    return cut;
}

} // namespace

void TDibWindow::RotLButtonUP(POINT p)
{
    if (!Info.bTracking) return;
    // The end is the point the rubber line showed: constrained and in the picture.
    p = FixDragDirction(iDragDir, Info.ptStart, p);
    FitPoint(&rcImage, &p);
    POINT start = Info.ptStart;
    EndRubberLine();
    if (p.x == start.x && p.y == start.y) return;
    Info.ptEnd = p;
    Para.ptQuad[0] = POINT{0, 0};
    Para.ptQuad[1] = POINT{std::int16_t(p.x - start.x), std::int16_t(p.y - start.y)};
    if (HWND frame = FrameWindow()) PostMessage(frame, WM_ROTATIONREADY, 0, MAKELONG(WORD(p.x), WORD(p.y)));
    RECT spanned;
    MakeRectfromPoint(&spanned, start, p);
    InflateRect(&spanned, 1, 1);
    UpdateSelection(&spanned);
    if (iPrevTool > 0) {
        Info.iTool = iPrevTool;
        if (HWindow) SetClassWord(HWindow, GCW_HCURSOR, WORD(ToolCursor(Info.iTool)));
    }
}

void TDibWindow::Rotate(POINT c, HGLOBAL a, HGLOBAL b)
{
    // Blocks the window holds are never taken or freed; without a mask of
    // its own the rotated selection has no shape.
    bool ownMask = ts::window::OwnsBlock(*this, b);
    if (ts::window::OwnsBlock(*this, a)) a = 0;
    if (!a || !b || ownMask) {
        if (a) GlobalFree(a);
        if (b && !ownMask) GlobalFree(b);
        return;
    }
    if (wUndo != UNDO_NONE || bMoved) FixChange();
    TDib probe;
    if (!probe.SetHandle(UINT(a))) {
        GlobalFree(a);
        GlobalFree(b);
        return;
    }
    LONG w = probe.Header.biWidth, h = probe.Header.biHeight;
    probe.hDib = 0;
    if (!ts::window::AdoptShaped(*FloatDib, a, w, h, Dib->Header.biBitCount)) {
        GlobalFree(b);
        return;
    }
    if (!ts::window::AdoptShaped(*FloatMsk, b, w, h, 8)) {
        FloatDib->Clear();
        return;
    }
    // The mask before is kept as its piece (rcStash[3]); the mask after is
    // the rotated selection's own mask in its place.
    rcStash[0] = rcMask;
    rcStash[3] = MaskExtent();
    SetRect(&rcRgn, c.x - int(w / 2), c.y - int(h / 2), c.x - int(w / 2) + int(w), c.y - int(h / 2) + int(h));
    TDib* before = MaskPiece(rcStash[3]);
    ts::dib::OwnedDib after = ts::dib::NewDib(8, LONG(wWidth), LONG(wHeight));
    if (!before || !after || !KeepPiece(rcRgn)) {
        if (before) before->Clear(), delete before;
        FloatDib->Clear();
        FloatMsk->Clear();
        ReleaseUndo();
        return;
    }
    StashDib[0] = before;
    after->PasteDIB(&rcRgn, FloatMsk);
    // The region and box of the new mask, worked out on it in the mask's place.
    TDib* current = MaskDib;
    HRGN region = hRgn;
    hRgn = 0;
    MaskDib = after.get();
    RgnFromMask();
    MyGetRgnBox(&rcStash[1]);
    hStashRgn[1] = hRgn;
    MaskDib = current;
    hRgn = region;
    rcFloat_ = rcRgn;
    ApplyStep(UNDO_ROTATE);
}

BOOL TDibWindow::RedoRotate()
{
    if (!StashDib[0] || !undoPiece_) return FALSE;
    PutMaskPiece(FloatMsk, rcFloat_);
    rcMask = rcStash[1];
    hStashRgn[0] = hRgn;
    hRgn = hStashRgn[1];
    hStashRgn[1] = 0;
    rcRgn = RegionBox(hRgn, rcImage);
    RestorePiece();
    Dib->PasteDIB(&rcFloat_, FloatDib, FloatMsk);
    RECT both;
    UnionRect(&both, &rcStash[0], &rcStash[1]);
    UnionRect(&both, &both, &rcFloat_);
    rcStash[2] = both;
    Refresh(both);
    return TRUE;
}

BOOL TDibWindow::UndoRotate()
{
    if (!StashDib[0] || !undoPiece_) return FALSE;
    PutMaskPiece(StashDib[0], rcStash[3]);
    rcMask = rcStash[0];
    hStashRgn[1] = hRgn;
    hRgn = hStashRgn[0];
    hStashRgn[0] = 0;
    rcRgn = RegionBox(hRgn, rcImage);
    RestorePiece();
    Refresh(rcStash[2]);
    return TRUE;
}
