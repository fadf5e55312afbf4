// The retouch tools: blur (tool 17), smudge (16) and clone (15). They mix
// colours already in the picture instead of laying one, with the stroke
// engine of the painting tools.
//
// The clone's source is set by a Shift-drag from the point to copy from to
// the point where painting will begin; the vector between them is kept in
// the clone's tip, and each later stroke copies from the painting position
// minus it. A caret marks the source while the button is down.
#include <cstring>

#include "editor/outside/kvtutl/brush_tip.h"
#include "editor/window/TDibWindow.h"
#include "editor/window/stroke_state.h"
#include "platform/owl/application.h"

namespace {

constexpr int kBlur = int(ts::paint::StampPaint::Blur);
constexpr UINT kCaretBlink = 32000; // ms: the marker stays put while painting
constexpr int kCaretHalf = 8; // the marker is 16 x 16 around the source
constexpr std::size_t kTipCloneX = 27, kTipCloneY = 29;

UINT gBlinkBefore = 0; // the caret blink time to give back with the marker

void PutWord(BYTE* p, std::size_t at, int v)
{
    WORD w = WORD(v);
    std::memcpy(p + at, &w, 2);
}

POINT Minus(POINT a, int dx, int dy) { return POINT{std::int16_t(a.x - dx), std::int16_t(a.y - dy)}; }

HINSTANCE ProgramInstance()
{
    TApplication* app = CurrentApplication();
    return app ? app->hInstance : 0;
}

} // namespace

// --- blur ---

void TDibWindow::BlurLButtonDown(TMessage&, POINT p) { StartToolStroke(hBlur, p, TOOL_BLUR); }
void TDibWindow::BlurMouseMove(TMessage& msg, POINT p) { PaintStamp(msg, p, kBlur, 0); }
void TDibWindow::BlurLButtonUP(TMessage&, POINT) { BrushLButtonUP(TOOL_BLUR, hBlur); }
void TDibWindow::BlurRButtonDown(TMessage&) { BrushRButtonDown(TOOL_BLUR, hBlur); }

// --- smudge ---

void TDibWindow::SmudgeLButtonDown(TMessage&, POINT p) { StartToolStroke(hSmudge, p, TOOL_SMUDGE); }
void TDibWindow::SmudgeMouseMove(TMessage& msg, POINT p) { SmudgeStamp(msg, p); }
void TDibWindow::SmudgeLButtonUP(TMessage&, POINT) { BrushLButtonUP(TOOL_SMUDGE, hSmudge); }
void TDibWindow::SmudgeRButtonDown(TMessage&) { BrushRButtonDown(TOOL_SMUDGE, hSmudge); }

// Walks from the last stamp point to p a pixel at a time, each step pulling
// the slice of pixels behind into the slice under the tip.
void TDibWindow::SmudgeStamp(TMessage& msg, POINT p)
{
    if (!Info.bTracking || !hMemDC) return;
    ts::paint::StrokeState& st = ts::paint::CurrentStroke();
    const bool restore = CtrlHeld(msg);
    if (!NextStamp(p, st.tip.maxStamps != 0)) return;
    auto show = [this](int x, int y, DWORD v) { ShowPixel(x, y, v); };
    POINT s = Info.ptStart;
    while (s.x != p.x || s.y != p.y) {
        const POINT n = ts::paint::SmudgeNext(s, p);
        ts::paint::SmudgeStep(st.canvas, st.tip, s, n, restore, show);
        s = n;
        Info.ptStart = n;
    }
    ShowStamp();
}

// --- clone ---

void TDibWindow::MakeCloneCaret()
{
    BrushParam.hCaretBmp = LoadBitmap(ProgramInstance(), "CARET");
    if (!BrushParam.hCaretBmp) return;
    CreateCaret(HWindow, BrushParam.hCaretBmp, 0, 0);
    gBlinkBefore = GetCaretBlinkTime();
    SetCaretBlinkTime(kCaretBlink);
}

// The marker centred on an image point.
void TDibWindow::PlaceCloneCaret(POINT source)
{
    if (!BrushParam.hCaretBmp) return;
    POINT c = source;
    MyLPtoDP(&c, 1);
    BrushParam.ptCaret = Minus(c, kCaretHalf, kCaretHalf);
    SetCaretPos(BrushParam.ptCaret.x, BrushParam.ptCaret.y);
}

void TDibWindow::EndCloneCaret()
{
    if (!BrushParam.hCaretBmp) return;
    HideCaret(HWindow);
    DestroyCaret();
    DeleteObject(BrushParam.hCaretBmp);
    BrushParam.hCaretBmp = 0;
    SetCaretBlinkTime(gBlinkBefore);
}

void TDibWindow::CloneLButtonDown(TMessage& msg, POINT p)
{
    BrushParam.bCloneActive = 0;
    Info.bTracking = 0;
    EndCloneCaret();
    MakeCloneCaret();
    if (msg.WParam & MK_SHIFT) {
        // Setting the source: the tip holds the offset from here to the release.
        if (!hClone) hClone = KvtDefaultTip(0, 10, 0, 1, 0, 0, 0, 0, 0);
        BrushParam.lpTip = hClone ? static_cast<BYTE*>(GlobalLock(hClone)) : nullptr;
        if (!BrushParam.lpTip) {
            EndCloneCaret();
            return;
        }
        Info.bTracking = 1;
        Info.ptStart = p;
        SetCapture(HWindow);
        PlaceCloneCaret(p);
        if (BrushParam.hCaretBmp) ShowCaret(HWindow);
        return;
    }
    if (!BrushLButtonDown(hClone, p)) {
        EndCloneCaret();
        return;
    }
    BrushParam.bCloneActive = 1;
    const ts::paint::TipView& t = ts::paint::CurrentStroke().tip;
    PlaceCloneCaret(Minus(p, t.cloneX, t.cloneY));
    if (BrushParam.hCaretBmp) ShowCaret(HWindow);
    if (HCURSOR c = LoadCursor(ProgramInstance(), "STAMP_ON")) hCurSaved = SetCursor(c);
}

void TDibWindow::CloneMouseMove(TMessage& msg, POINT p) { CloneStamp(msg, p); }

void TDibWindow::CloneStamp(TMessage& msg, POINT p)
{
    if (!BrushParam.bCloneActive || !Info.bTracking || !hMemDC) return;
    ts::paint::StrokeState& st = ts::paint::CurrentStroke();
    const bool restore = CtrlHeld(msg);
    // No stamp limit; the spacing as for the other brushes.
    BrushParam.iDistance += std::abs(p.x - Info.ptStart.x) + std::abs(p.y - Info.ptStart.y);
    if (BrushParam.iStamps && st.tip.spacing && BrushParam.iDistance < st.tip.spacing) return;
    BrushParam.iDistance = 0;
    BrushParam.iStamps = 1;
    PlaceCloneCaret(Minus(p, st.tip.cloneX, st.tip.cloneY));
    if (BrushParam.hCaretBmp) HideCaret(HWindow);
    ts::paint::CloneStamp(st.canvas, st.tip, p, restore, [this](int x, int y, DWORD v) { ShowPixel(x, y, v); });
    ShowStamp();
    Info.ptStart = p;
    if (BrushParam.hCaretBmp) ShowCaret(HWindow);
}

void TDibWindow::CloneLButtonUP(TMessage&, POINT p)
{
    if (BrushParam.bCloneActive) {
        BrushLButtonUP(TOOL_CLONE, hClone);
    } else if (Info.bTracking) {
        Info.bTracking = 0;
        if (BrushParam.lpTip) {
            PutWord(BrushParam.lpTip, kTipCloneX, p.x - Info.ptStart.x);
            PutWord(BrushParam.lpTip, kTipCloneY, p.y - Info.ptStart.y);
            GlobalUnlock(hClone);
            BrushParam.lpTip = nullptr;
        }
        if (GetCapture() == HWindow) ReleaseCapture();
    }
    BrushParam.bCloneActive = 0;
    EndCloneCaret();
}

void TDibWindow::CloneRButtonDown(TMessage&) { BrushRButtonDown(TOOL_CLONE, hClone); }
