// Cut, copy and paste through the editor's clipboard images, the paste
// placement tool (19), and the floating image that a paste, a text or a
// flipped selection leaves over the picture.
#include <cstring>

#include "editor/core/pixel_walk.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/window/TDibWindow.h"
#include "editor/window/window_handles.h"
#include "platform/owl/application.h"

using ts::dib::OwnedDib;

namespace {

RECT InImage(const RECT& r, const RECT& image)
{
    RECT c;
    if (!IntersectRect(&c, &r, &image)) SetRectEmpty(&c);
    return c;
}

// `into` takes the block of `piece` (the object is emptied).
void TakeBlock(TDib& into, OwnedDib& piece)
{
    into.Clear();
    if (into.SetHandle(UINT(piece->hDib))) piece->hDib = 0;
}

HCURSOR ToolCursor(int tool)
{
    TApplication* app = CurrentApplication();
    HCURSOR c = LoadCursor(app ? app->hInstance : 0, MAKEINTRESOURCE(tool));
    return c ? c : LoadCursor(0, IDC_ARROW);
}

// A mask of w x h with every pixel selected.
HGLOBAL FullMask(LONG w, LONG h)
{
    OwnedDib m = ts::dib::NewDib(8, w, h);
    if (!m) return 0;
    if (BYTE* top = m->GetLinePointer(0)) {
        std::memset(top - std::uint64_t(h - 1) * m->LineBytes, 255, std::size_t(h) * m->LineBytes);
        GlobalUnlock(m->hDib);
    }
    HGLOBAL b = m->hDib;
    m->hDib = 0;
    return b;
}

} // namespace

BOOL TDibWindow::Cut(TDib* image, TDib* mask)
{
    if (!image || !mask) return FALSE;
    FixChange();
    // One rectangle, inside the picture, for the piece, its mask and the undo.
    RECT r = InImage(rcMask, rcImage);
    if (IsRectEmpty(&r)) return FALSE;
    OwnedDib piece = ts::dib::CutRect(*Dib, r);
    OwnedDib shape = ts::dib::CutRect(*MaskDib, r);
    HGLOBAL copy = piece ? KvtDuplicateBlock(piece->hDib) : 0;
    if (!piece || !shape || !copy) {
        if (copy) GlobalFree(copy);
        return FALSE;
    }
    UndoDib->Clear();
    if (!UndoDib->SetHandle(UINT(copy))) {
        GlobalFree(copy);
        return FALSE;
    }
    undoPiece_ = 1;
    rcUndoPiece_ = r;
    Dib->FillDIB(&r, MaskDib, dwBackColor);
    Refresh(r);
    TakeBlock(*image, piece);
    TakeBlock(*mask, shape);
    wUndo = WORD(UNDO_CUT | UNDO_DONE);
    bMoveChain = 0;
    CopyDib = image;
    CopyMsk = mask;
    ++iModified;
    return TRUE;
}

BOOL TDibWindow::UndoCut()
{
    if (!RestorePiece()) return FALSE;
    Refresh(rcUndoPiece_);
    return TRUE;
}

BOOL TDibWindow::RedoCut()
{
    // The current background colour clears the selected pixels again.
    if (!undoPiece_) return FALSE;
    Dib->FillDIB(&rcUndoPiece_, MaskDib, dwBackColor);
    Refresh(rcUndoPiece_);
    return TRUE;
}

BOOL TDibWindow::Copy(TDib* image, TDib* mask)
{
    if (!image || !mask) return FALSE;
    FixChange();
    RECT r = InImage(rcMask, rcImage);
    if (IsRectEmpty(&r)) return FALSE;
    OwnedDib piece = ts::dib::CutRect(*Dib, r);
    OwnedDib shape = ts::dib::CutRect(*MaskDib, r);
    if (!piece || !shape) return FALSE;
    TakeBlock(*image, piece);
    TakeBlock(*mask, shape);
    CopyDib = image;
    CopyMsk = mask;
    return TRUE;
}

BOOL TDibWindow::Paste(TDib* image, TDib* mask)
{
    if (!image || !image->hDib) return FALSE;
    CopyDib = image;
    CopyMsk = mask;
    if (Info.iTool != TOOL_PASTE) iPrevTool = Info.iTool;
    Info.iTool = TOOL_PASTE;
    if (HWindow) SetClassWord(HWindow, GCW_HCURSOR, WORD(ToolCursor(TOOL_PASTE)));
    return TRUE;
}

BOOL TDibWindow::Paste()
{
    if (!CopyDib || !CopyDib->hDib) return FALSE;
    HGLOBAL image = KvtDuplicateBlock(CopyDib->hDib);
    LONG w = CopyDib->Header.biWidth, h = CopyDib->Header.biHeight;
    // A clipboard picture without its own mask (or with one of another
    // size) is pasted whole.
    bool ownMask = CopyMsk && CopyMsk->hDib && CopyMsk->Header.biBitCount == 8 && CopyMsk->Header.biWidth == w &&
        CopyMsk->Header.biHeight == h;
    HGLOBAL shape = ownMask ? KvtDuplicateBlock(CopyMsk->hDib) : FullMask(w, h);
    if (!image || !shape) {
        if (image) GlobalFree(image);
        if (shape) GlobalFree(shape);
        return FALSE;
    }
    if (!FloatDib->SetHandle(UINT(image))) {
        GlobalFree(image);
        GlobalFree(shape);
        return FALSE;
    }
    if (!FloatMsk->SetHandle(UINT(shape))) {
        GlobalFree(shape);
        FloatDib->Clear();
        return FALSE;
    }
    return TRUE;
}

void TDibWindow::PasteLButtonDown(TMessage&, POINT p)
{
    ClearSelection();
    FixChange();
    // Outside the picture the placement stays armed.
    if (!PtInRect(&rcImage, p)) return;
    Info.iTool = iPrevTool > 0 ? iPrevTool : TOOL_RECTSEL;
    if (HWindow) SetClassWord(HWindow, GCW_HCURSOR, WORD(ToolCursor(Info.iTool)));
    if (!Paste()) return;
    SetRect(&rcRgn, p.x, p.y, p.x + int(FloatDib->Header.biWidth), p.y + int(FloatDib->Header.biHeight));
    ApplyStep(UNDO_PASTE);
}

// The floating image laid over the picture at `at`, where it becomes the
// selection: the pixels under it are kept for undo and for later moves.
void TDibWindow::PlaceFloat(const RECT& at)
{
    rcFloat_ = at;
    ResetMask();
    Dib->PasteDIB(const_cast<RECT*>(&at), FloatDib, FloatMsk);
    if (hRgn) DeleteObject(hRgn);
    hRgn = CreateRectRgnIndirect(&at);
    Refresh(at);
    rcMask = at;
    MaskDib->PasteDIB(&rcMask, FloatMsk);
}

BOOL TDibWindow::RedoPaste()
{
    if (!FloatDib->hDib || !FloatMsk->hDib || !KeepPiece(rcRgn)) return FALSE;
    PlaceFloat(rcRgn);
    return TRUE;
}

BOOL TDibWindow::UndoPaste()
{
    if (!RestorePiece()) return FALSE;
    if (hRgn) DeleteObject(hRgn);
    hRgn = 0;
    Refresh(rcUndoPiece_);
    ResetMask();
    SetRectEmpty(&rcMask);
    // rcRgn keeps the placement for a redo.
    return TRUE;
}
