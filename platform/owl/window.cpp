/*
 * Creates an object's window, either as an ordinary window or as an MDI document, and gives
 * default handling to painting, sizing, scrolling and MDI activation. Create chooses the path by
 * the type of Parent; both paths call PrepareCreation just before creating and Attach afterwards
 * if HWindow is still unset. A Scroller, when present, is owned by the window and brackets Paint.
 * The frame's ActiveChild is kept in step by WMMDIActivate and the destructor.
 */
#include "platform/owl/window.h"

#include "platform/owl/mdi.h"
#include "platform/owl/scroller.h"

// The one null entry is there because a C++ array cannot be empty.
DEFINE_RESPONSE_TABLE(TWindow, TWindowsObject)
    {ts::owl::ResponseKind::Message, 0, nullptr},
END_RESPONSE_TABLE(TWindow, TWindowsObject);

TWindow::TWindow(TWindowsObject* parent, LPCSTR title, TModule* module) : TWindowsObject(parent, module)
{
    SetCaption(title);
    // Under an ordinary parent the window starts as a visible child of zero size. MDI documents
    // and parentless windows keep the attributes the base class gave them.
    if (parent && !dynamic_cast<TMDIClient*>(parent)) {
        Attr.Style = WS_CHILD | WS_VISIBLE;
        Attr.X = Attr.Y = Attr.W = Attr.H = 0;
    }
}

TWindow::~TWindow()
{
    // A document closed while active leaves no stale active child for the
    // frame's command routing.
    if (auto* client = dynamic_cast<TMDIClient*>(Parent))
        if (auto* frame = dynamic_cast<TMDIFrame*>(client->Parent))
            if (frame->ActiveChild == this) frame->ActiveChild = nullptr;
    delete Scroller;
    if (Attr.Menu && !HWindow) DestroyMenu(Attr.Menu);
}

void TWindow::GetWindowClass(WNDCLASS& wc)
{
    TWindowsObject::GetWindowClass(wc);
}

BOOL TWindow::AssignMenu(LPCSTR menuName)
{
    HMENU menu = LoadMenu(GetInstance(), menuName);
    if (!menu) return FALSE;
    HMENU old = Attr.Menu;
    Attr.Menu = menu;
    if (HWindow) {
        SetMenu(HWindow, menu);
        DrawMenuBar(HWindow);
    }
    // Destroyed only after SetMenu has put the new menu in place, since SetMenu does not free the
    // one it replaces. A failed load returns earlier and leaves the old menu in use.
    if (old) DestroyMenu(old);
    return TRUE;
}

BOOL TWindow::Create()
{
    if (HWindow) return TRUE;
    if (!Register()) {
        Status = EM_INVALIDWINDOW;
        return FALSE;
    }
    if (auto* client = dynamic_cast<TMDIClient*>(Parent)) return CreateAsMDIChild(client->HWindow);
    HWND parent = Parent ? Parent->HWindow : 0;
    // CreateWindowEx takes a child's id and a top-level window's menu through the same parameter;
    // WS_CHILD decides which one it is.
    HMENU menuOrId = (Attr.Style & WS_CHILD) ? static_cast<HMENU>(Attr.Id) : Attr.Menu;
    PrepareCreation();
    HWND h = CreateWindowEx(Attr.ExStyle, GetClassName(), Title ? Title : "", Attr.Style, Attr.X, Attr.Y, Attr.W,
                            Attr.H, parent, menuOrId, GetInstance(), Attr.Param);
    if (!h) {
        // Messages sent during creation can set HWindow even when creation then fails, so the
        // handle is dropped here.
        if (HWindow) Detach();
        Status = EM_INVALIDWINDOW;
        return FALSE;
    }
    if (!HWindow) Attach(h);
    return TRUE;
}

BOOL TWindow::CreateAsMDIChild(HWND client)
{
    if (!client) {
        Status = EM_INVALIDCLIENT;
        return FALSE;
    }
    // Set before WM_MDICREATE, because the new window receives messages before that call returns.
    DefaultProc = DefMDIChildProc;
    MDICREATESTRUCT mcs{};
    mcs.szClass = GetClassName();
    mcs.szTitle = Title ? Title : "";
    mcs.hOwner = GetInstance();
    mcs.x = static_cast<std::int16_t>(Attr.X);
    mcs.y = static_cast<std::int16_t>(Attr.Y);
    mcs.cx = static_cast<std::int16_t>(Attr.W);
    mcs.cy = static_cast<std::int16_t>(Attr.H);
    // Only these four bits are passed on; others in Attr.Style, such as WS_VISIBLE, are left out.
    mcs.style = static_cast<LONG>(Attr.Style & (WS_MINIMIZE | WS_MAXIMIZE | WS_VSCROLL | WS_HSCROLL));
    mcs.lParam = 0;
    PrepareCreation();
    HWND h = static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, PtrToLParam(&mcs)));
    if (!h) {
        if (HWindow) Detach();
        Status = EM_INVALIDWINDOW;
        return FALSE;
    }
    if (!HWindow) Attach(h);
    return TRUE;
}

void TWindow::Paint(HDC, PAINTSTRUCT&) {}

void TWindow::DefaultResponse(TMessage& msg)
{
    switch (msg.Message) {
    case WM_PAINT: WMPaint(msg); break;
    case WM_SIZE: WMSize(msg); break;
    case WM_HSCROLL: WMHScroll(msg); break;
    case WM_VSCROLL: WMVScroll(msg); break;
    case WM_MDIACTIVATE: WMMDIActivate(msg); break;
    default: DefWndProc(msg);
    }
}

void TWindow::WMPaint(TMessage&)
{
    PAINTSTRUCT ps;
    // BeginPaint is needed even when Paint draws nothing: it validates the update region, without
    // which WM_PAINT would keep coming.
    HDC dc = BeginPaint(HWindow, &ps);
    if (Scroller) Scroller->BeginView(dc, ps);
    Paint(dc, ps);
    if (Scroller) Scroller->EndView();
    EndPaint(HWindow, &ps);
}

void TWindow::WMSize(TMessage& msg)
{
    // Minimizing is skipped so that the page keeps the size measured from the normal client area.
    if (Scroller && msg.WParam != SIZE_MINIMIZED) {
        Scroller->SetPageSize();
        Scroller->SetSBarRange();
    }
    DefWndProc(msg);
}

void TWindow::WMHScroll(TMessage& msg)
{
    // LP.Hi is the handle of a scroll bar control, and 0 for the window's own bar; only the latter
    // drives the Scroller. LP.Lo carries the thumb position.
    if (Scroller && msg.LP.Hi == 0) Scroller->HScroll(msg.WParam, static_cast<std::int16_t>(msg.LP.Lo));
    else DefWndProc(msg);
}

void TWindow::WMVScroll(TMessage& msg)
{
    if (Scroller && msg.LP.Hi == 0) Scroller->VScroll(msg.WParam, static_cast<std::int16_t>(msg.LP.Lo));
    else DefWndProc(msg);
}

// The frame keeps its active document for command routing.
void TWindow::WMMDIActivate(TMessage& msg)
{
    if (auto* client = dynamic_cast<TMDIClient*>(Parent))
        if (auto* frame = dynamic_cast<TMDIFrame*>(client->Parent)) {
            // WParam is nonzero on activation. The test on deactivation makes the order harmless:
            // if B has already become active, A's later deactivation leaves B in place.
            if (msg.WParam) frame->ActiveChild = this;
            else if (frame->ActiveChild == this) frame->ActiveChild = nullptr;
        }
    DefWndProc(msg);
}
