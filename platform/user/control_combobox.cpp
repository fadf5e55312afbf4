// COMBOBOX: a face that shows the selected item and a list that drops down
// below it (a LISTBOX of its own, a popup over everything). CB_ messages go to
// the list; the arrow keys change the selection while the list is closed;
// F4 or Alt+Down opens it, a click in it chooses, Enter or Esc closes it.
// CBN_SELCHANGE follows every change of the selection by the user.
#include <map>

#include "platform/user/dialog_state.h"
#include "platform/user/draw_util.h"
#include "platform/user/window_state.h"

namespace ts::user {

namespace {

// Implements the combo box window procedure around a separate popup LISTBOX that holds the items
// and the selection. ComboBoxProc adds a ComboState on WM_NCCREATE, creates the list on WM_CREATE
// and drops both on WM_NCDESTROY. Messages about items pass through Forward and keys through Key;
// the list's notifications come back as WM_COMMAND to FromList, which updates the face and tells
// the parent. Open and Close keep the dropped flag, the list's visibility and the mouse capture in
// step.
constexpr int kFaceHeight = 20;

struct ComboState {
    // Owned by the combo box: created on WM_CREATE, 0 before that, destroyed with the combo.
    HWND list = 0;
    // The most the opened list may take in pixels; Open makes it shorter for few items.
    int dropHeight = 100;
    bool dropped = false;
    bool focused = false;
};

// A std::map keeps references to its entries valid while others come and go, and ComboBoxProc
// relies on that when it holds a ComboState across calls.
std::map<HWND, ComboState>& Combos()
{
    static std::map<HWND, ComboState> m;
    return m;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// The low two bits are a number for the kind of combo box, not separate flags, so they are
// compared as a whole.
bool DropList(HWND hwnd) { return (StyleOf(hwnd) & 3) == CBS_DROPDOWNLIST; }

std::string SelectedText(const ComboState& s)
{
    LRESULT sel = SendMessage(s.list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return {};
    LRESULT n = SendMessage(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
    if (n < 0) return {};
    // One byte more than the text, for the zero that LB_GETTEXT writes; the resize below drops it.
    // "Red" needs 4 bytes and ends with 3.
    std::string t(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(s.list, LB_GETTEXT, static_cast<WPARAM>(sel), PtrToLParam(t.data()));
    t.resize(static_cast<std::size_t>(n));
    return t;
}

// An editable combo box keeps the chosen item as its text.
void SyncText(HWND hwnd, const ComboState& s)
{
    // Without a selection the window text stays as it is. A drop-down list reads its text from the
    // list each time, so it only needs the repaint.
    if (!DropList(hwnd) && SendMessage(s.list, LB_GETCURSEL, 0, 0) >= 0) W(hwnd)->text = SelectedText(s);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Paint(HWND hwnd, const ComboState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    Rect r{rc.left, rc.top, rc.right, rc.bottom};
    Rect button{r.right - 17, r.top, r.right, r.bottom};
    Rect face{r.left, r.top, button.left, r.bottom};
    FillSolid(hdc, face, GetSysColor(COLOR_WINDOW));
    FrameSolid(hdc, r, RGB(0, 0, 0));
    RaisedBox(hdc, button, s.dropped);
    FrameSolid(hdc, button, RGB(0, 0, 0));
    Arrow(hdc, button, 1, RGB(0, 0, 0));
    std::string text = DropList(hwnd) ? SelectedText(s) : W(hwnd)->text;
    Rect t{face.left + 2, face.top + 2, face.right - 2, face.bottom - 2};
    bool enabled = IsWindowEnabled(hwnd);
    // Only a drop-down list shows the focus by highlighting its text.
    if (s.focused && DropList(hwnd)) {
        FillSolid(hdc, t, GetSysColor(COLOR_HIGHLIGHT));
        DrawLabel(hdc, t.offset(1, 0), text, GetSysColor(COLOR_HIGHLIGHTTEXT), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else {
        DrawLabel(hdc, t.offset(1, 0), text, enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT),
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(hwnd, &ps);
}

void Close(HWND hwnd, ComboState& s)
{
    if (!s.dropped) return;
    // Cleared first, so that a call back into Close while the capture is released or the list
    // hidden returns at once.
    s.dropped = false;
    // A capture that another window holds by now is left alone.
    if (GetCapture() == s.list) ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Open(HWND hwnd, ComboState& s)
{
    if (s.dropped || !IsWindowEnabled(hwnd)) return;
    // Sent before the items are counted, so a parent may fill the list in its handler and the
    // height still fits.
    NotifyParent(hwnd, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(hwnd, &r);
    int rows = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
    int itemH = static_cast<int>(SendMessage(s.list, LB_GETITEMHEIGHT, 0, 0));
    // With items 16 pixels high and a dropHeight of 100, 3 items give 50 and 10 items stop at 100.
    // An empty list counts as one row and gives 18.
    int h = std::min(s.dropHeight, std::max(1, rows) * itemH + 2);
    // The list is a popup, so it is placed in screen coordinates. Neither this nor the call below
    // activates it: if the combo lost the focus, it would close the list again.
    SetWindowPos(s.list, HWND_TOP, r.left, r.bottom, r.right - r.left, std::max(h, itemH + 2), SWP_NOACTIVATE);
    ShowWindow(s.list, SW_SHOWNA);
    s.dropped = true;
    // With the capture, the list also gets the clicks made outside it.
    SetCapture(s.list);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void FromList(HWND hwnd, ComboState& s, WORD code)
{
    if (code == LBN_SELCHANGE) {
        // The text is updated before the parent hears of the change, so a handler that reads it
        // gets the new item.
        SyncText(hwnd, s);
        NotifyParent(hwnd, CBN_SELCHANGE);
    } else if (code == kListDone || code == LBN_SELCANCEL) {
        Close(hwnd, s);
    }
}

// Turns a CB_ message into its LB_ counterpart with the same parameters. The result needs no
// conversion, since LB_ERR and CB_ERR are both -1.
LRESULT Forward(const ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    UINT to = 0;
    switch (msg) {
    case CB_ADDSTRING: to = LB_ADDSTRING; break;
    case CB_INSERTSTRING: to = LB_INSERTSTRING; break;
    case CB_DELETESTRING: to = LB_DELETESTRING; break;
    case CB_RESETCONTENT: to = LB_RESETCONTENT; break;
    case CB_GETCOUNT: to = LB_GETCOUNT; break;
    case CB_GETCURSEL: to = LB_GETCURSEL; break;
    case CB_SETCURSEL: to = LB_SETCURSEL; break;
    case CB_GETLBTEXT: to = LB_GETTEXT; break;
    case CB_GETLBTEXTLEN: to = LB_GETTEXTLEN; break;
    case CB_FINDSTRING: to = LB_FINDSTRING; break;
    case CB_FINDSTRINGEXACT: to = LB_FINDSTRINGEXACT; break;
    case CB_SELECTSTRING: to = LB_SELECTSTRING; break;
    case CB_GETITEMDATA: to = LB_GETITEMDATA; break;
    case CB_SETITEMDATA: to = LB_SETITEMDATA; break;
    case CB_DIR: to = LB_DIR; break;
    default: return CB_ERR;
    }
    return SendMessage(s.list, to, wParam, lParam);
}

// Returns true when the key was used here; otherwise WM_KEYDOWN goes on to the default handling.
bool Key(HWND hwnd, ComboState& s, WPARAM vk)
{
    bool alt = GetKeyState(VK_MENU) < 0;
    // Alt+F4 is left out because the system uses it to close the window.
    if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (s.dropped) Close(hwnd, s);
        else Open(hwnd, s);
        return true;
    }
    // Enter and Esc are taken only while the list is open. Closing does not bring back an earlier
    // selection.
    if (s.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        Close(hwnd, s);
        return true;
    }
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT) {
        // The list handles the key itself, shown or hidden, and a change of its selection comes
        // back through FromList.
        SendMessage(s.list, WM_KEYDOWN, vk, 0);
        return true;
    }
    return false;
}

} // namespace

HWND ComboListOf(HWND combo)
{
    auto it = Combos().find(combo);
    return it == Combos().end() ? 0 : it->second.list;
}

void ReadComboBox(HWND hwnd, ControlInfo& out)
{
    auto it = Combos().find(hwnd);
    if (it == Combos().end()) return;
    ControlInfo list;
    ReadListBox(it->second.list, list);
    out.items = list.items;
    out.itemData = list.itemData;
    out.selection = list.selection;
    out.dropped = it->second.dropped;
    // The window text of a drop-down list does not follow the selection, so the text is taken from
    // the items. No selection gives an empty text.
    if (DropList(hwnd)) out.text = out.selection >= 0 ? out.items[static_cast<std::size_t>(out.selection)] : "";
}

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        Combos()[hwnd] = ComboState{};
        // The scroll bar styles are for the list; the face has no bars.
        SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~static_cast<LONG>(WS_VSCROLL | WS_HSCROLL));
    }
    if (msg == WM_NCDESTROY) {
        auto it = Combos().find(hwnd);
        // The list may already be gone by now, hence the check with IsWindow.
        if (it != Combos().end() && IsWindow(it->second.list)) DestroyWindow(it->second.list);
        Combos().erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto it = Combos().find(hwnd);
    if (it == Combos().end()) return DefWindowProc(hwnd, msg, wParam, lParam);
    ComboState& s = it->second;
    switch (msg) {
    case WM_CREATE: {
        RECT r;
        GetWindowRect(hwnd, &r);
        DWORD style = StyleOf(hwnd);
        DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | ((style & CBS_SORT) ? LBS_SORT : 0);
        s.list = CreateWindowEx(WS_EX_TOPMOST, "LISTBOX", "", listStyle, 0, 0, r.right - r.left, 100, hwnd, 0,
                                static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE)), nullptr);
        // Returning -1 makes the creation of the combo box fail.
        if (!s.list) return -1;
        SetListOwner(s.list, hwnd);
        // The height given at creation covers face and list: 100 pixels leave 80 for the list and
        // 20 for the face. At least 20 remain for the list, so r must be read before the window
        // shrinks.
        s.dropHeight = std::max(kFaceHeight, r.bottom - r.top - kFaceHeight);
        SetWindowPos(hwnd, 0, 0, 0, r.right - r.left, kFaceHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_PAINT: Paint(hwnd, s); return 0;
    // Paint covers the whole face, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    // While the list is open the combo asks for all keys; otherwise the dialog would take Enter
    // and Esc for its default and cancel buttons.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = msg == WM_SETFOCUS;
        // The list is closed before the parent gets CBN_KILLFOCUS.
        if (!s.focused) Close(hwnd, s);
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, s.focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        if (s.dropped) Close(hwnd, s);
        else Open(hwnd, s);
        return 0;
    case WM_KEYDOWN:
        if (Key(hwnd, s, wParam)) return 0;
        break;
    case WM_SYSKEYDOWN:
        // Alt+Down is ours; the default handling still learns that a key came
        // between Alt's press and release, so no menu follows.
        Key(hwnd, s, wParam);
        break;
    case WM_CHAR: SendMessage(s.list, WM_CHAR, wParam, lParam); return 0;
    case WM_COMMAND:
        // The low word of lParam names the sending window, the high word holds the notification
        // code.
        if (static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))) == s.list) FromList(hwnd, s, HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_GETTEXT:
        if (DropList(hwnd)) {
            std::string t = SelectedText(s);
            char* out = LParamToPtr<char>(lParam);
            if (!out || wParam == 0) return 0;
            // wParam is the buffer size with the terminator: for "Green" and 4, "Gre" and a zero
            // are written and 3 is returned.
            std::size_t n = std::min<std::size_t>(t.size(), wParam - 1u);
            std::copy(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n), out);
            out[n] = 0;
            return static_cast<LRESULT>(n);
        }
        break;
    case WM_GETTEXTLENGTH:
        if (DropList(hwnd)) return static_cast<LRESULT>(SelectedText(s).size());
        break;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case CB_SHOWDROPDOWN:
        if (wParam) Open(hwnd, s);
        else Close(hwnd, s);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped;
    case CB_LIMITTEXT:
    case CB_SETEDITSEL: return TRUE;
    case CB_GETEDITSEL: return 0;
    // These can change the selection, so the text and the face are brought up to date after the
    // list has done its part.
    case CB_SETCURSEL:
    case CB_RESETCONTENT:
    case CB_DELETESTRING:
    case CB_SELECTSTRING: {
        LRESULT r = Forward(s, msg, wParam, lParam);
        SyncText(hwnd, s);
        return r;
    }
    default:
        // Rests on the CB_ messages being numbered in one row between these two. Forward answers
        // CB_ERR for those it does not map.
        if (msg >= CB_GETEDITSEL && msg <= CB_FINDSTRINGEXACT) return Forward(s, msg, wParam, lParam);
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace ts::user
