// The keyboard in dialogs: Tab order, groups and arrows, Enter and Esc,
// mnemonics; IsDialogMessage for modal loops and modeless dialogs.
#include <strings.h>

#include <utility>
#include <vector>

#include "platform/user/dialog_state.h"

namespace ts::user {

namespace {

// Turns key messages into dialog actions. IsDialogMessage takes messages for the dialog and its
// descendants, hands key-downs to DialogKey and characters to DialogChar, and dispatches itself
// whatever neither claims. Both ask the target window for its WM_GETDLGCODE answer first, so a
// control can keep keys it wants. Focus changes go through MoveFocus, which also updates which
// push button looks like the default. No state is kept here: children, styles and codes are read
// afresh each time, and sibling order serves as the Tab order.
std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

DWORD StyleOf(HWND c) { return static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)); }
// Shown and enabled by its own style: the dialog itself may still be hidden.
bool Usable(HWND c) { return (StyleOf(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }
LRESULT CodeOf(HWND c, const MSG* m = nullptr)
{
    return c ? SendMessage(c, WM_GETDLGCODE, 0, m ? PtrToLParam(m) : 0) : 0;
}

int IndexOf(const std::vector<HWND>& v, HWND c)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] == c) return static_cast<int>(i);
    return -1;
}

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The controls of the group that holds all[at]: [first, end).
std::pair<int, int> GroupAround(const std::vector<HWND>& all, int at)
{
    int first = at;
    while (first > 0 && !(StyleOf(all[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
    int end = at + 1;
    while (end < static_cast<int>(all.size()) && !(StyleOf(all[static_cast<std::size_t>(end)]) & WS_GROUP)) ++end;
    return {first, end};
}

// Tabbing into a group of radio buttons lands on the checked one.
HWND CheckedRadioOf(const std::vector<HWND>& all, int at)
{
    HWND c = all[static_cast<std::size_t>(at)];
    if (!(CodeOf(c) & DLGC_RADIOBUTTON)) return c;
    const auto [first, end] = GroupAround(all, at);
    for (int i = first; i < end; ++i) {
        HWND r = all[static_cast<std::size_t>(i)];
        if (Usable(r) && (CodeOf(r) & DLGC_RADIOBUTTON) && SendMessage(r, BM_GETCHECK, 0, 0) == BST_CHECKED) return r;
    }
    return c;
}

// The default look follows the focus: a focused push button shows as the
// default, and the dialog's own default does when the focus is elsewhere.
void ShowDefaultFor(HWND dialog, HWND focus)
{
    HWND def = GetDlgItem(dialog, DefaultId(dialog));
    bool onPush = focus && IsPushButton(CodeOf(focus));
    for (HWND c : Controls(dialog)) {
        LRESULT code = CodeOf(c);
        if (!IsPushButton(code)) continue;
        bool want = onPush ? c == focus : c == def;
        bool is = (code & DLGC_DEFPUSHBUTTON) != 0;
        // Sent only on a difference, so buttons that already look right are not restyled at every
        // focus move.
        if (want != is) SendMessage(c, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void MoveFocus(HWND dialog, HWND to)
{
    if (!to) return;
    SetFocus(to);
    if (CodeOf(to) & DLGC_HASSETSEL) SendMessage(to, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    ShowDefaultFor(dialog, to);
}

void Command(HWND dialog, WORD id, HWND control)
{
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(control, BN_CLICKED));
}

void PressEnter(HWND dialog)
{
    HWND f = GetFocus();
    if (f && IsChild(dialog, f) && IsPushButton(CodeOf(f))) {
        Command(dialog, static_cast<WORD>(GetDlgCtrlID(f)), f);
        return;
    }
    WORD id = DefaultId(dialog);
    HWND b = GetDlgItem(dialog, id);
    // A disabled default button beeps and sends nothing, but a missing one still sends its id with
    // control 0, so a dialog without an OK button can handle Enter.
    if (b && !IsWindowEnabled(b)) {
        MessageBeep(0);
        return;
    }
    Command(dialog, id, b);
}

void PressEscape(HWND dialog)
{
    HWND b = GetDlgItem(dialog, IDCANCEL);
    if (b && !IsWindowEnabled(b)) return;
    Command(dialog, IDCANCEL, b);
}

void ArrowMove(HWND dialog, HWND from, bool previous)
{
    HWND next = GetNextDlgGroupItem(dialog, from, previous);
    // The result is null when the focus is not on a direct child, and `from` itself when its group
    // has no other usable control.
    if (!next || next == from) return;
    MoveFocus(dialog, next);
    if (CodeOf(next) & DLGC_RADIOBUTTON) SendMessage(next, kButtonClick, 0, 0);
}

bool IsGroupBox(HWND c)
{
    char name[16] = {};
    GetClassName(c, name, sizeof name);
    return strcasecmp(name, "BUTTON") == 0 && (StyleOf(c) & 0x0F) == BS_GROUPBOX;
}

// The control a group box's mnemonic goes to: the first one inside its
// frame (the checked button of a group of radio buttons), wherever the
// frame comes in the dialog's order; 0 when the frame holds none.
HWND InsideFrame(const std::vector<HWND>& all, HWND box)
{
    RECT frame;
    GetWindowRect(box, &frame);
    for (std::size_t i = 0; i < all.size(); ++i) {
        HWND c = all[i];
        if (c == box || !Usable(c) || (CodeOf(c) & DLGC_STATIC)) continue;
        RECT r;
        GetWindowRect(c, &r);
        if (r.left >= frame.left && r.top >= frame.top && r.right <= frame.right && r.bottom <= frame.bottom)
            return CheckedRadioOf(all, static_cast<int>(i));
    }
    return 0;
}

// A mnemonic presses its button, moves into the frame of its group box, or
// moves to the control after its label.
bool Mnemonic(HWND dialog, int ch)
{
    if (ch <= ' ' || ch >= 0x80) return false;
    int want = std::toupper(ch);
    std::vector<HWND> all = Controls(dialog);
    for (std::size_t i = 0; i < all.size(); ++i) {
        HWND c = all[i];
        if (!Usable(c)) continue;
        LRESULT code = CodeOf(c);
        if ((code & DLGC_STATIC) && (StyleOf(c) & SS_NOPREFIX)) continue;
        char text[256];
        GetWindowText(c, text, sizeof text);
        if (MnemonicOf(text) != want) continue;
        if (code & DLGC_STATIC) {
            if (HWND inside = IsGroupBox(c) ? InsideFrame(all, c) : 0) {
                MoveFocus(dialog, inside);
                return true;
            }
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if (Usable(all[j]) && !(CodeOf(all[j]) & DLGC_STATIC)) {
                    MoveFocus(dialog, all[j]);
                    return true;
                }
            return true;
        }
        if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) {
            MoveFocus(dialog, c);
            SendMessage(c, kButtonClick, 0, 0);
            return true;
        }
        MoveFocus(dialog, c);
        return true;
    }
    return false;
}

// True when the key was the dialog's; false when the control gets it.
bool DialogKey(HWND dialog, const MSG& m)
{
    LRESULT code = CodeOf(m.hwnd, &m);
    if (code & DLGC_WANTALLKEYS) return false;
    HWND focus = GetFocus();
    // A focus outside the dialog counts as none: Tab then starts from an end of the list, and
    // arrows are swallowed without a move.
    if (!focus || !IsChild(dialog, focus)) focus = 0;
    switch (m.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        MoveFocus(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return false;
        if (focus) ArrowMove(dialog, focus, m.wParam == VK_LEFT || m.wParam == VK_UP);
        return true;
    case VK_RETURN: PressEnter(dialog); return true;
    case VK_ESCAPE: PressEscape(dialog); return true;
    default: return false;
    }
}

bool DialogChar(HWND dialog, const MSG& m, bool alt)
{
    LRESULT code = CodeOf(m.hwnd, &m);
    // Alt skips this test, so Alt and a letter reach the mnemonics even from an edit, where the
    // plain letter is typed.
    if (!alt && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) return false;
    if (!alt && (m.wParam == '\t' || m.wParam == '\r' || m.wParam == 27)) return true;
    return Mnemonic(dialog, m.wParam);
}

} // namespace

} // namespace ts::user

using namespace ts::user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> all = Controls(dialog);
    int n = static_cast<int>(all.size());
    if (n == 0) return 0;
    int at = IndexOf(all, control);
    if (at < 0) at = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        int i = ((at + (previous ? -step : step)) % n + n) % n;
        if ((StyleOf(all[static_cast<std::size_t>(i)]) & WS_TABSTOP) && Usable(all[static_cast<std::size_t>(i)])) {
            HWND found = CheckedRadioOf(all, i);
            // Tab from the checked button of a group goes past the group.
            if (found == control && found != all[static_cast<std::size_t>(i)]) continue;
            return found;
        }
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> all = Controls(dialog);
    int at = IndexOf(all, control);
    if (at < 0) return 0;
    const auto [first, end] = GroupAround(all, at);
    int n = end - first;
    for (int step = 1; step < n; ++step) {
        int i = first + (((at - first) + (previous ? -step : step)) % n + n) % n;
        if (Usable(all[static_cast<std::size_t>(i)])) return all[static_cast<std::size_t>(i)];
    }
    return control;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    bool mine = false;
    switch (msg->message) {
    case WM_KEYDOWN: mine = DialogKey(dialog, *msg); break;
    case WM_CHAR: mine = DialogChar(dialog, *msg, false); break;
    case WM_SYSCHAR: mine = DialogChar(dialog, *msg, true); break;
    default: break;
    }
    if (!mine) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    // TRUE also covers messages dispatched above, so the caller must not dispatch them a second
    // time.
    return TRUE;
}
