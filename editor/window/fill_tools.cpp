// The bucket (tool 7) and the fill command (610): the pixels of similar
// colour around a point, or the selection (the whole picture without one),
// filled with the foreground colour as one filter-kind step. The result is
// prepared in the undo image and swapped in.
#include <algorithm>

#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/window/TDibWindow.h"

namespace {

bool Intersect(RECT& out, const RECT& a, const RECT& b) { return IntersectRect(&out, &a, &b) != 0; }

} // namespace

void TDibWindow::BucketLButtonDown(TMessage&, POINT p)
{
    // A press outside the picture commits nothing.
    if (!PtInRect(&rcImage, p) || !Dib->hDib) return;
    FixChange();
    // The search stays inside the selection's box (the whole picture without one).
    RECT limit{};
    if (!IsRectEmpty(&rcRgn) && !Intersect(limit, rcRgn, rcImage)) return;
    HRGN region = CreateRectRgn(0, 0, 10, 10);
    if (!region) return;
    RECT box{};
    if (!KvtGrowRegion(HWindow, Dib->hDib, 0, p, wMagic, limit, &region) || GetRgnBox(region, &box) == NULLREGION ||
        IsRectEmpty(&box)) {
        DeleteObject(region);
        return;
    }
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    HGLOBAL copy = KvtDuplicateBlock(Dib->hDib);
    bool ready = copy && UndoDib->SetHandle(copy);
    if (!ready && copy) GlobalFree(copy);
    if (ready && IsRectEmpty(&rcMask)) {
        UndoDib->FillDIB(&box, UINT(region), dwForeColor);
    } else if (ready) {
        // Filled through the selection's mask, so the fill follows a feathered edge.
        RECT m = rcMask;
        TDib* piece = Dib->CutDIB(&m);
        TDib* weights = MaskDib->CutDIB(&m);
        ready = piece && weights;
        if (ready) {
            OffsetRgn(region, -m.left, -m.top);
            OffsetRect(&box, -m.left, -m.top);
            piece->FillDIB(&box, UINT(region), dwForeColor);
            UndoDib->PasteDIB(&m, piece, weights);
        }
        for (TDib* t : {piece, weights})
            if (t) t->Clear(), delete t;
        if (!ready) ReleaseUndo();
    }
    DeleteObject(region);
    if (ready) ApplyStep(UNDO_FILTER);
    SetCursor(previous);
}

void TDibWindow::CMPaintRegion(TMessage&)
{
    if (!Dib->hDib) return;
    FixChange();
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    HGLOBAL copy = KvtDuplicateBlock(Dib->hDib);
    bool ready = copy && UndoDib->SetHandle(copy);
    if (!ready && copy) GlobalFree(copy);
    if (ready) {
        RECT r;
        if (IsRectEmpty(&rcRgn))
            ready = UndoDib->FillDIB(&rcImage, UINT(0), dwForeColor) != 0;
        else if (Intersect(r, rcRgn, rcImage))
            ready = UndoDib->FillDIB(&r, MaskDib, dwForeColor) != 0;
        else
            ready = false;
        if (!ready) ReleaseUndo();
    }
    if (ready) ApplyStep(UNDO_FILTER);
    SetCursor(previous);
}
