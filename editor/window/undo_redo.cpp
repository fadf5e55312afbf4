// One level of undo and redo: the undo word, the dispatch by kind, the
// stored pieces, and the steps that swap between two versions of the
// picture (filters and adjustments, whole-picture flips, painting).
//
// A step prepares what it needs beside the picture, records its kind and
// applies itself through DoRedo; undo and redo then alternate until the
// next commit. What a step keeps follows what it changed: a step inside
// the selection keeps only the pixels of the rectangle it touched (UndoDib
// as a piece at rcUndoPiece_), a whole-picture step the other picture.
#include <algorithm>
#include <cstring>

#include "editor/core/pixel_walk.h"
#include "editor/window/TDibWindow.h"
#include "editor/window/window_handles.h"

using ts::dib::Pixels;

void TDibWindow::Refresh(const RECT& r)
{
    RECT c;
    if (!IntersectRect(&c, &r, &rcImage)) return;
    UpdateDDBfromDIB(&c, Dib);
    UpdateSelection(&c);
}

void TDibWindow::ApplyStep(WORD kind)
{
    wUndo = WORD(UNDO_NONE | kind);
    bMoveChain = 0;
    DoRedo();
}

BOOL TDibWindow::RunStep(WORD kind, bool redo)
{
    switch (kind) {
    case UNDO_FILTER: return redo ? RedoFilter() : UndoFilter();
    case UNDO_SKEW: return redo ? RedoSkew() : UndoSkew();
    case UNDO_PAINT: return redo ? RedoPaint() : UndoPaint();
    case UNDO_MOVE: return redo ? RedoMove() : UndoMove();
    case UNDO_ROTATE: return redo ? RedoRotate() : UndoRotate();
    case UNDO_TEXT: return redo ? RedoText() : UndoText();
    case UNDO_PASTE: return redo ? RedoPaste() : UndoPaste();
    case UNDO_CUT: return redo ? RedoCut() : UndoCut();
    case UNDO_ALPHA: return redo ? RedoAlpha() : UndoAlpha();
    default: return FALSE;
    }
}

void TDibWindow::DoRedo()
{
    // Redo is there after an undo, and for the first application of a step
    // just prepared (0xC000 | kind).
    if (!(wUndo & UNDO_UNDONE)) return;
    WORD kind = WORD(wUndo & 0x3FFF);
    bool first = (wUndo & UNDO_DONE) != 0;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    BOOL ok = RunStep(kind, true);
    SetCursor(old);
    if (!ok) {
        // A step that could not be applied leaves nothing to undo.
        if (first) FixChange();
        return;
    }
    wUndo = WORD(kind | UNDO_DONE);
    ++iModified;
}

void TDibWindow::DoUndo()
{
    if (!(wUndo & UNDO_DONE) || (wUndo & UNDO_UNDONE)) return;
    WORD kind = WORD(wUndo & 0x3FFF);
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    BOOL ok = RunStep(kind, false);
    SetCursor(old);
    if (!ok) return;
    wUndo = WORD(kind | UNDO_UNDONE);
    --iModified;
}

// --- stored pieces ---

namespace {

// Exchanges (or copies from `from`) the part of rectangle `at` that lies in
// the picture between the picture and a piece of at's size.
bool ExchangeRect(TDib* picture, TDib* piece, const RECT& at, bool exchange)
{
    Pixels d(picture), s(piece);
    if (!d || !s || d.bytes != s.bytes || s.width != LONG(at.right) - at.left || s.height != LONG(at.bottom) - at.top)
        return false;
    RECT in = ts::dib::ClipToImage(at, d.width, d.height);
    if (ts::dib::IsEmpty(in)) return true;
    std::size_t n = std::size_t(in.right - in.left) * std::size_t(d.bytes);
    BYTE tmp[4096];
    for (LONG y = in.top; y < in.bottom; ++y) {
        BYTE* p = d.at(in.left, y);
        BYTE* q = s.at(in.left - at.left, y - at.top);
        if (!exchange) {
            std::memcpy(p, q, n);
            continue;
        }
        for (std::size_t i = 0; i < n; i += sizeof tmp) {
            std::size_t k = std::min(sizeof tmp, n - i);
            std::memcpy(tmp, p + i, k);
            std::memcpy(p + i, q + i, k);
            std::memcpy(q + i, tmp, k);
        }
    }
    return true;
}

} // namespace

BOOL TDibWindow::KeepPiece(const RECT& r)
{
    ts::dib::OwnedDib piece = ts::dib::CutRect(*Dib, r);
    if (!piece) return FALSE;
    UndoDib->Clear();
    if (!UndoDib->SetHandle(UINT(piece->hDib))) return FALSE;
    piece->hDib = 0;
    undoPiece_ = 1;
    rcUndoPiece_ = r;
    return TRUE;
}

BOOL TDibWindow::SwapPiece() { return undoPiece_ && ExchangeRect(Dib, UndoDib, rcUndoPiece_, true) ? TRUE : FALSE; }

BOOL TDibWindow::RestorePiece() { return undoPiece_ && ExchangeRect(Dib, UndoDib, rcUndoPiece_, false) ? TRUE : FALSE; }

RECT TDibWindow::MaskExtent()
{
    RECT both, in;
    UnionRect(&both, &rcMask, &rcRgn);
    if (!IntersectRect(&in, &both, &rcImage)) SetRectEmpty(&in);
    return in;
}

TDib* TDibWindow::MaskPiece(const RECT& r)
{
    if (IsRectEmpty(&r)) return new TDib;
    return ts::dib::CutRect(*MaskDib, r).release();
}

void TDibWindow::PutMaskPiece(TDib* piece, const RECT& r)
{
    ResetMask();
    if (piece && piece->hDib) MaskDib->PasteDIB(const_cast<RECT*>(&r), piece);
}

void TDibWindow::ReleaseUndo()
{
    UndoDib->Clear();
    undoPiece_ = 0;
    SetRectEmpty(&rcUndoPiece_);
}

// --- filters, whole flips and painting ---

namespace {

bool WholeImage(const RECT& mask, const RECT& image) { return IsRectEmpty(&mask) || EqualRect(&mask, &image); }

// Exchanges two images' objects (the pictures' view mode stays the window's).
void SwapImages(TDib*& a, TDib*& b)
{
    b->Mode = a->Mode;
    std::swap(a, b);
}

} // namespace

BOOL TDibWindow::RedoFilter()
{
    bWholeImage = WholeImage(rcMask, rcImage) ? 1 : 0;
    if (undoPiece_) {
        if (!SwapPiece()) return FALSE;
        Refresh(rcUndoPiece_);
        return TRUE;
    }
    if (!ts::window::SameShape(UndoDib, Dib)) return FALSE;
    SwapImages(Dib, UndoDib);
    Refresh(rcImage);
    return TRUE;
}

BOOL TDibWindow::UndoFilter() { return RedoFilter(); }

BOOL TDibWindow::RedoPaint()
{
    if (!ts::window::SameShape(UndoDib, Dib)) return FALSE;
    std::swap(Dib->hDib, UndoDib->hDib);
    Refresh(rcImage);
    return TRUE;
}

BOOL TDibWindow::UndoPaint() { return RedoPaint(); }

void TDibWindow::Filter(HGLOBAL h)
{
    if (!h) return;
    if (ts::window::OwnsBlock(*this, h)) return;
    // The step stands alone: whatever was pending is committed first.
    if (wUndo != UNDO_NONE || bMoved) FixChange();
    bWholeImage = WholeImage(rcMask, rcImage) ? 1 : 0;
    if (bWholeImage) {
        if (!ts::window::AdoptShaped(*UndoDib, h, Dib->Header.biWidth, Dib->Header.biHeight, Dib->Header.biBitCount))
            return;
        undoPiece_ = 0;
        ApplyStep(UNDO_FILTER);
        return;
    }
    // The result of the selection's box: as large as rcMask, or as the
    // part of it inside the picture.
    RECT in;
    if (!IntersectRect(&in, &rcMask, &rcImage)) SetRectEmpty(&in);
    TDib probe;
    if (!probe.SetHandle(UINT(h))) {
        GlobalFree(h);
        return;
    }
    LONG w = probe.Header.biWidth, hh = probe.Header.biHeight;
    RECT at = (w == rcMask.right - rcMask.left && hh == rcMask.bottom - rcMask.top) ? rcMask : in;
    if (!ts::window::AdoptShaped(*UndoDib, h, at.right - at.left, at.bottom - at.top, Dib->Header.biBitCount)) return;
    undoPiece_ = 1;
    rcUndoPiece_ = at;
    ApplyStep(UNDO_FILTER);
}

void TDibWindow::Flip(HGLOBAL a, HGLOBAL b)
{
    // A block the window holds is never taken or freed: the function
    // library hands the document's own mask back when it made none.
    bool ownMask = ts::window::OwnsBlock(*this, b);
    if (ts::window::OwnsBlock(*this, a)) a = 0;
    if (!a || !b) {
        if (a) GlobalFree(a);
        if (b && !ownMask) GlobalFree(b);
        return;
    }
    if (wUndo != UNDO_NONE || bMoved) FixChange();
    if (IsRectEmpty(&rcMask)) {
        bWholeImage = 1;
        if (!ownMask) GlobalFree(b);
        if (!ts::window::AdoptShaped(*UndoDib, a, Dib->Header.biWidth, Dib->Header.biHeight, Dib->Header.biBitCount))
            return;
        undoPiece_ = 0;
        ApplyStep(UNDO_FILTER);
        return;
    }
    // The flipped selection is the box the function library was given (the
    // selection's box inside the picture); it is placed there like a paste.
    bWholeImage = 0;
    RECT at;
    if (ownMask || !IntersectRect(&at, &rcMask, &rcImage)) {
        GlobalFree(a);
        if (!ownMask) GlobalFree(b);
        return;
    }
    LONG w = at.right - at.left, h = at.bottom - at.top;
    if (!ts::window::AdoptShaped(*FloatDib, a, w, h, Dib->Header.biBitCount)) {
        GlobalFree(b);
        return;
    }
    if (!ts::window::AdoptShaped(*FloatMsk, b, w, h, 8)) {
        FloatDib->Clear();
        return;
    }
    rcRgn = at;
    ApplyStep(UNDO_PASTE);
}
