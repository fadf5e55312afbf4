// What every control shares: its class registration and the way it tells
// its parent (WM_COMMAND with the id, and WM_CTLCOLOR for its colours).
#include "platform/user/dialog_state.h"
#include "platform/user/mdi.h"

namespace ts::user {

namespace {

void Register(const char* name, WNDPROC proc, UINT style, bool ibeam = false)
{
    WNDCLASS have;
    // A class already there is kept, so a second call does not register it twice.
    if (GetClassInfo(0, name, &have)) return;
    WNDCLASS wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(0, ibeam ? IDC_IBEAM : IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

} // namespace

// CS_DBLCLKS is what makes a window receive double-click messages. Classes registered without it
// get a fast second press as another WM_LBUTTONDOWN.
void RegisterControlClasses()
{
    Register("BUTTON", ButtonProc, CS_DBLCLKS);
    Register("STATIC", StaticProc, 0);
    Register("EDIT", EditProc, CS_DBLCLKS, true);
    Register("LISTBOX", ListBoxProc, CS_DBLCLKS);
    Register("COMBOBOX", ComboBoxProc, CS_DBLCLKS);
    Register("SCROLLBAR", ScrollBarProc, 0);
}

void StartDialogManager()
{
    RegisterControlClasses();
    RegisterMDIClientClass();
    ResetClipboard();
    ResetPrinting();
    ResetHelp();
}

// The control goes in the low word of lParam and the code in the high word. A window without
// WS_CHILD has no parent to notify in this sense, as GetParent may then give its owner.
void NotifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent || !(GetWindowLong(control, GWL_STYLE) & WS_CHILD)) return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MAKELONG(control, code));
}

// A result of 0 means that no brush was offered, and the caller has to fill with a colour of its
// own.
HBRUSH ParentBrush(HWND control, HDC hdc, WORD kind)
{
    HWND parent = GetParent(control);
    if (!parent || !(GetWindowLong(control, GWL_STYLE) & WS_CHILD)) return 0;
    return static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, hdc, MAKELONG(control, kind)));
}

} // namespace ts::user
