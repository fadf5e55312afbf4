// The transform tools 30 to 34: handles on a quadrilateral over the
// selection, dragged under each tool's constraints, and on release the
// selected pixels transformed into the quadrilateral by the image core
// (stretch, skew, horizontal and vertical perspective, distort) as one
// undoable step.
//
// The quadrilateral is the window's own (Para mirrors it for the program),
// and the tool that made a step is kept with it, so another document or a
// change of tool cannot redirect its undo.
#include <algorithm>

#include "editor/window/TDibWindow.h"
#include "editor/window/transform_drag.h"

namespace {

bool IsCorner(int h) { return h >= 0 && h < 4; }

// The handles' squares around the quadrilateral's points, in image pixels.
RECT HandleSquare(POINT p) { return RECT{short(p.x - 4), short(p.y - 4), short(p.x + 4), short(p.y + 4)}; }

// The sum is made in int, so two large 16-bit coordinates cannot overflow before they are halved.
// An odd sum drops its half: 3 and 6 give 4.
POINT Mean(POINT a, POINT b) { return POINT{short((a.x + b.x) / 2), short((a.y + b.y) / 2)}; }

// Each side looks at just the two corners that can lie on it, so the corners must come in the
// order top-left, top-right, bottom-right, bottom-left. The drag rules keep the left pair left of
// the right pair, which this relies on.
RECT QuadBox(const POINT* q)
{
    return RECT{std::min(q[0].x, q[3].x), std::min(q[0].y, q[1].y), std::max(q[1].x, q[2].x), std::max(q[2].y, q[3].y)};
}

// The constraint table: the corners after dragging handle h to p, or false
// when the drag is refused. d is the pair distance of skew and perspective.
bool DragHandle(int tool, int h, POINT p, int d, const RECT& image, POINT* q)
{
    // Tests the partner corner computed from p, not p itself, which SkewMouseMove has already held
    // to the picture. The right and bottom edges are excluded: in a picture 100 high, y = 99
    // passes and y = 100 is refused.
    auto inside = [&](int x, int y) {
        return x >= image.left && x < image.right && y >= image.top && y < image.bottom;
    };
    auto pt = [](int x, int y) { return POINT{short(x), short(y)}; };
    // These refer to the caller's corners, so an assignment takes effect at once. Every case
    // therefore makes its whole test before its first write, and a refused drag leaves the
    // quadrilateral as it was.
    POINT &P0 = q[0], &P1 = q[1], &P2 = q[2], &P3 = q[3];
    switch (tool) {
    // The shape stays an upright rectangle: a corner takes along the x of one neighbour and the y
    // of the other, and an edge handle moves its two corners on one axis. The strict comparisons
    // keep it at least one pixel wide and high and stop it from turning over.
    case TOOL_SCALE:
        switch (h) {
        case 0:
            if (!(p.y < P3.y && p.x < P1.x)) return false;
            P0 = p, P3.x = p.x, P1.y = p.y;
            return true;
        case 1:
            if (!(p.y < P3.y && P0.x < p.x)) return false;
            P1 = p, P2.x = p.x, P0.y = p.y;
            return true;
        case 2:
            if (!(P0.y < p.y && P0.x < p.x)) return false;
            P2 = p, P1.x = p.x, P3.y = p.y;
            return true;
        case 3:
            if (!(P0.y < p.y && p.x < P1.x)) return false;
            P3 = p, P0.x = p.x, P2.y = p.y;
            return true;
        case 4:
            if (!(p.y < P3.y)) return false;
            P0.y = P1.y = p.y;
            return true;
        case 5:
            if (!(P0.x < p.x)) return false;
            P1.x = P2.x = p.x;
            return true;
        case 6:
            if (!(P0.y < p.y)) return false;
            P2.y = P3.y = p.y;
            return true;
        case 7:
            if (!(p.x < P1.x)) return false;
            P0.x = P3.x = p.x;
            return true;
        default: return false;
        }
    // A whole edge moves with its length kept. Corners 0 and 2 carry the left and right edge, 1
    // and 3 the top and bottom one. With a box 40 high, d is 40, and corner 0 dragged to (10, 25)
    // puts corner 3 at (10, 65).
    case TOOL_SKEW:
        switch (h) {
        case 0:
            if (!(p.x < P1.x && inside(p.x, p.y + d))) return false;
            P0 = p, P3 = pt(p.x, p.y + d);
            return true;
        case 1:
            if (!(p.y < P3.y && inside(p.x - d, p.y))) return false;
            P1 = p, P0 = pt(p.x - d, p.y);
            return true;
        case 2:
            if (!(P0.x < p.x && inside(p.x, p.y - d))) return false;
            P2 = p, P1 = pt(p.x, p.y - d);
            return true;
        case 3:
            if (!(P0.y < p.y && inside(p.x + d, p.y))) return false;
            P3 = p, P2 = pt(p.x + d, p.y);
            return true;
        default: return false;
        }
    // The corner's partner on the same vertical edge is its mirror image about the box's middle
    // line. For a box from y = 20 to 60, d is 80: corner 0 dragged to y = 30 puts corner 3 at 80 -
    // 30 = 50. Comparing with d / 2 = 40 keeps each corner on its own side of that line.
    case TOOL_PERSPECTIVE_H:
        switch (h) {
        case 0:
            if (!(p.x < P1.x && p.y < d / 2 && inside(p.x, d - p.y))) return false;
            P0 = p, P3 = pt(p.x, d - p.y);
            return true;
        case 1:
            if (!(P0.x < p.x && p.y < d / 2 && inside(p.x, d - p.y))) return false;
            P1 = p, P2 = pt(p.x, d - p.y);
            return true;
        case 2:
            if (!(P0.x < p.x && d / 2 < p.y && inside(p.x, d - p.y))) return false;
            P2 = p, P1 = pt(p.x, d - p.y);
            return true;
        case 3:
            if (!(p.x < P1.x && d / 2 < p.y && inside(p.x, d - p.y))) return false;
            P3 = p, P0 = pt(p.x, d - p.y);
            return true;
        default: return false;
        }
    // The same mirroring sideways, about the vertical middle line. For a box from x = 10 to 50, d
    // is 60, and corner 0 dragged to x = 20 puts corner 1 at 40.
    case TOOL_PERSPECTIVE_V:
        switch (h) {
        case 0:
            if (!(p.y < P2.y && p.x < d / 2 && inside(d - p.x, p.y))) return false;
            P0 = p, P1 = pt(d - p.x, p.y);
            return true;
        case 1:
            if (!(p.y < P2.y && d / 2 < p.x && inside(d - p.x, p.y))) return false;
            P1 = p, P0 = pt(d - p.x, p.y);
            return true;
        case 2:
            if (!(P0.y < p.y && d / 2 < p.x && inside(d - p.x, p.y))) return false;
            P2 = p, P3 = pt(d - p.x, p.y);
            return true;
        case 3:
            if (!(P0.y < p.y && p.x < d / 2 && inside(d - p.x, p.y))) return false;
            P3 = p, P2 = pt(d - p.x, p.y);
            return true;
        default: return false;
        }
    // One corner moves alone, but it must stay clear of both corners on the opposite side in x and
    // in y. This keeps the top pair above the bottom pair and the left pair left of the right
    // pair, as QuadBox expects.
    case TOOL_DISTORT:
        switch (h) {
        case 0:
            if (!(p.y < std::min(P2.y, P3.y) && p.x < std::min(P1.x, P2.x))) return false;
            P0 = p;
            return true;
        case 1:
            if (!(p.y < std::min(P2.y, P3.y) && std::max(P0.x, P3.x) < p.x)) return false;
            P1 = p;
            return true;
        case 2:
            if (!(std::max(P0.y, P1.y) < p.y && std::max(P0.x, P3.x) < p.x)) return false;
            P2 = p;
            return true;
        case 3:
            if (!(std::max(P0.y, P1.y) < p.y && p.x < std::min(P1.x, P2.x))) return false;
            P3 = p;
            return true;
        default: return false;
        }
    default: return false;
    }
}

} // namespace

namespace ts::window {
bool TransformDrag(int tool, int handle, POINT p, int d, const RECT& image, POINT* quad)
{
    return DragHandle(tool, handle, p, d, image, quad);
}
} // namespace ts::window

// Derives everything else from the four corners, so it must run after they change. Midpoint 4 + i
// lies between corner i and the next one, and the remainder joins corner 3 back to corner 0 for
// the left edge. During a drag only the corners move; the midpoints and squares catch up on
// release.
void TDibWindow::SetHandles()
{
    for (int i = 0; i < 4; ++i) ptQuad_[4 + i] = Mean(ptQuad_[i], ptQuad_[(i + 1) % 4]);
    for (int i = 0; i < 8; ++i) rcHandle_[i] = HandleSquare(ptQuad_[i]);
    std::copy(ptQuad_, ptQuad_ + 8, Para.ptQuad);
    std::copy(rcHandle_, rcHandle_ + 8, Para.rcHandle);
}

namespace {

// The box of the corner squares.
RECT SquaresBox(const RECT* squares)
{
    // The four corner squares are enough: a midpoint lies between two corners, so its square falls
    // inside this box too.
    RECT box = squares[0];
    for (int i = 1; i < 4; ++i) UnionRect(&box, &box, &squares[i]);
    return box;
}

} // namespace

// Starts the quadrilateral afresh as the upright box of rcMask, dropping any shape dragged before.
// Without an overlap with the picture it returns FALSE with the state untouched; otherwise rcMask
// itself is cut down to the overlap.
BOOL TDibWindow::EnterSkewMode()
{
    // The box being transformed lies inside the picture.
    RECT box;
    if (!IntersectRect(&box, &rcMask, &rcImage)) return FALSE;
    rcMask = box;
    bMarching = 0;
    bSkewMode = 1;
    ptQuad_[0] = POINT{box.left, box.top};
    ptQuad_[1] = POINT{box.right, box.top};
    ptQuad_[2] = POINT{box.right, box.bottom};
    ptQuad_[3] = POINT{box.left, box.bottom};
    SetHandles();
    if (HWindow) {
        RECT squares = SquaresBox(rcHandle_);
        POINT c[2] = {{squares.left, squares.top}, {squares.right, squares.bottom}};
        MyLPtoDP(c, 2);
        RECT client{c[0].x, c[0].y, short(c[1].x + 1), short(c[1].y + 1)};
        InvalidateRect(HWindow, &client, FALSE);
    }
    return TRUE;
}

// Wipes the outline and squares by copying the picture's bitmap back over them, with one pixel to
// spare. The selection box then becomes rcRgn, which after a step is the box of the transformed
// pixels, and the marching outline is switched on again.
void TDibWindow::ExitSkewMode()
{
    if (HWindow && hDDB) {
        RECT squares = SquaresBox(rcHandle_);
        InflateRect(&squares, 1, 1);
        HDC dc = GetDC(HWindow);
        CopyDDB(dc, &squares, hDDB, SRCCOPY);
        ReleaseDC(HWindow, dc);
    }
    rcMask = rcRgn;
    bSkewMode = 0;
    bMarching = 1;
    if (HWindow) InvalidateRect(HWindow, nullptr, FALSE);
}

// Expects the caller to have set R2_NOTXORPEN, under which a second drawing of the same lines
// restores the pixels. Each call that shows the frame thus needs one with the same corners to
// remove it. LineTo leaves out its end point, so a shared corner is not inverted twice.
void TDibWindow::InvertFrame(HDC dc, POINT* quad)
{
    POINT c[5] = {quad[0], quad[1], quad[2], quad[3], quad[0]};
    MyLPtoDP(c, 5);
    MoveTo(dc, c[0].x, c[0].y);
    for (int i = 1; i < 5; ++i) LineTo(dc, c[i].x, c[i].y);
}

void TDibWindow::DrawSkewRect(HDC dc)
{
    if (!dc) return;
    int saved = SaveDC(dc);
    SetViewportOrg(dc, 0, 0);
    POINT img[2] = {{rcImage.left, rcImage.top}, {rcImage.right, rcImage.bottom}};
    MyLPtoDP(img, 2);
    IntersectClipRect(dc, img[0].x, img[0].y, img[1].x, img[1].y);
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    InvertFrame(dc, ptQuad_);
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // Only scaling offers the edge handles. The squares are drawn at a fixed size in device units,
    // while the hit squares in rcHandle_ are measured in image pixels.
    int n = skewTool_ == TOOL_SCALE || Info.iTool == TOOL_SCALE ? 8 : 4;
    for (int i = 0; i < n; ++i) {
        POINT c = ptQuad_[i];
        MyLPtoDP(&c, 1);
        Rectangle(dc, c.x - 4, c.y - 4, c.x + 4, c.y + 4);
    }
    RestoreDC(dc, saved);
}

// Returns the first match, so where squares overlap on a small box a corner wins over an edge's
// midpoint; -1 means no handle was hit.
int TDibWindow::SkewGetArea(POINT p)
{
    for (int i = 0; i < 8; ++i)
        if (PtInRect(&rcHandle_[i], p)) return i;
    return -1;
}

void TDibWindow::SkewLButtonDown(TMessage&, POINT p)
{
    int tool = Info.iTool;
    if (!bSkewMode || hDC) return;
    int h = SkewGetArea(p);
    // Only the handles the tool offers start a drag; a miss changes nothing.
    if (h < 0 || (tool != TOOL_SCALE && !IsCorner(h))) return;
    // A distort drag starts again from the untransformed pixels with the
    // whole quadrilateral dragged so far.
    if (tool == TOOL_DISTORT && skewTool_ == TOOL_DISTORT && wUndo == (UNDO_SKEW | UNDO_DONE) && StashDib[2] &&
        RestorePiece()) {
        // RestorePiece in the condition has already put the old pixels back; the mask from before
        // the step follows. This has to precede FixChange, which commits the very step whose stash
        // is read here. The corners are left alone, so the drag goes on from the shape reached so
        // far.
        PutMaskPiece(StashDib[2], rcStash[3]);
        RgnFromMask();
        Refresh(rcImage);
    }
    FixChange();
    switch (tool) {
    // Taken from the box once and held for the whole drag, so rounding or refused positions cannot
    // make the pair distance drift.
    case TOOL_SKEW: skewPair_ = (h == 0 || h == 2) ? rcMask.bottom - rcMask.top : rcMask.right - rcMask.left; break;
    case TOOL_PERSPECTIVE_H: skewPair_ = rcMask.top + rcMask.bottom; break;
    case TOOL_PERSPECTIVE_V: skewPair_ = rcMask.left + rcMask.right; break;
    default: skewPair_ = 0; break;
    }
    skewHandle_ = h;
    // The capture brings the button's release here even when it happens outside the window. The
    // device context stays open, with its drawing mode and pen changed, until SkewLButtonUP puts
    // both back and releases it.
    SetCapture(HWindow);
    hDC = GetDC(HWindow);
    SavedROP = SetROP2(hDC, R2_NOTXORPEN);
    hPenSaved = static_cast<HPEN>(SelectObject(hDC, hPenLine ? hPenLine : GetStockObject(BLACK_PEN)));
    Info.bTracking = 1;
    // The squares go while the handle is dragged; the outline stays.
    RECT squares = SquaresBox(rcHandle_);
    InflateRect(&squares, 1, 1);
    CopyDDB(hDC, &squares, hDDB, SRCCOPY);
    // The copy above also wiped the old outline, so this draws it once on the plain picture, ready
    // for the first mouse move to remove.
    InvertFrame(hDC, ptQuad_);
    bMarching = 0;
}

void TDibWindow::SkewMouseMove(TMessage&, POINT p)
{
    if (!Info.bTracking || !hDC || skewHandle_ < 0 || !PtInRect(&rcImage, p)) return;
    // The frame is removed with the old corners before they change, then drawn with the new ones.
    // If DragHandle refuses, the same frame simply comes back.
    InvertFrame(hDC, ptQuad_);
    DragHandle(Info.iTool, skewHandle_, p, skewPair_, rcImage, ptQuad_);
    InvertFrame(hDC, ptQuad_);
}

// Works from the corners of the last accepted move and ignores the release point. The transform is
// prepared beside the picture, and only ApplyStep, through RedoSkew, changes the picture and mask.
void TDibWindow::SkewLButtonUP(TMessage&, POINT)
{
    if (!Info.bTracking) return;
    HCURSOR wait = SetCursor(LoadCursor(0, IDC_WAIT));
    Info.bTracking = 0;
    int tool = Info.iTool;
    if (hDC) {
        InvertFrame(hDC, ptQuad_);
        SetHandles();
        SelectObject(hDC, hPenSaved);
        SetROP2(hDC, SavedROP);
        ReleaseDC(HWindow, hDC);
        hDC = 0;
    }
    if (GetCapture() == HWindow) ReleaseCapture();
    skewHandle_ = -1;
    if (HWindow) InvalidateRect(HWindow, nullptr, FALSE);
    rcStash[0] = QuadBox(ptQuad_);
    // Receives the transformed pixels first and their mask second, both placed at rcStash[0] by
    // RedoSkew.
    TDib* out[2] = {nullptr, nullptr};
    POINT corners[4] = {ptQuad_[0], ptQuad_[1], ptQuad_[2], ptQuad_[3]};
    int done = 0;
    switch (tool) {
    case TOOL_SCALE: done = Dib->DibStretch(&rcMask, &rcStash[0], MaskDib, out); break;
    case TOOL_SKEW: done = Dib->DibSkew(&rcMask, &rcStash[0], corners, MaskDib, out); break;
    case TOOL_PERSPECTIVE_H: done = Dib->DibPerseH(&rcMask, &rcStash[0], corners, MaskDib, out); break;
    case TOOL_PERSPECTIVE_V: done = Dib->DibPerseV(&rcMask, &rcStash[0], corners, MaskDib, out); break;
    case TOOL_DISTORT:
        std::copy(corners, corners + 4, ptDistort_);
        done = Dib->DibDistort(&rcMask, &rcStash[0], corners, MaskDib, out);
        break;
    default: break;
    }
    // The mask before is kept as its piece.
    RECT extent = MaskExtent();
    TDib* before = done ? MaskPiece(extent) : nullptr;
    // KeepPiece comes last because it replaces the stored undo pixels; it saves the target box,
    // the only part RedoSkew pastes over. On failure the results are freed and the picture has not
    // been touched.
    if (!done || !before || !KeepPiece(rcStash[0])) {
        for (TDib* d : out)
            if (d) d->Clear(), delete d;
        if (before) before->Clear(), delete before;
        ReleaseUndo();
        SetCursor(wait);
        return;
    }
    // The stash now holds the results for redo and the old mask for undo, which goes back at
    // rcStash[3]; rcStash[1] is the box to return to. All of it, and skewTool_, must be set before
    // ApplyStep, which runs RedoSkew at once.
    StashDib[0] = out[0];
    StashDib[1] = out[1];
    StashDib[2] = before;
    rcStash[3] = extent;
    rcStash[1] = rcMask;
    rcStash[2] = SquaresBox(rcHandle_);
    skewTool_ = tool;
    SetCursor(wait);
    ApplyStep(UNDO_SKEW);
}

// Serves both the first application and later redos, since it pastes from the stash without using
// it up.
BOOL TDibWindow::RedoSkew()
{
    if (!StashDib[0] || !StashDib[1] || !undoPiece_) return FALSE;
    ResetMask();
    MaskDib->PasteDIB(&rcStash[0], StashDib[1]);
    RgnFromMask();
    Dib->PasteDIB(&rcStash[0], StashDib[0], StashDib[1]);
    // Distort keeps its dragged corners so that another drag can continue from them. The other
    // tools start again from the upright box of the result, which EnterSkewMode reads from rcMask.
    if (skewTool_ == TOOL_DISTORT) {
        std::copy(ptDistort_, ptDistort_ + 4, ptQuad_);
        SetHandles();
    } else {
        rcMask = rcStash[0];
        EnterSkewMode();
    }
    rcRgn = rcStash[0];
    Refresh(rcImage);
    return TRUE;
}

BOOL TDibWindow::UndoSkew()
{
    if (!StashDib[2] || !undoPiece_) return FALSE;
    PutMaskPiece(StashDib[2], rcStash[3]);
    RgnFromMask();
    // Copies the old pixels back rather than swapping them, so the stored piece still holds them
    // for another undo after a redo.
    RestorePiece();
    rcMask = rcStash[1];
    rcRgn = rcStash[1];
    EnterSkewMode();
    Refresh(rcImage);
    return TRUE;
}
