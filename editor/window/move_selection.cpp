// Moving the selected pixels (a press inside the selection with tools 1 to
// 3). The moved pixels float: every move lays them again over the stored
// background, so a chain of moves never degrades them, and the chain is one
// undoable step back to the starting place.
//
// The background is kept only for the rectangle the chain has covered (the
// starting place and every place the pixels were laid at), as UndoDib's
// piece; outside it the picture is the background already.
#include "editor/core/pixel_walk.h"
#include "editor/window/TDibWindow.h"

namespace {

RECT Moved(const RECT& r, LONG dx, LONG dy)
{
    RECT m = r;
    OffsetRect(&m, int(dx), int(dy));
    return m;
}

RECT Union(const RECT& a, const RECT& b)
{
    RECT u;
    UnionRect(&u, &a, &b);
    return u;
}

} // namespace

void TDibWindow::MoveLButtonDown(TMessage&, POINT p)
{
    // A transform, or a filter or rotation taken back, is committed first;
    // floating pixels and done steps stay, so that the move goes on from them.
    WORD kind = WORD(wUndo & 0x3FFF);
    bool undone = (wUndo & (UNDO_DONE | UNDO_UNDONE)) == UNDO_UNDONE;
    if (kind == UNDO_SKEW || ((kind == UNDO_FILTER || kind == UNDO_ROTATE) && undone)) FixChange();
    bMove = 1;
    ptMoveAnchor_ = Info.ptStart = p;
    SetCapture(HWindow);
    hCurSaved = SetCursor(LoadCursor(0, IDC_SIZE));
    if (!bMoveChain) lMoveX = lMoveY = 0;
    bMoved = 0;
    if (!IntersectRect(&rcMoveStart_, &rcRgn, &rcImage)) SetRectEmpty(&rcMoveStart_);
}

void TDibWindow::MoveMouseMove(POINT p)
{
    if (!bMove || !hRgn) return;
    int dx = p.x - ptMoveAnchor_.x, dy = p.y - ptMoveAnchor_.y;
    if (!dx && !dy) return;
    // The frame moves; the pixels wait for the release.
    RECT old;
    if (!IntersectRect(&old, &rcRgn, &rcImage)) SetRectEmpty(&old);
    HRGN shown = hRgn;
    hRgn = 0;
    UpdateSelection(&old);
    hRgn = shown;
    OffsetRgn(hRgn, dx, dy);
    OffsetRect(&rcRgn, dx, dy);
    RECT now;
    if (IntersectRect(&now, &rcRgn, &rcImage)) UpdateSelection(&now);
    ptMoveAnchor_ = p;
}

void TDibWindow::MoveLButtonUP(POINT p)
{
    bMove = 0;
    if (hCurSaved) SetCursor(hCurSaved);
    hCurSaved = 0;
    if (GetCapture() == HWindow) ReleaseCapture();
    if (p.x == Info.ptStart.x && p.y == Info.ptStart.y) return;
    HCURSOR wait = SetCursor(LoadCursor(0, IDC_WAIT));
    LONG dx = p.x - Info.ptStart.x, dy = p.y - Info.ptStart.y;
    RECT from = Moved(rcFloat_, lMoveX, lMoveY);
    if (FloatDib->hDib && FloatMsk->hDib && undoPiece_) {
        RestorePiece();
    } else {
        // The selected pixels lift off; the hole takes the background colour.
        ts::dib::OwnedDib piece = ts::dib::CutRect(*Dib, rcMask);
        ts::dib::OwnedDib shape = ts::dib::CutRect(*MaskDib, rcMask);
        if (!piece || !shape || !FloatDib->SetHandle(UINT(piece->hDib))) {
            SetCursor(wait);
            return;
        }
        piece->hDib = 0;
        if (!FloatMsk->SetHandle(UINT(shape->hDib))) {
            FloatDib->Clear();
            SetCursor(wait);
            return;
        }
        shape->hDib = 0;
        Dib->FillDIB(&rcMask, MaskDib, dwBackColor);
        ReleaseUndo();
        rcFloat_ = rcMask;
        lMoveX = lMoveY = 0;
        from = rcMask;
    }
    RECT to = Moved(rcFloat_, lMoveX + dx, lMoveY + dy);
    // The picture is the background everywhere now: keep what the chain covers.
    RECT covered = Union(Union(rcFloat_, to), undoPiece_ ? rcUndoPiece_ : rcFloat_);
    if (!KeepPiece(covered)) {
        Dib->PasteDIB(&from, FloatDib, FloatMsk);
        SetCursor(wait);
        return;
    }
    ResetMask();
    Dib->PasteDIB(&to, FloatDib, FloatMsk);
    MaskDib->PasteDIB(&to, FloatMsk);
    wUndo = WORD(UNDO_MOVE | UNDO_DONE);
    lMoveX += dx;
    lMoveY += dy;
    bMoved = 1;
    ++iModified;
    bMoveChain = 1;
    Refresh(Union(Union(from, to), rcMoveStart_));
    SetCursor(wait);
}

BOOL TDibWindow::RedoMove()
{
    if (!RestorePiece()) return FALSE;
    RECT to = Moved(rcFloat_, lMoveX, lMoveY);
    ResetMask();
    Dib->PasteDIB(&to, FloatDib, FloatMsk);
    MaskDib->PasteDIB(&to, FloatMsk);
    RECT old = rcRgn;
    if (hRgn) OffsetRgn(hRgn, int(lMoveX), int(lMoveY));
    OffsetRect(&rcRgn, int(lMoveX), int(lMoveY));
    bMoveChain = 1;
    bMoved = 1;
    Refresh(Union(Union(old, rcRgn), rcUndoPiece_));
    return TRUE;
}

BOOL TDibWindow::UndoMove()
{
    if (!RestorePiece()) return FALSE;
    ResetMask();
    Dib->PasteDIB(&rcFloat_, FloatDib, FloatMsk);
    MaskDib->PasteDIB(&rcFloat_, FloatMsk);
    RECT old = rcRgn;
    if (hRgn) OffsetRgn(hRgn, int(-lMoveX), int(-lMoveY));
    OffsetRect(&rcRgn, int(-lMoveX), int(-lMoveY));
    bMoveChain = 0;
    bMoved = 0;
    Refresh(Union(Union(old, rcRgn), rcUndoPiece_));
    return TRUE;
}
