/*
 * Runs the frame and client of a multiple-document program. The frame's SetupWindow makes the
 * client object, gives it the document menu and lets the base class create its window, after which
 * documents can be created as children of the client. A menu command goes to the active document,
 * then to the frame's response table, then to DefCommandProc and at last to DefFrameProc.
 * ActiveChild on the frame drives that routing and is kept up to date by the documents as they are
 * activated.
 */
#include "platform/owl/mdi.h"

#include "platform/owl/application.h"

TMDIFrame::TMDIFrame(LPCSTR title, LPCSTR menuName, TModule* module) : TWindow(nullptr, title, module)
{
    Attr.Style |= WS_CLIPCHILDREN;
    if (menuName) AssignMenu(menuName);
}

TMDIFrame::~TMDIFrame()
{
    // Runs before the base destructor deletes the children, so ClientWnd can still be read. The
    // application's handle is cleared only if it is this frame's client.
    if (TApplication* app = CurrentApplication())
        if (ClientWnd && app->MDIClientWnd == ClientWnd->HWindow) app->MDIClientWnd = 0;
}

void TMDIFrame::InitClientWindow() { ClientWnd = new TMDIClient(this); }

void TMDIFrame::SetupWindow()
{
    if (!ClientWnd) InitClientWindow();
    HMENU menu = GetMenu(HWindow);
    // Must be set before the client window is created, because Create passes ClientAttr to Windows
    // as the creation data. Without a menu the handle is 0.
    ClientWnd->ClientAttr.hWindowMenu = menu ? GetSubMenu(menu, ChildMenuPos) : 0;
    TWindow::SetupWindow();  // creates the client, then any children made before
    if (TApplication* app = CurrentApplication())
        if (ClientWnd->HWindow) app->MDIClientWnd = ClientWnd->HWindow;
}

TWindowsObject* TMDIFrame::InitChild() { return new TWindow(ClientWnd, "Untitled"); }

TWindowsObject* TMDIFrame::CreateChild()
{
    return GetModule() ? GetModule()->MakeWindow(InitChild()) : nullptr;
}

void TMDIFrame::TileChildren() { SendMessage(ClientWnd->HWindow, WM_MDITILE, 0, 0); }
void TMDIFrame::CascadeChildren() { SendMessage(ClientWnd->HWindow, WM_MDICASCADE, 0, 0); }
void TMDIFrame::ArrangeIcons() { SendMessage(ClientWnd->HWindow, WM_MDIICONARRANGE, 0, 0); }

// Every document is asked first; only when all agree do they all go.
BOOL TMDIFrame::CloseChildren()
{
    if (!ClientWnd) return TRUE;
    // Children without a window are neither asked nor shut down.
    for (TWindowsObject* c : ClientWnd->ChildList())
        if (c->HWindow && !c->CanClose()) return FALSE;
    ClientWnd->ForEach([](TWindowsObject* c) {
        if (c->HWindow) c->ShutDownWindow();
    });
    ActiveChild = nullptr;
    return TRUE;
}

void TMDIFrame::WMCommand(TMessage& msg)
{
    // A zero low word marks a menu or accelerator command. The base class gets it only if the
    // document has no handler for it.
    if (msg.LP.Lo == 0 && ActiveChild && ActiveChild->HandleCommand(msg)) return;
    TWindow::WMCommand(msg);
}

void TMDIFrame::DefCommandProc(TMessage& msg)
{
    switch (msg.WParam) {
    case CM_TILECHILDREN: TileChildren(); return;
    case CM_CASCADECHILDREN: CascadeChildren(); return;
    case CM_ARRANGEICONS: ArrangeIcons(); return;
    case CM_CLOSECHILDREN: CloseChildren(); return;
    case CM_CREATECHILD: CreateChild(); return;
    case CM_EXIT: CloseWindow(); return;
    }
    DefWndProc(msg);
}

void TMDIFrame::DefWndProc(TMessage& msg)
{
    // WM_CREATE comes through here before SetupWindow has made the client, hence the 0.
    msg.Result = DefFrameProc(HWindow, ClientWnd ? ClientWnd->HWindow : 0, msg.Message, msg.WParam, msg.LParam);
}

// --- TMDIClient ---

TMDIClient::TMDIClient(TMDIFrame* frame, TModule* module) : TWindow(frame, nullptr, module)
{
    Attr.Style = WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE;
    Attr.Id = 0x7FFE;
    // Documents get ids from 0xFF00 (65280) upward, clear of the CM_ commands, which end at 24340.
    ClientAttr.idFirstChild = 0xFF00;
}

BOOL TMDIClient::Create()
{
    if (HWindow) return TRUE;
    RECT rc{};
    if (Parent && Parent->HWindow) GetClientRect(Parent->HWindow, &rc);
    HWND h = CreateWindow("MDICLIENT", "", Attr.Style, 0, 0, rc.right, rc.bottom, Parent ? Parent->HWindow : 0,
                          static_cast<HMENU>(Attr.Id), GetInstance(), &ClientAttr);
    if (!h) {
        Status = EM_INVALIDCLIENT;
        return FALSE;
    }
    // MDICLIENT is a system class with its own window procedure, so StdWndProc does not bind the
    // object or call SetupWindow. Both jobs are done here: the handle is recorded and the waiting
    // children are created.
    Attach(h);
    // Documents made before the client existed.
    for (TWindowsObject* c : std::vector<TWindowsObject*>(ChildList()))
        if (!c->HWindow) c->Create();
    return TRUE;
}

TWindow* TMDIClient::ActiveChild()
{
    // The low word of the reply is the active document's handle; the high word tells whether it is
    // maximized.
    HWND h = HWindow ? static_cast<HWND>(LOWORD(SendMessage(HWindow, WM_MDIGETACTIVE, 0, 0))) : 0;
    return dynamic_cast<TWindow*>(FromHandle(h));
}
