// A small MDI program that links the tsdib library and shows document
// windows in its frame, as the editor does: it answers the windows' messages
// to the frame (colour and information updates, palette queries), marches
// the active document's selection frame from its idle processing, and
// records every tool member the windows' dispatch reaches.
#include <cstdio>

#include "editor/window/TDibWindow.h"
#include "editor/window/tsdib_library.h"
#include "platform/owl/application.h"
#include "platform/owl/mdi.h"
#include "tests/editor/window/dochost_state.h"

namespace {

// The one record that the windows, the frame, the application and the tests share. Tests hold a
// plain pointer to it, so a new run assigns into this object and the address stays the same.
DocHostState state;
TDibWindow* OpenDocument(const char* title, const char* fileName, TDib* image, int x, int y, int w, int h);

// Stores the name and the client point as one string: a press at (10, 20) becomes
// "BrushLButtonDown 10,20". snprintf cuts text that is too long for the buffer, but the longest
// name used here, 19 characters, fits with two full int values.
void Record(const char* name, POINT p)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %d,%d", name, p.x, p.y);
    state.calls.push_back(text);
}
void Record(const char* name) { state.calls.push_back(name); }

// A stroke tool as the painting tools run one: tracking and the capture from
// the press to the release.
class TRecordingWindow : public TDibWindow {
public:
    using TDibWindow::TDibWindow;

    // Info is a static of TDibWindow, so the tracking flag holds for all document windows at once.
    // Each press recorded here needs its EndStroke, or later mouse messages in another window also
    // see a stroke in progress. The capture keeps moves and the release coming to this window when
    // the pointer leaves it.
    void StartStroke(const char* name, POINT p)
    {
        Record(name, p);
        Info.bTracking = 1;
        SetCapture(HWindow);
    }
    // Undoes StartStroke. The flag goes down before the capture is given up, so whatever runs on
    // the release already finds the stroke over.
    void EndStroke(const char* name, POINT p)
    {
        Record(name, p);
        Info.bTracking = 0;
        ReleaseCapture();
    }

    // The record comes first, so it stands before anything the library's own press handling may
    // add to the list.
    void LineLButtonDown(TMessage& m, POINT p) override
    {
        Record("LineLButtonDown", p), TDibWindow::LineLButtonDown(m, p);
    }
    // The rubber line ends; nothing is drawn or handed on.
    void LineLButtonUP(TMessage&, POINT p) override { Record("LineLButtonUP", p), EndRubberLine(); }
    void GradLButtonUP(TMessage&, POINT p) override { Record("GradLButtonUP", p), EndRubberLine(); }
    // Unlike the line and gradient releases, this one goes on to the library's code after it is
    // recorded.
    void RotLButtonUP(POINT p) override { Record("RotLButtonUP", p), TDibWindow::RotLButtonUP(p); }
    void LineRButtonDown(TMessage&) override { Record("LineRButtonDown"); }
    void GradRButtonDown(TMessage&) override { Record("GradRButtonDown"); }
    void SelectLButtonDown(TMessage&, POINT p) override { StartStroke("SelectLButtonDown", p); }
    void SelectArea(POINT p) override { Record("SelectArea", p); }
    void SelectLButtonUP(POINT p) override { EndStroke("SelectLButtonUP", p); }
    void LassoMouseMove(TMessage&, POINT p) override { Record("LassoMouseMove", p); }
    void LassoLButtonUP(TMessage&, POINT p) override { EndStroke("LassoLButtonUP", p); }
    void LassoAddCorner(TMessage&, POINT p) override { Record("LassoAddCorner", p); }
    void SelectRButtonDown() override { Record("SelectRButtonDown"); }
    // A move is marked by bMove alone, from this press to MoveLButtonUP; it sets neither the
    // tracking flag nor the capture.
    void MoveLButtonDown(TMessage&, POINT p) override { Record("MoveLButtonDown", p), bMove = 1; }
    void MoveMouseMove(POINT p) override { Record("MoveMouseMove", p); }
    void MoveLButtonUP(POINT p) override { Record("MoveLButtonUP", p), bMove = 0; }
    void MakeRegion(HRGN r) override { Record("MakeRegion"), TDibWindow::MakeRegion(r); }
    // Stands in for the colour search with a region of one pixel. The right and bottom edges of a
    // region are exclusive, so (10, 20) gives the rectangle 10,20,11,21. Each call creates a new
    // region and keeps no handle to it here.
    HRGN GrowRegion(POINT p) override { return Record("GrowRegion", p), CreateRectRgn(p.x, p.y, p.x + 1, p.y + 1); }
    void ToleranceDialog() override
    {
        Record("ToleranceDialog");
        if (state.realDialogs) TDibWindow::ToleranceDialog();
    }
    // A single click with no stroke: nothing is tracked or captured, so no release has to follow.
    // The text and paste presses work the same way.
    void BucketLButtonDown(TMessage&, POINT p) override { Record("BucketLButtonDown", p); }
    void PencilLButtonDown(TMessage&, POINT p) override { StartStroke("PencilLButtonDown", p); }
    void PencilMouseMove(TMessage&, POINT p) override { Record("PencilMouseMove", p); }
    void PencilLButtonUP(TMessage&, POINT p) override { EndStroke("PencilLButtonUP", p); }
    void EraseLButtonDown(TMessage&, POINT p) override { StartStroke("EraseLButtonDown", p); }
    void EraseMouseMove(TMessage&, POINT p) override { Record("EraseMouseMove", p); }
    void EraseLButtonUP(TMessage&, POINT p) override { EndStroke("EraseLButtonUP", p); }
    void EraseRButtonDown(TMessage&) override { Record("EraseRButtonDown"); }
    void BrushLButtonDown(TMessage&, POINT p) override { StartStroke("BrushLButtonDown", p); }
    void BrushMouseMove(TMessage&, POINT p) override { Record("BrushMouseMove", p); }
    void BrushLButtonUP(TMessage&, POINT p) override { EndStroke("BrushLButtonUP", p); }
    void BrushRButtonDown(TMessage&) override { Record("BrushRButtonDown"); }
    void AirBrushLButtonDown(TMessage&, POINT p) override { StartStroke("AirBrushLButtonDown", p); }
    void AirBrushMouseMove(TMessage&, POINT p) override { Record("AirBrushMouseMove", p); }
    void AirBrushLButtonUP(TMessage&, POINT p) override { EndStroke("AirBrushLButtonUP", p); }
    void AirBrushRButtonDown(TMessage&) override { Record("AirBrushRButtonDown"); }
    void CloneLButtonDown(TMessage&, POINT p) override { StartStroke("CloneLButtonDown", p); }
    void CloneMouseMove(TMessage&, POINT p) override { Record("CloneMouseMove", p); }
    void CloneLButtonUP(TMessage&, POINT p) override { EndStroke("CloneLButtonUP", p); }
    void CloneRButtonDown(TMessage&) override { Record("CloneRButtonDown"); }
    void SmudgeLButtonDown(TMessage&, POINT p) override { StartStroke("SmudgeLButtonDown", p); }
    void SmudgeMouseMove(TMessage&, POINT p) override { Record("SmudgeMouseMove", p); }
    void SmudgeLButtonUP(TMessage&, POINT p) override { EndStroke("SmudgeLButtonUP", p); }
    void SmudgeRButtonDown(TMessage&) override { Record("SmudgeRButtonDown"); }
    void BlurLButtonDown(TMessage&, POINT p) override { StartStroke("BlurLButtonDown", p); }
    void BlurMouseMove(TMessage&, POINT p) override { Record("BlurMouseMove", p); }
    void BlurLButtonUP(TMessage&, POINT p) override { EndStroke("BlurLButtonUP", p); }
    void BlurRButtonDown(TMessage&) override { Record("BlurRButtonDown"); }
    void TextLButtonDown(TMessage&, POINT p) override { Record("TextLButtonDown", p); }
    void PasteLButtonDown(TMessage&, POINT p) override { Record("PasteLButtonDown", p); }
    void SkewLButtonDown(TMessage&, POINT p) override { StartStroke("SkewLButtonDown", p); }
    void SkewMouseMove(TMessage&, POINT p) override { Record("SkewMouseMove", p); }
    void SkewLButtonUP(TMessage&, POINT p) override { EndStroke("SkewLButtonUP", p); }
    // With realSave off the caller is told the save succeeded though no file is written and the
    // document's modified count is not touched here. Tests that look at the file or the count must
    // turn realSave on first.
    BOOL Save() override { return Record("Save"), state.realSave ? TDibWindow::Save() : TRUE; }
    void Paint(HDC dc, PAINTSTRUCT& ps) override
    {
        state.paints.push_back(ps.rcPaint);
        TDibWindow::Paint(dc, ps);
    }
};

class THostFrame : public TMDIFrame {
public:
    THostFrame() : TMDIFrame("DocHost", nullptr)
    {
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = GetSystemMetrics(SM_CXSCREEN);
        Attr.H = GetSystemMetrics(SM_CYSCREEN);
    }
    // The window handle is published only after the base class has done its setup. Tests post
    // kRunAction to that handle, so no action can arrive before this point.
    void SetupWindow() override
    {
        TMDIFrame::SetupWindow();
        state.frame = HWindow;
        state.frameObject = this;
        // The frame owns the progress dialogs, as the editor's does.
        TDib::Parent = this;
        TDib::hParent = HWindow;
    }
    void CMRunAction(RTMessage)
    {
        // The action is moved out and the member cleared before the call. An action may open a
        // dialog that pumps messages, and a new action can then be stored without destroying the
        // one still running. The explicit null is needed because a moved-from std::function has no
        // defined content; a second command without a new action then does nothing.
        auto action = std::move(state.action);
        state.action = nullptr;
        if (action) action();
    }
    void CMColourChanged(RTMessage) { ++state.colourCommands; }
    void WMInfoChanged(RTMessage) { ++state.infoMessages; }
    void WMQueryNewPalette(RTMessage msg)
    {
        ++state.paletteQueries;
        // The query is only counted; default processing still supplies the answer.
        DefWndProc(msg);
    }
    DECLARE_RESPONSE_TABLE(THostFrame);
};

DEFINE_RESPONSE_TABLE(THostFrame, TMDIFrame)
EV_COMMAND(kRunAction, THostFrame::CMRunAction), EV_COMMAND(CM_COLORCHANGED, THostFrame::CMColourChanged),
    EV_MESSAGE(WM_INFOCHANGED, THostFrame::WMInfoChanged),
    EV_MESSAGE(WM_QUERYNEWPALETTE, THostFrame::WMQueryNewPalette), END_RESPONSE_TABLE(THostFrame, TMDIFrame);

class THostApp : public TApplication {
public:
    using TApplication::TApplication;
    void InitMainWindow() override { MainWindow = new THostFrame; }
    // Cycles are counted even when marching is off. The static cast holds because InitMainWindow
    // makes no other kind of main window, while the active child may be null or of another class
    // and so is tested with a dynamic cast.
    void IdleAction() override
    {
        ++state.idleCycles;
        auto* frame = static_cast<THostFrame*>(MainWindow);
        if (!state.marchOnIdle || !frame) return;
        if (auto* doc = dynamic_cast<TDibWindow*>(frame->ActiveChild)) doc->UniUni();
    }
};

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    // Clears what an earlier run left behind. This must come before open is set, because the fresh
    // state has a null open.
    state = DocHostState{};
    state.open = &OpenDocument;
    THostApp app("DocHost", instance, previous, cmdLine, cmdShow);
    HINSTANCE lib = LoadLibrary("Tsdib.dll");
    app.Run();
    // These statics outlive the frame, so they are cleared once the message loop has ended.
    TDib::Parent = nullptr;
    TDib::hParent = 0;
    // LoadLibrary returns an error code below 32 on failure, and such a value must not be passed
    // to FreeLibrary.
    if (lib >= 32) FreeLibrary(lib);
    return app.Status;
}

TDibWindow* OpenDocument(const char* title, const char* fileName, TDib* image, int x, int y, int w, int h)
{
    auto* frame = static_cast<THostFrame*>(state.frameObject);
    TDibWindow* doc = state.plainWindows ? new TDibWindow(frame, title, fileName, image)
                                         : new TRecordingWindow(frame, title, fileName, image);
    // Position and size have to be in Attr before MakeWindow, which creates the window from them.
    doc->Attr.X = x, doc->Attr.Y = y, doc->Attr.W = w, doc->Attr.H = h;
    if (!CurrentApplication()->MakeWindow(doc)) return nullptr;
    return doc;
}

// The fixture finds the state by this exported name through GetProcAddress, so the two spellings
// must agree.
const ts::ModuleExport kExports[] = {{"DOCHOSTSTATE", 1, reinterpret_cast<void*>(&DocHostStateOf)}};

} // namespace

DocHostState* DocHostStateOf()
{
    // Set here as well as in WinMain, so the pointer is usable whenever the state is asked for.
    state.open = &OpenDocument;
    return &state;
}

TS_PROGRAM("DOCHOST", kExports, WinMain)
