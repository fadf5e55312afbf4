/*
 * Ties window objects to Windows handles and routes messages to them. StdWndProc finds the object
 * in a per-task map, or binds the one being created, and calls Dispatch, which tries the response
 * table, then the built-in handlers, then the default procedure. Commands take a separate path
 * through WMCommand. Parents own their children: deleting an object deletes the tree below it, and
 * CloseWindow asks for consent before ShutDownWindow destroys the window and the object.
 */
#include "platform/owl/windows_object.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/owl/application.h"

namespace {

// Windows belong to the task that made them, so the map is per task.
thread_local std::unordered_map<HWND, TWindowsObject*> objectOf;
// The object whose window is being created, until its first message claims it.
thread_local TWindowsObject* creating = nullptr;

} // namespace

// The end of each base chain: no base and no entries.
const ts::owl::ResponseTable TWindowsObject::kResponseTable{nullptr, nullptr, 0};

namespace ts::owl {

// Searches the most derived table first, so a class's entry hides the same one in its bases. A
// matching entry with a null handler ends the search and counts as not found.
Handler FindResponse(const ResponseTable* table, ResponseKind kind, WORD id)
{
    for (; table; table = table->base)
        for (std::size_t i = 0; i < table->count; ++i)
            if (table->entries[i].kind == kind && table->entries[i].id == id) return table->entries[i].handler;
    return nullptr;
}

} // namespace ts::owl

TWindowsObject::TWindowsObject(TWindowsObject* parent, TModule* module) : Parent(parent), Module(module)
{
    // Without a module of its own, an object takes its parent's, or the task's current one if it
    // has no parent.
    if (!Module) Module = parent ? parent->Module : CurrentModule();
    if (Parent) Parent->addChild(this);
}

TWindowsObject::~TWindowsObject()
{
    // From here on StdWndProc sends messages to DefWindowProc, so no virtual handler runs on a
    // half-destroyed object.
    deleting = true;
    // Walks a copy, because each child removes itself from the list in its destructor.
    for (TWindowsObject* c : std::vector<TWindowsObject*>(children)) delete c;
    if (HWindow) {
        HWND h = HWindow;
        // Detached first, so the messages sent by DestroyWindow no longer find this object.
        Detach();
        if (IsWindow(h)) DestroyWindow(h);
    }
    if (Parent) Parent->removeChild(this);
    // The application must not keep pointers to a deleted object.
    if (TApplication* app = CurrentApplication()) {
        if (app->MainWindow == this) app->MainWindow = nullptr;
        if (app->KBHandlerWnd == this) app->KBHandlerWnd = nullptr;
    }
    delete[] Title;
}

void TWindowsObject::SetCaption(LPCSTR title)
{
    delete[] Title;
    Title = nullptr;
    if (title) {
        Title = new char[std::strlen(title) + 1];
        std::strcpy(Title, title);
    }
    if (HWindow) SetWindowText(HWindow, Title ? Title : "");
}

// The base object cannot run modally; ExecDialog reports this negative value as an error.
int TWindowsObject::Execute() { return EM_INVALIDWINDOW; }

void TWindowsObject::SetupWindow()
{
    // Children that already have a window are skipped. One failure sets Status, but the rest are
    // still created.
    for (TWindowsObject* c : std::vector<TWindowsObject*>(children))
        if (!c->HWindow && !c->Create()) Status = EM_INVALIDCHILD;
    // Comes after the children, whose windows must exist to receive the data.
    if (TransferBuffer) TransferData(TF_SETDATA);
}

BOOL TWindowsObject::CanClose()
{
    // The first refusal ends the search; children without a window are not asked.
    for (TWindowsObject* c : children)
        if (c->HWindow && !c->CanClose()) return FALSE;
    return TRUE;
}

void TWindowsObject::CloseWindow()
{
    TApplication* app = CurrentApplication();
    // The main window leaves the decision to the application, since closing it ends the program.
    if (app && app->MainWindow == this) {
        if (app->CanClose()) ShutDownWindow();
    } else if (CanClose()) {
        ShutDownWindow();
    }
}

void TWindowsObject::ShutDownWindow()
{
    // The window goes first, while the object is whole and its WM_DESTROY handlers can still run.
    // The object must come from new, and callers must not touch it afterwards.
    Destroy();
    delete this;
}

void TWindowsObject::Destroy()
{
    if (HWindow && IsWindow(HWindow)) DestroyWindow(HWindow);
}

void TWindowsObject::GetWindowClass(WNDCLASS& wc)
{
    wc = WNDCLASS{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StdWndProc;
    wc.hInstance = GetInstance();
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = GetClassName();
}

BOOL TWindowsObject::Register()
{
    WNDCLASS existing;
    // A class is registered once per name and instance; later windows with the same GetClassName
    // reuse it, whatever their GetWindowClass would fill in.
    if (GetClassInfo(GetInstance(), GetClassName(), &existing)) return TRUE;
    WNDCLASS wc;
    GetWindowClass(wc);
    return RegisterClass(&wc) ? TRUE : FALSE;
}

TWindowsObject* TWindowsObject::ChildWithId(int id) const
{
    return FirstThat([&](TWindowsObject* c) { return c->GetId() == id; });
}

TWindowsObject* TWindowsObject::ChildWithHandle(HWND h) const
{
    return FirstThat([&](TWindowsObject* c) { return c->HWindow == h; });
}

void TWindowsObject::removeChild(TWindowsObject* c)
{
    children.erase(std::remove(children.begin(), children.end(), c), children.end());
}

WORD TWindowsObject::Transfer(void FAR*, WORD) { return 0; }

// The buffer holds one field per transferring child, in creation order.
void TWindowsObject::TransferData(WORD direction)
{
    if (!TransferBuffer) return;
    auto* p = static_cast<BYTE*>(TransferBuffer);
    // Transfer returns the bytes it used, which places the next child: if the first returns 2, the
    // second starts at offset 2. Adding or reordering children therefore changes the buffer's
    // layout.
    for (TWindowsObject* c : children)
        if (c->TransferEnabled()) p += c->Transfer(p, direction);
}

void TWindowsObject::EnableKBHandler()
{
    keyboardHandler = true;
    // An already active window gets no new WM_ACTIVATE, so it is registered at once.
    if (HWindow && GetActiveWindow() == HWindow)
        if (TApplication* app = CurrentApplication()) app->SetKBHandler(this);
}

// --- routing ---

TWindowsObject* TWindowsObject::FromHandle(HWND h)
{
    auto it = objectOf.find(h);
    return it == objectOf.end() ? nullptr : it->second;
}

// Call this directly before creating the window, as the next unknown handle to reach StdWndProc on
// this task is bound to this object.
void TWindowsObject::PrepareCreation() { creating = this; }

void TWindowsObject::Attach(HWND h)
{
    HWindow = h;
    objectOf[h] = this;
}

void TWindowsObject::Detach()
{
    // Does nothing harmful when repeated: without a handle there is no entry to erase.
    if (HWindow) objectOf.erase(HWindow);
    HWindow = 0;
}

LRESULT TWindowsObject::StdWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TWindowsObject* object = FromHandle(h);
    // Windows sends messages before CreateWindow returns the handle, so the object is bound here.
    // Clearing the pointer at once keeps windows created during WM_CREATE from being bound to the
    // same object.
    if (!object && creating) {
        object = creating;
        creating = nullptr;
        object->Attach(h);
    }
    if (!object || object->deleting) return DefWindowProc(h, msg, wParam, lParam);
    return object->Dispatch(msg, wParam, lParam);
}

LRESULT TWindowsObject::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage m(HWindow, msg, wParam, lParam);
    // Commands skip the Message table, so an entry there for WM_COMMAND has no effect on this
    // path.
    if (msg == WM_COMMAND) {
        WMCommand(m);
        return m.Result;
    }
    // A table entry replaces the built-in handling. One for WM_CREATE, for instance, would have to
    // call SetupWindow itself.
    if (ts::owl::Handler h = ts::owl::FindResponse(Responses(), ts::owl::ResponseKind::Message, static_cast<WORD>(msg))) {
        (this->*h)(m);
        return m.Result;
    }
    switch (msg) {
    case WM_CREATE:
        // The default procedure runs first and its result stands; SetupWindow then works with a
        // handle that is already attached.
        DefWndProc(m);
        SetupWindow();
        break;
    case WM_CLOSE: WMClose(m); break;
    case WM_DESTROY: WMDestroy(m); break;
    case WM_NCDESTROY: WMNCDestroy(m); break;
    case WM_ACTIVATE: WMActivate(m); break;
    case WM_QUERYENDSESSION: WMQueryEndSession(m); break;
    default: DefaultResponse(m);
    }
    // WM_CLOSE may have deleted this object by now, so only the local message is read.
    return m.Result;
}

void TWindowsObject::DefaultResponse(TMessage& msg) { DefWndProc(msg); }

bool TWindowsObject::HandleCommand(TMessage& msg)
{
    // The return value tells whether a handler exists, not what it did; MDI routing relies on this
    // to decide whether the frame gets the command.
    ts::owl::Handler h = ts::owl::FindResponse(Responses(), ts::owl::ResponseKind::Command, msg.WParam);
    if (!h) return false;
    (this->*h)(msg);
    return true;
}

void TWindowsObject::WMCommand(TMessage& msg)
{
    if (msg.LP.Lo == 0) {  // a menu or an accelerator
        if (!HandleCommand(msg)) DefCommandProc(msg);
        return;
    }
    // For a control, WParam is its id, the low word its handle and the high word the notification
    // code. The parent's entry for the id wins over the control's own entry for the code.
    if (ts::owl::Handler h = ts::owl::FindResponse(Responses(), ts::owl::ResponseKind::ChildNotify, msg.WParam)) {
        (this->*h)(msg);
        return;
    }
    if (TWindowsObject* control = ChildWithHandle(msg.LP.Lo)) {
        if (ts::owl::Handler n =
                ts::owl::FindResponse(control->Responses(), ts::owl::ResponseKind::Notify, msg.LP.Hi)) {
            (control->*n)(msg);
            return;
        }
    }
    DefChildProc(msg);
}

void TWindowsObject::DefWndProc(TMessage& msg)
{
    // DefaultProc varies by window: CreateAsMDIChild, for one, sets it to DefMDIChildProc.
    msg.Result = CallWindowProc(DefaultProc, HWindow, msg.Message, msg.WParam, msg.LParam);
}

void TWindowsObject::DefCommandProc(TMessage& msg) { DefWndProc(msg); }
void TWindowsObject::DefChildProc(TMessage& msg) { DefWndProc(msg); }
void TWindowsObject::DefNotificationProc(TMessage& msg) { DefWndProc(msg); }

void TWindowsObject::WMClose(TMessage&) { CloseWindow(); }

void TWindowsObject::WMDestroy(TMessage& msg)
{
    TApplication* app = CurrentApplication();
    // Destroying the main window ends the message loop.
    if (app && app->MainWindow == this) PostQuitMessage(0);
    DefWndProc(msg);
}

void TWindowsObject::WMNCDestroy(TMessage& msg)
{
    // Must precede Detach, which zeroes the HWindow that the default procedure needs.
    DefWndProc(msg);
    // Children on a system window procedure, such as the MDI client, do not get WM_NCDESTROY
    // through their object, so their stale handles are dropped here.
    for (TWindowsObject* c : children)
        if (c->HWindow && !IsWindow(c->HWindow)) c->Detach();
    Detach();
}

void TWindowsObject::WMActivate(TMessage& msg)
{
    TApplication* app = CurrentApplication();
    if (app && keyboardHandler) {
        // Nonzero means activation. On losing it, the handler is cleared only if it is still this
        // window.
        if (msg.WParam != 0) app->SetKBHandler(this);
        else if (app->KBHandlerWnd == this) app->SetKBHandler(nullptr);
    }
    DefWndProc(msg);
}

void TWindowsObject::WMQueryEndSession(TMessage& msg)
{
    TApplication* app = CurrentApplication();
    // A zero result refuses the end of the Windows session.
    msg.Result = (app && app->MainWindow == this) ? app->CanClose() : CanClose();
}

void PostCloseRequest(TWindowsObject* object)
{
    // Posted rather than sent, so the object is not deleted while the caller is still using it.
    if (object && object->HWindow) PostMessage(object->HWindow, WM_CLOSE, 0, 0);
}
