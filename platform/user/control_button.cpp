// BUTTON: push and default push buttons, check boxes (plain, automatic and
// three-state), radio buttons (plain and automatic), group boxes and
// owner-drawn buttons. A press is a mouse click released over the button,
// the space bar, or the dialog manager (Enter, mnemonics, arrows in a group).
#include <cstdlib>
#include <map>

#include "platform/user/dialog_state.h"
#include "platform/user/draw_util.h"

namespace ts::user {

namespace {

// One record per button window, looked up by handle. WM_NCCREATE sets it up and WM_NCDESTROY
// removes it.
struct ButtonState {
    // 0, 1 or 2 (indeterminate). BM_SETCHECK is the one place that changes it, so its limits apply
    // to automatic buttons too.
    UINT check = 0;
    bool pushed = false;
    bool focused = false;
    // True from mouse down to mouse up. It keeps mouse moves from altering a press made with the
    // space bar.
    bool tracking = false;
};

// A std::map leaves its other entries in place on insert and erase, so a reference to one button's
// state stays good while other buttons come and go, but not past its own WM_NCDESTROY.
std::map<HWND, ButtonState>& Buttons()
{
    static std::map<HWND, ButtonState> m;
    return m;
}

// The low four style bits hold the type as a number, not as flags, so types are compared with ==
// and never tested bit by bit.
DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }
bool IsPush(DWORD t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON; }
bool IsRadio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }

std::string TextOf(HWND hwnd)
{
    // Text beyond 255 characters is cut here, for drawing only.
    char t[256];
    GetWindowText(hwnd, t, sizeof t);
    return t;
}

Rect ClientOf(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void DrawMark(HDC hdc, const Rect& box, DWORD type, UINT check)
{
    COLORREF black = RGB(0, 0, 0);
    if (IsRadio(type)) {
        // A round mark, its dot when checked.
        int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2, rad = box.width() / 2;
        for (int y = box.top; y < box.bottom; ++y) {
            // s is the squared half width of the circle on this row. With a radius of 6, the row 5
            // below the centre has 36 - 25 = 11, so half becomes 3.
            int dy = y - cy, s = rad * rad - dy * dy, half = 0;
            if (s < 0) continue;
            while ((half + 1) * (half + 1) <= s) ++half;
            FillSolid(hdc, {cx - half, y, cx + half + 1, y + 1}, RGB(255, 255, 255));
            FillSolid(hdc, {cx - half, y, cx - half + 1, y + 1}, black);
            FillSolid(hdc, {cx + half, y, cx + half + 1, y + 1}, black);
            // The dot is a square: a radius of 6 gives rows and columns from -3 to 3 around the
            // centre.
            if (check && std::abs(dy) <= rad / 2) FillSolid(hdc, {cx - rad / 2, y, cx + rad / 2 + 1, y + 1}, black);
        }
        return;
    }
    // The indeterminate state shows as a box filled with the face colour, without a cross.
    FillSolid(hdc, box, check == BST_INDETERMINATE ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
    FrameSolid(hdc, box, black);
    if (check == BST_CHECKED)
        for (int i = 2; i < box.width() - 2; ++i) {
            // Both diagonals of the cross are drawn together, two pixels clear of the edge. In a
            // box of 12, i runs from 2 to 9, starting at columns 2 and 9.
            FillSolid(hdc, {box.left + i, box.top + i, box.left + i + 1, box.top + i + 1}, black);
            FillSolid(hdc, {box.right - 1 - i, box.top + i, box.right - i, box.top + i + 1}, black);
        }
}

void Paint(HWND hwnd, const ButtonState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    Rect r = ClientOf(hwnd);
    DWORD type = TypeOf(hwnd);
    bool enabled = IsWindowEnabled(hwnd);
    COLORREF ink = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    std::string text = TextOf(hwnd);
    // The parent does all the drawing here. SendMessage returns only when it is done, so the
    // structure can live on the stack and hdc is still open.
    if (type == BS_OWNERDRAW) {
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_BUTTON;
        di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = static_cast<UINT>((s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) |
                                         (enabled ? 0 : ODS_DISABLED));
        di.hwndItem = hwnd;
        di.hDC = hdc;
        di.rcItem = RECT{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                         static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)};
        SendMessage(GetParent(hwnd), WM_DRAWITEM, di.CtlID, PtrToLParam(&di));
    } else if (IsPush(type)) {
        RaisedBox(hdc, r, s.pushed);
        FrameSolid(hdc, r, RGB(0, 0, 0));
        // The default button gets a second frame one pixel inside the first, which makes its
        // border look thick.
        if (type == BS_DEFPUSHBUTTON) FrameSolid(hdc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, RGB(0, 0, 0));
        // The label moves one pixel right and down with the press, while the focus frame below
        // stays put.
        Rect t = s.pushed ? r.offset(1, 1) : r;
        DrawLabel(hdc, t, text, ink, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (s.focused) FrameSolid(hdc, {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4}, GetSysColor(COLOR_BTNSHADOW));
    } else {
        // The parent may supply the background brush; without one the window colour is used. The
        // whole area is filled because WM_ERASEBKGND paints nothing.
        HBRUSH b = ParentBrush(hwnd, hdc, CTLCOLOR_BTN);
        RECT rr{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top), static_cast<std::int16_t>(r.right),
                static_cast<std::int16_t>(r.bottom)};
        if (b) FillRect(hdc, &rr, b);
        else FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
        if (type == BS_GROUPBOX) {
            int tw = TextWidth(text);
            // The frame starts 8 pixels down, half the height of the 16-pixel label, so the line
            // runs through the middle of the text.
            FrameSolid(hdc, {r.left, r.top + 8, r.right, r.bottom}, RGB(0, 0, 0));
            if (tw) {
                // The label covers the line with two pixels to spare on each side of the text: a
                // width of 40 clears 8 to 52 and draws from 10.
                Rect label{r.left + 8, r.top, r.left + 8 + tw + 4, r.top + 16};
                if (b) {
                    RECT lr{static_cast<std::int16_t>(label.left), static_cast<std::int16_t>(label.top),
                            static_cast<std::int16_t>(label.right), static_cast<std::int16_t>(label.bottom)};
                    FillRect(hdc, &lr, b);
                } else {
                    FillSolid(hdc, label, GetSysColor(COLOR_WINDOW));
                }
                DrawLabel(hdc, label.offset(2, 0), text, ink, DT_LEFT | DT_SINGLELINE);
            }
        } else {
            int side = 12;
            bool leftText = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
            int top = r.top + (r.height() - side) / 2;
            // The mark sits at the outer edge, and the text keeps 4 pixels away from it, so it
            // starts at 16 when the mark is on the left.
            Rect box = leftText ? Rect{r.right - side, top, r.right, top + side} : Rect{r.left, top, r.left + side, top + side};
            DrawMark(hdc, box, type, s.check);
            Rect t = leftText ? Rect{r.left, r.top, r.right - side - 4, r.bottom} : Rect{r.left + side + 4, r.top, r.right, r.bottom};
            DrawLabel(hdc, t, text, ink, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            if (s.focused) {
                int tw = TextWidth(text);
                FrameSolid(hdc, {t.left - 1, t.top + (t.height() - 16) / 2, t.left + tw + 1, t.top + (t.height() + 16) / 2},
                           GetSysColor(COLOR_BTNSHADOW));
            }
        }
    }
    EndPaint(hwnd, &ps);
}

// The other automatic radio buttons of the group lose their mark, hidden
// and disabled ones too.
void UncheckGroup(HWND hwnd)
{
    // Walks back to the window that carries WS_GROUP, or to the first sibling if none does.
    HWND first = hwnd;
    while (first && !(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND p = GetWindow(first, GW_HWNDPREV);
        if (!p) break;
        first = p;
    }
    for (HWND n = first; n; n = GetWindow(n, GW_HWNDNEXT)) {
        // The next WS_GROUP starts another group. The first window is exempt, as its own WS_GROUP
        // would end the loop at once.
        if (n != first && (GetWindowLong(n, GWL_STYLE) & WS_GROUP)) break;
        if (n != hwnd && TypeOf(n) == BS_AUTORADIOBUTTON) SendMessage(n, BM_SETCHECK, 0, 0);
    }
}

void Press(HWND hwnd)
{
    DWORD type = TypeOf(hwnd);
    ButtonState& s = Buttons()[hwnd];
    // Automatic types change their own mark; with the others the parent must do it on BN_CLICKED.
    // Three-state boxes go 0, 1, 2 and back to 0.
    if (type == BS_AUTOCHECKBOX) SendMessage(hwnd, BM_SETCHECK, s.check ? 0 : 1, 0);
    else if (type == BS_AUTO3STATE) SendMessage(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0);
    else if (type == BS_AUTORADIOBUTTON) {
        UncheckGroup(hwnd);
        SendMessage(hwnd, BM_SETCHECK, 1, 0);
    }
    // The messages above can run other code, so the window is checked again. The notice goes last,
    // when the mark is already right for a parent that reads it, and nothing uses the state
    // afterwards.
    if (IsWindow(hwnd)) NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, bool on)
{
    ButtonState& s = Buttons()[hwnd];
    // Repeated calls, from mouse moves or key repeat, cause no repaint.
    if (s.pushed == on) return;
    s.pushed = on;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Tells the dialog manager how to treat the button: which one is the default, which ones the
// arrows move among, and that a group box is mere decoration.
LRESULT DlgCode(HWND hwnd)
{
    DWORD type = TypeOf(hwnd);
    if (type == BS_GROUPBOX) return DLGC_STATIC;
    if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}

} // namespace

void ReadButton(HWND hwnd, ControlInfo& out)
{
    // find adds no entry for a window that is not a button; out.check then keeps its value.
    auto it = Buttons().find(hwnd);
    if (it != Buttons().end()) out.check = static_cast<int>(it->second.check);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCREATE: Buttons()[hwnd] = ButtonState{}; break;
    case WM_NCDESTROY: Buttons().erase(hwnd); break;
    case WM_PAINT: Paint(hwnd, Buttons()[hwnd]); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DlgCode(hwnd);
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling goes first, so that the repaint finds the new text or state.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Buttons()[hwnd].focused = msg == WM_SETFOCUS;
        // Losing the focus cancels a space bar press: the later key up finds the button not pushed
        // and does not click.
        if (msg == WM_KILLFOCUS) SetPushed(hwnd, false);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case BM_GETCHECK: return IsCheck(TypeOf(hwnd)) || IsRadio(TypeOf(hwnd)) ? Buttons()[hwnd].check : 0;
    case BM_SETCHECK: {
        DWORD type = TypeOf(hwnd);
        if (!IsCheck(type) && !IsRadio(type)) return 0;
        // Values above 2 count as checked, and so does 2 on a button without a third state.
        UINT want = wParam > 2 ? 1 : wParam;
        if (want == 2 && type != BS_3STATE && type != BS_AUTO3STATE) want = 1;
        if (Buttons()[hwnd].check != want) {
            Buttons()[hwnd].check = want;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case BM_GETSTATE: {
        const ButtonState& s = Buttons()[hwnd];
        // Check state in the low two bits, 4 for pushed, 8 for focus: a checked, pushed button
        // with the focus gives 1 + 4 + 8 = 13.
        return static_cast<LRESULT>(s.check | (s.pushed ? 4 : 0) | (s.focused ? 8 : 0));
    }
    case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        // Only the type bits are replaced; the rest of the style stays.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~0x0Fu) | (wParam & 0x0F)));
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case kButtonClick:
        // A sent message reaches a disabled window, unlike mouse and keyboard input, so the test
        // is made here.
        if (TypeOf(hwnd) == BS_GROUPBOX || !IsWindowEnabled(hwnd)) return 0;
        Press(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (TypeOf(hwnd) == BS_GROUPBOX) return 0;
        SetFocus(hwnd);
        // With the capture, moves and the release arrive here even when the pointer has left the
        // button.
        SetCapture(hwnd);
        Buttons()[hwnd].tracking = true;
        SetPushed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        if (Buttons()[hwnd].tracking) SetPushed(hwnd, ClientOf(hwnd).contains(MouseX(lParam), MouseY(lParam)));
        return 0;
    case WM_LBUTTONUP: {
        ButtonState& s = Buttons()[hwnd];
        if (!s.tracking) return 0;
        s.tracking = false;
        ReleaseCapture();
        // Releasing outside the button cancels the click. The button is up again before Press,
        // since the parent may do anything in answer, even destroy it.
        bool inside = ClientOf(hwnd).contains(MouseX(lParam), MouseY(lParam));
        SetPushed(hwnd, false);
        if (inside) Press(hwnd);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && TypeOf(hwnd) != BS_GROUPBOX) SetPushed(hwnd, true);
        return 0;
    case WM_KEYUP:
        // A space bar pressed down in another window and released here does not click.
        if (wParam == VK_SPACE && Buttons()[hwnd].pushed) {
            SetPushed(hwnd, false);
            Press(hwnd);
        }
        return 0;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace ts::user
