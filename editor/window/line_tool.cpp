// The line (tool 9) and the gradient's hand-over (tool 8). Both drag the
// rubber line of the dispatch; at the release the line is drawn into the
// picture as one filter-kind step, or the gradient's end points go to the
// program, which renders it.
#include <cstdio>
#include <cstdlib>

#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/window/TDibWindow.h"
#include "editor/window/paint_texts.h"
#include "platform/owl/dialog.h"

namespace {

constexpr UINT kGradientReady = 0x0400; // WM_USER: Para holds the gradient's line
constexpr int kGradientRectangular = 1;
constexpr int kWidthDigits = 3;

} // namespace

void TDibWindow::LineLButtonUP(TMessage&, POINT)
{
    if (!Info.bTracking) return;
    POINT a = Info.ptStart, b = Info.ptEnd;
    // The rubber line goes before the real one is drawn.
    EndRubberLine();
    HGLOBAL before = KvtDuplicateBlock(Dib->hDib);
    if (!before) return;
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    lopnPen.lopnColor = dwForeColor;
    HGLOBAL drawn = KvtDrawLine(Dib->hDib, a, b, lopnPen, IsRectEmpty(&rcMask) ? 0 : MaskDib->hDib);
    RECT r = KvtLineRect(a, b, lopnPen.lopnWidth.x, wWidth, wHeight);
    TDib line;
    // The drawn piece must be exactly the line's rectangle at the picture's depth.
    bool fits = drawn && line.SetHandle(drawn) && line.Header.biWidth == r.right - r.left &&
        line.Header.biHeight == r.bottom - r.top && line.Header.biBitCount == Dib->Header.biBitCount;
    if (fits) {
        ReleaseUndo();
        UndoDib->SetHandle(before);
        Dib->PasteDIB(&r, &line, UINT(0));
        wUndo = UNDO_DONE | UNDO_FILTER;
        UpdateDDBfromDIB(&r, Dib);
        UpdateSelection(&r);
        ++iModified;
    } else {
        GlobalFree(before);
    }
    if (line.hDib)
        line.Clear();
    else if (drawn)
        GlobalFree(drawn);
    SetCursor(previous);
}

int TDibWindow::LineWidthOf(const char* text)
{
    long v = text ? std::strtol(text, nullptr, 10) : 0;
    return v < 1 ? 1 : v > 10 ? 10 : int(v);
}

void TDibWindow::LineRButtonDown(TMessage&)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%d", KvtPenWidth(lopnPen.lopnWidth.x));
    auto* dialog =
        new TInputDialog(this, ts::dib::kTextLineCaption, ts::dib::kTextLinePrompt, buffer, kWidthDigits + 1);
    if (GetModule()->ExecDialog(dialog) == IDOK) lopnPen.lopnWidth.x = std::int16_t(LineWidthOf(buffer));
}

void TDibWindow::GradLButtonUP(TMessage&, POINT p)
{
    if (!Info.bTracking) return;
    // The end point the rubber line showed: constrained and inside the picture.
    p = FixDragDirction(iDragDir, Info.ptStart, p);
    FitPoint(&rcImage, &p);
    POINT start = Info.ptStart;
    if (BlendType != kGradientRectangular && p.x == start.x && p.y == start.y) {
        EndRubberLine();
        MessageBox(HWindow, ts::dib::kTextTooClose, ts::dib::kTextError, MB_OK | MB_ICONHAND);
        return;
    }
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    EndRubberLine();
    Para.ptQuad[0] = start;
    Info.ptEnd = Para.ptQuad[1] = p;
    Para.ptQuad[2].x = std::int16_t(BlendType);
    if (HWND frame = FrameWindow()) PostMessage(frame, kGradientReady, 0, 0);
    RECT r;
    MakeRectfromPoint(&r, start, p);
    UpdateSelection(&r);
    SetCursor(previous);
}
