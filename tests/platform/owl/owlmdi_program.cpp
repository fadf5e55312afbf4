// A multiple-document program written against the class library: documents
// count the commands they receive; the frame counts the ones they leave.
#include "platform/owl/owl.h"
#include "tests/platform/owl/program_states.h"

// Runs a two-document MDI program and records in one shared `state` what its windows receive. The
// frame stores its window handles and creates both documents once it has been set up; menu command
// 401 has a handler in the document and in the frame, so the counters show which of them got it.
// `OwlMdiStateOf`, exported by name, gives a test a pointer to that record, through which it can
// also make a document refuse to close.
extern "C" __attribute__((visibility("default"))) OwlMdiState* OwlMdiStateOf();

namespace {

OwlMdiState state;

class TDocument : public TWindow {
public:
    TDocument(TWindowsObject* parent, int number) : TWindow(parent, number == 0 ? "Doc 1" : "Doc 2"), index(number)
    {
        Attr.Style |= WS_VSCROLL | WS_HSCROLL;
        Scroller = new TScroller(this, 8, 8, 50, 50);
    }
    LPCSTR GetClassName() override { return "OwlDocument"; }
    BOOL CanClose() override { return state.refuseClose[index] ? FALSE : TRUE; }
    void CMDocument(RTMessage) { ++state.documentCommands[index]; }
    DECLARE_RESPONSE_TABLE(TDocument);

private:
    int index;
};

DEFINE_RESPONSE_TABLE(TDocument, TWindow)
    EV_COMMAND(401, TDocument::CMDocument),
END_RESPONSE_TABLE(TDocument, TWindow);

class TFrame : public TMDIFrame {
public:
    TFrame() : TMDIFrame("MDI demo", "MdiCommands")
    {
        ChildMenuPos = 1;
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = 640;
        Attr.H = 480;
    }
    // The old count is used before it goes up, so the first document gets 0 and the second 1. The
    // remainder keeps the index within the four-element arrays; a fifth document would share slot
    // 0 with the first.
    TWindowsObject* InitChild() override { return new TDocument(ClientWnd, state.documents++ % 4); }
    void SetupWindow() override
    {
        // The base class goes first, so that the window handles recorded below exist and the
        // client window is there to parent the documents.
        TMDIFrame::SetupWindow();
        state.frame = HWindow;
        state.client = ClientWnd->HWindow;
        CreateChild();
        CreateChild();
    }
    void CMDocument(RTMessage) { ++state.frameDocumentCommands; }
    void CMFrameOnly(RTMessage) { ++state.frameOnlyCommands; }
    DECLARE_RESPONSE_TABLE(TFrame);
};

DEFINE_RESPONSE_TABLE(TFrame, TMDIFrame)
    EV_COMMAND(401, TFrame::CMDocument),
    EV_COMMAND(402, TFrame::CMFrameOnly),
END_RESPONSE_TABLE(TFrame, TMDIFrame);

class TMdiApp : public TApplication {
public:
    using TApplication::TApplication;
    void InitMainWindow() override { MainWindow = new TFrame; }
};

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    // Must come before `Run`, whose windows fill the record; clearing it later would wipe their
    // handles.
    state = OwlMdiState{};
    TMdiApp app("OwlMdi", instance, previous, cmdLine, cmdShow);
    app.Run();
    return app.Status;
}

const ts::ModuleExport kExports[] = {{"OwlMdiStateOf", 0, reinterpret_cast<void*>(&OwlMdiStateOf)}};

} // namespace

OwlMdiState* OwlMdiStateOf() { return &state; }

TS_PROGRAM("OWLMDI", kExports, WinMain)
