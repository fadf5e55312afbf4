// A small program written against the class library: a main window with a
// menu and a scrolling child, idle work counted, a close that can be refused.
// The test reads its state through OwlDemoState.
#include <cstring>

#include "platform/owl/owl.h"
#include "tests/platform/owl/program_states.h"

// Declared ahead of the unnamed namespace so that the export table inside can take its address. C
// linkage keeps the plain name, and default visibility exports it even in a build that hides
// symbols.
extern "C" __attribute__((visibility("default"))) OwlDemoState* OwlDemoStateOf();

namespace {

// Static data of the module: the address handed to the test stays the same when WinMain assigns
// fresh contents.
OwlDemoState state;

// Paints one 16 x 16 red square at logical (0, 0): the scroller's origin
// moves it on the screen.
class TPictureView : public TWindow {
public:
    explicit TPictureView(TWindowsObject* parent) : TWindow(parent, nullptr)
    {
        Attr.Style |= WS_VSCROLL | WS_HSCROLL | WS_BORDER;
        Attr.X = 10;
        Attr.Y = 10;
        Attr.W = 200;
        Attr.H = 150;
        Attr.Id = 100;
        // One scroll unit is 8 pixels, with ranges of 80 units across and 25 down. A thumb
        // position of 30 on the vertical bar therefore ends at 25.
        Scroller = new TScroller(this, 8, 8, 80, 25);
    }
    LPCSTR GetClassName() override { return "OwlPictureView"; }
    void Paint(HDC dc, PAINTSTRUCT&) override
    {
        ++state.paints;
        // FillRect leaves out the right and bottom edges, so pixels 0 to 15 are red. After one
        // unit down, screen rows 0 to 7 still are.
        RECT r{0, 0, 16, 16};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, red);
        // The brush is made anew on each paint and is not released with the device context.
        DeleteObject(red);
        // Positions are recorded while painting, so the test sees a scroll after the repaint it
        // causes.
        state.scrollX = Scroller->XPos;
        state.scrollY = Scroller->YPos;
    }
};

// The settings dialog's transfer buffer: one field per control, in the
// order the control objects were made.
#pragma pack(push, 1)
struct SettingsTransfer {
    char name[20];
    WORD feather;
    // Packing puts this pointer at offset 22, straight after the 20-byte name and the 2-byte
    // number; with padding it would move and the transfer would read the wrong bytes. The list
    // itself stays in the caller's object.
    TComboBoxData* mode;
};
#pragma pack(pop)

// Keeps the caller's buffer by address, so the buffer must live until the dialog has closed. The
// controls register with their parent as they are constructed, which is why the pointers are not
// kept.
class TSettingsDialog : public TDialog {
public:
    TSettingsDialog(TWindowsObject* parent, SettingsTransfer* buffer) : TDialog(parent, "SETTINGS")
    {
        new TEdit(this, 101, sizeof buffer->name);
        new TCheckBox(this, 102);
        new TComboBox(this, 103, 20);
        TransferBuffer = buffer;
    }
};

class TDemoWindow : public TWindow {
public:
    TDemoWindow() : TWindow(nullptr, "OWL demo")
    {
        Attr.X = 50;
        Attr.Y = 40;
        Attr.W = 400;
        Attr.H = 300;
        AssignMenu("Commands");
        view = new TPictureView(this);
    }
    LPCSTR GetClassName() override { return "OwlDemoFrame"; }
    void SetupWindow() override
    {
        // The base call creates the child windows, so it has to come before the view's handle is
        // read.
        TWindow::SetupWindow();
        state.mainWindow = HWindow;
        state.scrollingChild = view->HWindow;
    }
    BOOL CanClose() override { return state.refuseClose ? FALSE : TWindow::CanClose(); }
    void CMFileNew(RTMessage) { ++state.newCommands; }
    void CMMark(RTMessage) { ++state.markCommands; }
    void CMExit(RTMessage) { CloseWindow(); }
    void CMSettings(RTMessage)
    {
        // This list and the buffer below are locals whose addresses go to the dialog. That works
        // because ExecDialog is modal and returns after the dialog has closed.
        TComboBoxData modes;
        modes.AddString("RGB", TRUE);
        modes.AddString("Grey");
        modes.AddString("CMYK");
        SettingsTransfer buffer{"start", 0, &modes};
        state.settingsResult = GetModule()->ExecDialog(new TSettingsDialog(this, &buffer));
        std::strcpy(state.settingsName, buffer.name);
        state.feather = buffer.feather;
        std::strcpy(state.mode, modes.Selection.c_str());
    }
    void CMOpen(RTMessage)
    {
        // Carries the pattern in and the chosen path out.
        char path[kFileDialogPathSize] = "*.*";
        state.openResult = GetModule()->ExecDialog(new TFileDialog(this, "FILEOPEN", path));
        std::strcpy(state.openPath, path);
    }
    // A modeless dialog: its Cancel destroys the window and deletes the object.
    void CMModeless(RTMessage)
    {
        // Made with new and not remembered here, because the object's life ends with its window.
        auto* dialog = new TDialog(this, "SETTINGS");
        if (dialog->Create()) dialog->Show(SW_SHOW);
    }
    void CMPump(RTMessage)
    {
        MSG msg;
        // The state starts at -1, so a count of 0 or more tells the test that this handler ran.
        state.pumpedMessages = 0;
        // The limit of 1000 ends the loop even if dispatching keeps producing messages; the test
        // expects fewer than 10.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && state.pumpedMessages < 1000) {
            ++state.pumpedMessages;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void CMName(RTMessage)
    {
        char buffer[20] = "old";
        state.nameResult = GetModule()->ExecDialog(new TInputDialog(this, "Name", "Enter a name:", buffer, sizeof buffer));
        std::strcpy(state.name, buffer);
    }

    DECLARE_RESPONSE_TABLE(TDemoWindow);

private:
    TPictureView* view;
};

// Ties command ids to handlers. An id without an entry goes on to TWindow's table. The test
// reaches 306 by posting WM_COMMAND itself.
DEFINE_RESPONSE_TABLE(TDemoWindow, TWindow)
    EV_COMMAND(CM_FILENEW, TDemoWindow::CMFileNew),
    EV_COMMAND(301, TDemoWindow::CMMark),
    EV_COMMAND(CM_EXIT, TDemoWindow::CMExit),
    EV_COMMAND(302, TDemoWindow::CMSettings),
    EV_COMMAND(303, TDemoWindow::CMName),
    EV_COMMAND(304, TDemoWindow::CMOpen),
    EV_COMMAND(305, TDemoWindow::CMModeless),
    EV_COMMAND(306, TDemoWindow::CMPump),
END_RESPONSE_TABLE(TDemoWindow, TWindow);

class TDemoApp : public TApplication {
public:
    using TApplication::TApplication;
    void InitMainWindow() override { MainWindow = new TDemoWindow; }
    void IdleAction() override { ++state.idleCalls; }
};

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    // The module can stay loaded after a run, so counts and handles from an earlier one are
    // cleared before the window exists.
    state = OwlDemoState{};
    TDemoApp app("OwlDemo", instance, previous, cmdLine, cmdShow);
    app.Run();
    return app.Status;
}

const ts::ModuleExport kExports[] = {{"OwlDemoStateOf", 0, reinterpret_cast<void*>(&OwlDemoStateOf)}};

} // namespace

OwlDemoState* OwlDemoStateOf() { return &state; }

TS_PROGRAM("OWLDEMO", kExports, WinMain)
