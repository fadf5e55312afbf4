// tsedit: the editor's application object and the program entry.
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "editor/app/tone_controls.h"
#include "editor/app/tool_palette.h"
#include "editor/window/tsdib_library.h"
#include "platform/owl/application.h"

using namespace tsedit;

namespace {

constexpr int kStringCaption = 1;

class TEditorApp : public TApplication {
public:
    using TApplication::TApplication;

    void InitMainWindow() override
    {
        char caption[64];
        if (LoadString(hInstance, kStringCaption, caption, sizeof caption) <= 0) lstrcpy(caption, "TesseraEdit");
        std::string menu = ResourceName("Commands");
        auto* frame = new TEditorFrame(caption, menu.c_str());
        // Positions count from 0, so this is the seventh top-level menu, where MDI lists the open
        // windows.
        frame->ChildMenuPos = 6;
        MainWindow = frame;
        // Overrides the show state handed to WinMain, so the frame starts maximised however the
        // program was launched.
        nCmdShow = SW_SHOWMAXIMIZED;
    }

    void InitInstance() override
    {
        TApplication::InitInstance();
        // The base call builds the main window through InitMainWindow and leaves a nonzero Status
        // on failure; the accelerators are then not loaded.
        if (Status == 0) HAccTable = LoadAccelerators(hInstance, "FileCommands");
    }

    void IdleAction() override
    {
        // EditorFrame gives null before the frame is constructed and after it is destroyed.
        if (TEditorFrame* frame = EditorFrame()) frame->IdleAction();
    }
};

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    TEditorApp app("TesseraEdit", instance, previous, cmdLine, cmdShow);
    // The image library, started by name (its brushes, cursors and display facts).
    HINSTANCE library = LoadLibrary("Tsdib.dll");
    // In 16-bit Windows, later copies of a program share the window classes of the first, so only
    // the first copy registers them.
    if (!previous) {
        RegisterEditorControls(instance);
        RegisterToneControls(instance);
    }
    app.Run();
    if (library >= 32) FreeLibrary(library);
    // An error in Status takes precedence over the exit code of the message loop.
    return app.Status != 0 ? app.Status : app.ExitCode;
}
TS_PROGRAM_NO_EXPORTS("TSEDIT", WinMain)
