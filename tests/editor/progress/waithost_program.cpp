// A small program that links the tsdib library and runs long image
// operations with itself as the owner of progress dialogs, as the editor's
// frame does:
//   F2  a cancellable conversion of a large 24-bit image to grey;
//   F3  a row-counted operation without cancel (the program's own rows);
//   F4  a byte-counted transfer (OpenWaitDlg with a total);
//   F5  a text-only notice (OpenWaitDlg with total 0).
// While an operation runs, the program stops at a given number of its 55 ms
// timer ticks (F2) or rows (F3-F5) until the test lets it go on, so that a
// test can look at the screen and act as the user would meanwhile. What it sees goes
// to the state the tests read through the exported WAITHOSTSTATE.
#include <cstring>

#include "editor/core/TDib.h"
#include "editor/window/tsdib_library.h"
#include "platform/owl/application.h"
#include "platform/owl/window.h"
#include "tests/editor/progress/waithost_state.h"

namespace {

WaitHostState state;
constexpr UINT kPauseTimer = 7;

// Stops, when a stop is due, until the test lets the program go on; input
// given meanwhile waits in the queues as it would for a busy program.
void PauseIfDue()
{
    if (state.pauses <= 0) return;
    --state.pauses;
    ++state.paused;
    state.holding = true;
    ts::kernel::WaitUntil([] { return !state.holding; });
}

class THostWindow : public TWindow {
public:
    THostWindow() : TWindow(nullptr, "WaitHost")
    {
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = 600;
        Attr.H = 400;
    }

    void SetupWindow() override
    {
        TWindow::SetupWindow();
        TDib::Parent = this;
        TDib::hParent = HWindow;
    }

    void WMKeyDown(RTMessage msg)
    {
        switch (msg.WParam) {
        case VK_F2: Convert(); break;
        case VK_F3: Rows(); break;
        case VK_F4: Transfer(); break;
        case VK_F5: Notice(); break;
        default: break;
        }
    }
    void WMLButtonDown(RTMessage) { ++state.clicks; }
    void WMTimer(RTMessage msg)
    {
        if (msg.WParam == kPauseTimer) PauseIfDue();
    }

    DECLARE_RESPONSE_TABLE(THostWindow);

private:
    void Begin()
    {
        state.result = -1;
        state.paused = 0;
        state.blocksBefore = long(ts::kernel::GlobalBlockCount());
    }
    void End(int result)
    {
        state.result = result;
        state.blocksAfter = long(ts::kernel::GlobalBlockCount());
        state.ownerEnabled = IsWindowEnabled(HWindow) ? 1 : 0;
        state.captureAfter = GetCapture();
        ++state.runs;
    }

    void Convert()
    {
        Begin();
        TDib image(24, DWORD(state.width), DWORD(state.height));
        SetTimer(HWindow, kPauseTimer, 55, nullptr);
        TDib* grey = image.Dib24to8();
        KillTimer(HWindow, kPauseTimer);
        End(grey ? 1 : 0);
        if (grey) {
            grey->Clear();
            delete grey;
        }
        image.Clear();
        state.blocksAfter = long(ts::kernel::GlobalBlockCount());
    }

    void Rows()
    {
        TDib image;
        Begin();
        image.InitCursor(state.text, DWORD(state.height), 0);
        int ok = 1;
        for (int y = 0; y < state.height && ok; ++y) {
            ok = image.MySetCursor();
            PauseIfDue();
        }
        image.ResetCursor();
        End(ok);
    }

    void Transfer()
    {
        TDib image;
        Begin();
        image.OpenWaitDlg(state.text, DWORD(state.height) * 1000);
        for (int y = 0; y < state.height; ++y) {
            image.SetWaitDlg(1000);
            PauseIfDue();
        }
        image.CloseWaitDlg();
        End(1);
    }

    void Notice()
    {
        TDib image;
        Begin();
        image.OpenWaitDlg(state.text, 0);
        for (int y = 0; y < state.height; ++y) {
            image.SetWaitDlg(1000);  // nothing to count on a notice
            PauseIfDue();
        }
        image.CloseWaitDlg();
        End(1);
    }
};

DEFINE_RESPONSE_TABLE(THostWindow, TWindow)
    EV_MESSAGE(WM_KEYDOWN, THostWindow::WMKeyDown),
    EV_MESSAGE(WM_LBUTTONDOWN, THostWindow::WMLButtonDown),
    EV_MESSAGE(WM_TIMER, THostWindow::WMTimer),
END_RESPONSE_TABLE(THostWindow, TWindow);

// What the library's start made: its brushes and cursors, and the four
// frame patterns as their bits.
void ReadStartWork(HINSTANCE lib)
{
    const ts::dib::LibraryShared& shared = ts::dib::TsdibShared();
    for (int i = 0; i < 4; ++i) {
        state.brushes += shared.brushes[i] != 0;
        state.cursors += TDib::hCur[i] != 0;
        HBITMAP bmp = lib >= 32 ? LoadBitmap(lib, MAKEINTRESOURCE(WORD(100 + i))) : 0;
        if (!bmp) continue;
        BITMAP info{};
        GetObject(bmp, sizeof info, &info);
        state.patternWidth[i] = info.bmWidth;
        state.patternHeight[i] = info.bmHeight;
        GetBitmapBits(bmp, sizeof state.patternBits[i], state.patternBits[i]);
        DeleteObject(bmp);
    }
    state.devDepth = shared.display.devDepth;
}

class THostApp : public TApplication {
public:
    using TApplication::TApplication;
    void InitMainWindow() override { MainWindow = new THostWindow; }
};

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    state = WaitHostState{};
    THostApp app("WaitHost", instance, previous, cmdLine, cmdShow);
    // The linked library, started by name; a second load is the same module.
    HINSTANCE lib = LoadLibrary("Tsdib.dll");
    HINSTANCE again = LoadLibrary("TSDIB.DLL");
    state.library = lib;
    state.sameModule = lib >= 32 && again == lib;
    if (again >= 32) FreeLibrary(again);
    if (TModule* m = ts::dib::TsdibModule()) {
        std::strncpy(state.moduleName, m->Name ? m->Name : "", sizeof state.moduleName - 1);
        state.moduleInstance = m->hInstance;
        state.moduleStatus = m->Status;
    }
    state.appIsTaskModule = CurrentModule() == &app;
    ReadStartWork(lib);
    app.Run();
    TDib::Parent = nullptr;
    TDib::hParent = 0;
    if (lib >= 32) FreeLibrary(lib);
    return app.Status;
}

const ts::ModuleExport kExports[] = {{"WAITHOSTSTATE", 1, reinterpret_cast<void*>(&WaitHostStateOf)}};

} // namespace

WaitHostState* WaitHostStateOf() { return &state; }

TS_PROGRAM("WAITHOST", kExports, WinMain)
