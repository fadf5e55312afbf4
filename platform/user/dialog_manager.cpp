// Dialogs from templates: the dialog window and its controls, WM_INITDIALOG,
// the default dialog procedure, modal loops and EndDialog.
#include <algorithm>
#include <map>

#include "platform/rc/templates.h"
#include "platform/user/dialog_state.h"
#include "platform/user/window_state.h"

namespace ts::user {

namespace {

// Builds dialogs from parsed templates and runs them until they end. CreateFromTemplate makes a
// hidden window, records its DialogState, adds the controls, calls the procedure with
// WM_INITDIALOG and then shows the result; the modal calls go on to RunModal. DefDlgProc offers
// each later message to the dialog's procedure and falls back to DefaultHandling. Program code can
// destroy the dialog during almost any of these calls, so the state is looked up again after them.
// EndDialog just marks the state, and the modal loop does the destroying.
const char* kDialogClass = "TsDialog";

// A std::map keeps pointers to the other entries valid when a nested dialog is added or removed.
std::map<HWND, DialogState>& Dialogs()
{
    static std::map<HWND, DialogState> d;
    return d;
}

bool EnsureDialogClass()
{
    WNDCLASS have;
    if (GetClassInfo(0, kDialogClass, &have)) return true;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefDlgProc;
    // Reserves the window bytes where DefDlgProc keeps DWL_MSGRESULT. A template that names its
    // own class needs the same room if that class uses DefDlgProc.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kDialogClass;
    return RegisterClass(&wc) != 0;
}

// For a named resource the result points into keep, so keep must outlive its use and must not be
// changed meanwhile.
LPCSTR NameArg(const rc::NameOrId& n, std::string& keep)
{
    if (n.isId) return MAKEINTRESOURCE(n.id);
    keep = n.name;
    return keep.c_str();
}

// A control's text: its name, or "#id" for an id (an icon control).
std::string ControlText(const rc::NameOrId& n)
{
    // An icon with id 101 becomes "#101", the usual text form of an integer resource name.
    if (n.isId) return "#" + std::to_string(n.id);
    return n.name;
}

// Moves the rectangle left or up to fit, then right or down if that went below 0. A dialog 700
// wide at x = 10 on a 640 screen goes to -60, then to 0: when it is too large, the top left corner
// stays visible.
Rect PlaceOnScreen(Rect r)
{
    int dx = 0, dy = 0;
    if (r.right > S().screenW) dx = S().screenW - r.right;
    if (r.bottom > S().screenH) dy = S().screenH - r.bottom;
    r = r.offset(dx, dy);
    return r.offset(r.left < 0 ? -r.left : 0, r.top < 0 ? -r.top : 0);
}

void DestroyHalfMade(HWND dialog)
{
    // The state goes first, so DefDlgProc finds none during destruction and the program's
    // procedure hears nothing of a dialog it never saw start.
    Dialogs().erase(dialog);
    DestroyWindow(dialog);
}

bool MakeControls(HWND dialog, HINSTANCE h, const rc::DialogTemplate& t)
{
    for (const rc::DialogControl& c : t.controls) {
        const char* cls = c.classCode == rc::ControlClass::None ? c.className.c_str() : rc::ControlClassName(c.classCode);
        std::string text = ControlText(c.text);
        // A control must be a child whatever its template style says, and a popup style would
        // contradict that.
        DWORD style = (c.style | WS_CHILD) & ~WS_POPUP;
        HWND ctl = CreateWindowEx(WS_EX_NOPARENTNOTIFY, cls, text.c_str(), style, DialogX(c.x), DialogY(c.y),
                                  DialogX(c.cx), DialogY(c.cy), dialog, c.id, h, nullptr);
        // Creating a control runs its procedure, which may bring down the dialog itself; going on
        // would then use a dead parent.
        if (!ctl || !IsWindow(dialog)) return false;
        // Controls keep the template's order: the first one is on top.
        SetWindowPos(ctl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    return true;
}

HWND FirstDefPushButton(HWND dialog)
{
    Window* d = W(dialog);
    if (!d) return 0;
    for (HWND c : d->children)
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return c;
    return 0;
}

// Returns the dialog, or 0 if a step failed or the dialog was destroyed on the way. The
// procedure's answer to WM_INITDIALOG decides the first focus: TRUE asks for the first tab stop,
// FALSE means the procedure has chosen for itself.
HWND CreateFromTemplate(HINSTANCE h, const rc::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    if (!EnsureDialogClass()) return 0;
    RegisterControlClasses();
    // Kept hidden until WM_INITDIALOG is done, so the user does not see controls being filled or
    // moved.
    DWORD style = t.style & ~WS_VISIBLE;
    bool child = (style & WS_CHILD) != 0;
    if (child && !IsWindow(owner)) return 0;
    DWORD exStyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    std::string keepMenu, keepClass;
    HMENU menu = (!child && (t.menu.isId || !t.menu.name.empty())) ? LoadMenu(h, NameArg(t.menu, keepMenu)) : 0;
    // The template gives the client size; AdjustWindowRectEx grows it by the frame. With a result
    // of (-4, -24, 204, 104), the window starts 4 left of and 24 above the template's point and is
    // 208 by 128.
    RECT frame{0, 0, static_cast<std::int16_t>(DialogX(t.cx)), static_cast<std::int16_t>(DialogY(t.cy))};
    AdjustWindowRectEx(&frame, style, menu != 0, exStyle);
    int x = DialogX(t.x) + frame.left, y = DialogY(t.y) + frame.top;
    Rect r{x, y, x + frame.right - frame.left, y + frame.bottom - frame.top};
    if (!child) {
        // Template positions count from the owner's client area unless DS_ABSALIGN makes them
        // screen positions.
        if (owner && IsWindow(owner) && !(style & DS_ABSALIGN)) {
            POINT o{0, 0};
            ClientToScreen(owner, &o);
            r = r.offset(o.x, o.y);
        }
        r = PlaceOnScreen(r);
    }
    const char* cls = t.className.name.empty() ? kDialogClass : t.className.name.c_str();
    HWND dialog = CreateWindowEx(exStyle, cls, t.caption.c_str(), style, r.left, r.top, r.width(), r.height(), owner,
                                 child ? 0 : menu, h, nullptr);
    if (!dialog) {
        // A failed creation leaves the menu without a window to own it, so it is released here.
        if (menu) DestroyMenu(menu);
        return 0;
    }
    DialogState& s = Dialogs()[dialog];
    // Clears whatever an earlier window with the same handle value may have left. As the entry is
    // made after CreateWindowEx returns, the creation messages do not reach the dialog procedure.
    s = DialogState{};
    s.proc = proc;
    s.instance = h;
    s.modal = modal;
    if (!MakeControls(dialog, h, t)) {
        if (IsWindow(dialog)) DestroyHalfMade(dialog);
        return 0;
    }
    // Looked up afresh, since code run by the controls may have removed the entry that s refers
    // to.
    if (DialogState* d = DialogOf(dialog)) {
        HWND def = FirstDefPushButton(dialog);
        d->defId = def ? static_cast<WORD>(GetDlgCtrlID(def)) : static_cast<WORD>(IDOK);
    }
    // Found while the dialog is still hidden; this works because the search tests each control's
    // own style, not whether it shows on screen.
    HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
    BOOL focusFirst = proc ? proc(dialog, WM_INITDIALOG, first, param) : TRUE;
    if (!IsWindow(dialog)) return 0;
    // Saved before showing, so that activation puts the focus on this control.
    if (DialogState* d = DialogOf(dialog); d && focusFirst && first) d->savedFocus = first;
    // A modal dialog is shown even if its template lacks WS_VISIBLE, because its owner is about to
    // be disabled.
    if (modal || (t.style & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (!IsWindow(dialog)) return 0;
        // Showing may already have placed the focus. A top-level dialog keeps a focus that is
        // inside it; a child dialog moves it when the procedure answered TRUE.
        HWND f = GetFocus();
        if (child && focusFirst && first) SetFocus(first);
        else if (!child && !(f && IsChild(dialog, f)) && first) SetFocus(first);
        // The first focus the dialog manager gives selects an edit's whole
        // text, so what the user types replaces it.
        if (focusFirst && first && GetFocus() == first && (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
            SendMessage(first, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        if (IsWindow(dialog)) UpdateWindow(dialog);
    }
    return IsWindow(dialog) ? dialog : 0;
}

bool TemplateFromResource(HINSTANCE h, LPCSTR name, rc::DialogTemplate& t)
{
    const ResourceEntry* e = kernel::FindResourceEntry(h, name, MAKEINTRESOURCE(RT_DIALOG));
    if (!e) return false;
    std::string error;
    return rc::ParseDialog(rc::ByteSpan(e->data, e->size), t, error);
}

bool TemplateFromMemory(const void* data, DWORD size, rc::DialogTemplate& t)
{
    if (!data) return false;
    std::string error;
    return rc::ParseDialog(rc::ByteSpan(static_cast<const std::uint8_t*>(data), size), t, error);
}

// Disables the owner's top-level window, pumps messages until the dialog ends, then restores the
// owner. The result is -1 if the dialog vanished without EndDialog or the program is quitting.
int RunModal(HWND dialog, HWND owner)
{
    HWND top = owner && IsWindow(owner) ? TopLevelOf(owner) : 0;
    // An owner that was already disabled stays so afterwards, which keeps an outer modal dialog's
    // lock in place.
    bool ownerWasEnabled = top && IsWindowEnabled(top);
    if (ownerWasEnabled) EnableWindow(top, FALSE);
    MSG m;
    for (;;) {
        DialogState* d = DialogOf(dialog);
        // Tested before the first GetMessage too, so EndDialog called inside WM_INITDIALOG ends
        // the loop without waiting for input.
        if (!d || d->ended || !IsWindow(dialog)) break;
        if (!GetMessage(&m, 0, 0, 0)) {
            // WM_QUIT is posted again with its exit code so that the program's main loop also sees
            // it and stops.
            PostQuitMessage(m.wParam);
            break;
        }
        // Messages for the dialog and its controls are dispatched inside IsDialogMessage; the
        // rest, for other windows, are dispatched here.
        if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    DialogState* d = DialogOf(dialog);
    int result = d && d->ended ? d->result : -1;
    // The owner is enabled before the dialog goes away; otherwise activation could pass to some
    // other window, as a disabled one cannot take it.
    if (ownerWasEnabled && IsWindow(top)) EnableWindow(top, TRUE);
    if (IsWindow(dialog)) {
        ShowWindow(dialog, SW_HIDE);
        if (top && IsWindow(top)) SetActiveWindow(top);
        DestroyWindow(dialog);
    } else if (top && IsWindow(top)) {
        SetActiveWindow(top);
    }
    return result;
}

// Remembers the focused control when the dialog loses activation and gives it the focus again on
// return. If that control is gone, the first tab stop takes its place; if the target is disabled
// or missing, the dialog itself gets the focus.
LRESULT ActivateDialog(HWND dialog, DialogState& s, WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(dialog, f)) s.savedFocus = f;
        return 0;
    }
    HWND target = s.savedFocus && IsWindow(s.savedFocus) && IsChild(dialog, s.savedFocus) ? s.savedFocus
                                                                                          : GetNextDlgTabItem(dialog, 0, FALSE);
    if (target && IsWindowEnabled(target)) SetFocus(target);
    else SetFocus(dialog);
    return 0;
}

// What the dialog does with a message its procedure left alone.
LRESULT DefaultHandling(HWND dialog, DialogState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Closing acts as pressing Cancel: WM_COMMAND with IDCANCEL is posted and the procedure
    // decides what to do. A disabled Cancel button blocks it, while a dialog with no such button
    // still gets the command.
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE: return ActivateDialog(dialog, s, wParam);
    case WM_SETFOCUS: {
        HWND target = s.savedFocus && IsWindow(s.savedFocus) ? s.savedFocus : GetNextDlgTabItem(dialog, 0, FALSE);
        // The dialog hands the focus on to a control, but not while that control is hidden.
        if (target && target != dialog && IsWindowVisible(target)) SetFocus(target);
        return 0;
    }
    case DM_GETDEFID: return MAKELONG(DefaultId(dialog), DC_HASDEFID);
    case DM_SETDEFID: {
        // The old button must be found before defId changes. It is made plain first and the new
        // one default second, so naming the same button twice leaves it default.
        HWND old = GetDlgItem(dialog, DefaultId(dialog));
        s.defId = wParam;
        if (old) SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (HWND now = GetDlgItem(dialog, wParam)) SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        // With lParam set, wParam is the control to focus; otherwise it is a direction, nonzero
        // for the previous tab stop.
        HWND next = lParam ? static_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (next) {
            SetFocus(next);
            if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(next, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        }
        return 0;
    }
    default: return DefWindowProc(dialog, msg, wParam, lParam);
    }
}

// Messages whose answer is the procedure's own return value.
bool ReturnsDirectly(UINT msg)
{
    // For these a zero is an answer too and does not lead to default handling; for WM_CTLCOLOR,
    // for example, the value is a brush.
    return msg == WM_CTLCOLOR || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM ||
           msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

} // namespace

// Drops an entry whose window is gone and returns null. The pointer lasts until the entry is
// erased, so fetch it again after calls that may destroy the dialog.
DialogState* DialogOf(HWND hwnd)
{
    auto it = Dialogs().find(hwnd);
    if (it == Dialogs().end()) return nullptr;
    if (!IsWindow(hwnd)) {
        Dialogs().erase(it);
        return nullptr;
    }
    return &it->second;
}

bool IsDialogWindow(HWND hwnd) { return Dialogs().count(hwnd) && IsWindow(hwnd); }

WORD DefaultId(HWND dialog)
{
    DialogState* s = DialogOf(dialog);
    return s && s->defId ? s->defId : static_cast<WORD>(IDOK);
}

} // namespace ts::user

using namespace ts::user;

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DialogState* s = DialogOf(dialog);
    // Covers messages during creation, before the state exists, and those after it has been
    // erased.
    if (!s) return DefWindowProc(dialog, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        Dialogs().erase(dialog);
        return DefWindowProc(dialog, msg, wParam, lParam);
    }
    // Cleared first, so a procedure that returns TRUE without setting a result yields 0 and not
    // the value left by an earlier message.
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    BOOL handled = s->proc ? s->proc(dialog, msg, wParam, lParam) : FALSE;
    if (ReturnsDirectly(msg)) return handled;
    if (handled) return GetWindowLong(dialog, DWL_MSGRESULT);
    // The procedure may have destroyed the dialog, leaving the earlier pointer invalid.
    s = DialogOf(dialog);
    if (!s) return 0;
    return DefaultHandling(dialog, *s, msg, wParam, lParam);
}

HWND CreateDialogParam(HINSTANCE h, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    ts::rc::DialogTemplate t;
    if (!TemplateFromResource(h, templateName, t)) return 0;
    return CreateFromTemplate(h, t, owner, proc, param, false);
}

HWND CreateDialog(HINSTANCE h, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(h, templateName, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE h, const void FAR* dialogTemplate, DWORD size, HWND owner, DLGPROC proc,
                               LPARAM param)
{
    ts::rc::DialogTemplate t;
    if (!TemplateFromMemory(dialogTemplate, size, t)) return 0;
    return CreateFromTemplate(h, t, owner, proc, param, false);
}

// Returns the value given to EndDialog, or -1 when the template is missing or malformed or the
// dialog could not be created.
int DialogBoxParam(HINSTANCE h, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    ts::rc::DialogTemplate t;
    if (!TemplateFromResource(h, templateName, t)) return -1;
    HWND dialog = CreateFromTemplate(h, t, owner, proc, param, true);
    if (!dialog) return -1;
    return RunModal(dialog, owner);
}

int DialogBox(HINSTANCE h, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(h, templateName, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE h, const void FAR* dialogTemplate, DWORD size, HWND owner, DLGPROC proc,
                           LPARAM param)
{
    ts::rc::DialogTemplate t;
    if (!TemplateFromMemory(dialogTemplate, size, t)) return -1;
    HWND dialog = CreateFromTemplate(h, t, owner, proc, param, true);
    if (!dialog) return -1;
    return RunModal(dialog, owner);
}

// The window survives this call, so the procedure can go on using its controls until it returns.
// RunModal notices the mark before fetching another message, then hides and destroys the dialog.
BOOL EndDialog(HWND dialog, int result)
{
    DialogState* s = DialogOf(dialog);
    if (!s) return FALSE;
    s->ended = true;
    s->result = result;
    // A modeless dialog is only hidden; its owner destroys it.
    if (!s->modal) ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// Converts dialog units to pixels in place. The dialog handle is ignored because the conversion
// depends on the coordinate alone.
void MapDialogRect(HWND, LPRECT rect)
{
    if (!rect) return;
    rect->left = static_cast<std::int16_t>(DialogX(rect->left));
    rect->right = static_cast<std::int16_t>(DialogX(rect->right));
    rect->top = static_cast<std::int16_t>(DialogY(rect->top));
    rect->bottom = static_cast<std::int16_t>(DialogY(rect->bottom));
}

// The horizontal unit is in the low word and the vertical one in the high word.
LONG GetDialogBaseUnits() { return MAKELONG(kBaseUnitX, kBaseUnitY); }
