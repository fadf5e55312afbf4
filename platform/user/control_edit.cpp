// EDIT, single line: typing, the caret and the selection (keys and mouse),
// Backspace and Delete, the text limit, read-only display, EN_CHANGE after
// every change of the text, cut, copy and paste (Ctrl+X, Ctrl+C, Ctrl+V)
// through the clipboard's text, a paste cut to the limit. Positions are byte offsets that never fall
// inside a double-byte character; the text is the window text.
#include <algorithm>
#include <map>

#include "platform/user/clipboard.h"
#include "platform/user/dialog_state.h"
#include "platform/user/draw_util.h"
#include "platform/user/window_state.h"

namespace ts::user {

namespace {

constexpr std::size_t kDefaultLimit = 30000;
constexpr int kMargin = 2;

// One control's state, kept in Edits() from WM_NCCREATE to WM_NCDESTROY. The text itself is not
// here: it lives in the window and is reached through TextOf.
struct EditState {
    // The selection runs between the two, in either order, and is empty when they are equal. The
    // caret is the end that moves; the anchor stays put while Shift or a drag extends the
    // selection. Both must lie on character starts.
    std::size_t anchor = 0, caret = 0;
    std::size_t limit = kDefaultLimit;
    int scroll = 0;  // pixels of text left of the visible area
    bool focused = false;
    bool modified = false;
    // True between a button press in the control and its release; mouse moves change the selection
    // only in that time.
    bool tracking = false;
    // It waits here until the next WM_CHAR brings the second byte; -1 means no byte is waiting.
    int pendingLead = -1;  // the first byte of a double-byte character typed
};

std::map<HWND, EditState>& Edits()
{
    static std::map<HWND, EditState> m;
    return m;
}

std::string& TextOf(HWND hwnd) { return W(hwnd)->text; }
bool ReadOnly(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & ES_READONLY) != 0; }

// The start of the character after the one at `pos`, which must itself be a character start. A
// lead byte that ends the text has no partner and counts as one byte, so the result does not pass
// the end.
std::size_t NextBoundary(const std::string& t, std::size_t pos)
{
    if (pos >= t.size()) return t.size();
    bool lead = text::IsLeadByte(static_cast<unsigned char>(t[pos])) && pos + 1 < t.size();
    return pos + (lead ? 2 : 1);
}

// The start of the character that ends at `pos`, found from the start of
// the text: a trail byte may look like a lead byte.
std::size_t PrevBoundary(const std::string& t, std::size_t pos)
{
    std::size_t at = 0, prev = 0;
    while (at < pos && at < t.size()) {
        prev = at;
        at = NextBoundary(t, at);
    }
    return prev;
}

// `pos` moved back to a character start.
std::size_t Snap(const std::string& t, std::size_t pos)
{
    pos = std::min(pos, t.size());
    std::size_t at = 0;
    while (at < pos) {
        std::size_t n = NextBoundary(t, at);
        if (n > pos) return at;
        at = n;
    }
    return at;
}

int XOf(const std::string& t, std::size_t pos) { return TextWidth(t.substr(0, pos)); }

// The caret position nearest to pixel `x` of the unscrolled text. The middle of a character
// decides the side: with two characters 8 pixels wide, x = 3 gives 0, 4 to 11 give 1, and 12 or
// more gives the end.
std::size_t PosAtX(const std::string& t, int x)
{
    std::size_t at = 0;
    int left = 0;
    while (at < t.size()) {
        std::size_t n = NextBoundary(t, at);
        int w = TextWidth(t.substr(at, n - at));
        if (x < left + w / 2) return at;
        left += w;
        at = n;
    }
    return t.size();
}

int VisibleWidth(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // At least 1, so that a control narrower than its margins still gives the scrolling sums a
    // positive width.
    return std::max(1, r.right - r.left - 2 * kMargin);
}

// Scrolls only when the caret has left the visible part, and then by a third of the width beyond
// it, so that typing on does not scroll at each character. With w = 90 and scroll 0, a caret at x
// = 200 sets scroll to 140 and stands 60 pixels from the left of the text area.
void KeepCaretVisible(HWND hwnd, EditState& s)
{
    int x = XOf(TextOf(hwnd), s.caret);
    int w = VisibleWidth(hwnd);
    if (x < s.scroll) s.scroll = std::max(0, x - w / 3);
    else if (x > s.scroll + w - 1) s.scroll = x - w + w / 3;
}

void PlaceCaret(HWND hwnd, EditState& s)
{
    // The system has one caret shared by all windows, so a control without the focus must not move
    // it. Focus calls here again when the focus comes back, which also brings the scroll up to
    // date.
    if (!s.focused) return;
    KeepCaretVisible(hwnd, s);
    RECT r;
    GetClientRect(hwnd, &r);
    int top = std::max(0, (r.bottom - r.top - 16) / 2);
    SetCaretPos(kMargin + XOf(TextOf(hwnd), s.caret) - s.scroll, top);
}

// The last step of each edit made by the user or by EM_REPLACESEL. Text, anchor and caret must
// already be consistent, because the parent may query the control from inside the notifications.
void Changed(HWND hwnd, EditState& s)
{
    s.modified = true;
    PlaceCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(hwnd, EN_UPDATE);
    // The parent may destroy the window while it handles EN_UPDATE. That erases the map entry `s`
    // refers to, so neither this function nor its callers touch `s` after the notifications.
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

void Moved(HWND hwnd, EditState& s)
{
    PlaceCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool HasSelection(const EditState& s) { return s.anchor != s.caret; }

// Leaves the caret where the selection began and tells nobody; the caller must follow it with
// Changed.
void EraseSelection(HWND hwnd, EditState& s)
{
    std::size_t a = std::min(s.anchor, s.caret), b = std::max(s.anchor, s.caret);
    TextOf(hwnd).erase(a, b - a);
    s.anchor = s.caret = a;
}

// Puts `bytes` in place of the selection; false (and nothing changes) when
// the text would pass its limit.
bool Insert(HWND hwnd, EditState& s, const std::string& bytes)
{
    const std::string& t = TextOf(hwnd);
    std::size_t selected = s.anchor > s.caret ? s.anchor - s.caret : s.caret - s.anchor;
    // The selection is counted out first because it will be replaced. With a limit of 10, a text
    // of 9 bytes and 2 of them selected, 3 new bytes just fit: 9 - 2 + 3 = 10.
    if (t.size() - selected + bytes.size() > s.limit) {
        NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    EraseSelection(hwnd, s);
    TextOf(hwnd).insert(s.caret, bytes);
    s.caret += bytes.size();
    s.anchor = s.caret;
    Changed(hwnd, s);
    return true;
}

void DeleteBack(HWND hwnd, EditState& s)
{
    if (HasSelection(s)) EraseSelection(hwnd, s);
    else if (s.caret > 0) {
        std::size_t from = PrevBoundary(TextOf(hwnd), s.caret);
        TextOf(hwnd).erase(from, s.caret - from);
        s.caret = s.anchor = from;
    } else {
        // Nothing stands before the caret, so nothing changed and the parent gets no EN_CHANGE.
        return;
    }
    Changed(hwnd, s);
}

// With a selection it removes just that, which is why cutting and WM_CLEAR use it after checking
// that a selection exists. Without one it removes the whole character after the caret, both bytes
// of a pair.
void DeleteForward(HWND hwnd, EditState& s)
{
    if (HasSelection(s)) EraseSelection(hwnd, s);
    else if (s.caret < TextOf(hwnd).size()) TextOf(hwnd).erase(s.caret, NextBoundary(TextOf(hwnd), s.caret) - s.caret);
    else return;
    Changed(hwnd, s);
}

std::string Selected(HWND hwnd, const EditState& s)
{
    std::size_t a = std::min(s.anchor, s.caret), b = std::max(s.anchor, s.caret);
    return TextOf(hwnd).substr(a, b - a);
}

void Copy(HWND hwnd, const EditState& s)
{
    std::string t = Selected(hwnd, s);
    // An empty selection returns before the clipboard is opened, so what it already holds is kept.
    if (t.empty() || !OpenClipboard(hwnd)) return;
    EmptyClipboard();
    // One byte more than the text, for the terminating zero that CF_TEXT needs.
    if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(t.size() + 1))) {
        if (auto* p = static_cast<char*>(GlobalLock(h))) {
            std::copy(t.begin(), t.end(), p);
            p[t.size()] = 0;
            GlobalUnlock(h);
        }
        // After a successful call the clipboard owns the block, so it is not freed here. It must
        // be unlocked before it is handed over.
        SetClipboardData(CF_TEXT, h);
    }
    CloseClipboard();
}

// The clipboard's text up to its first line break, cut (whole characters)
// to what the limit leaves room for.
void Paste(HWND hwnd, EditState& s)
{
    if (!OpenClipboard(hwnd)) return;
    std::string t;
    HANDLE h = GetClipboardData(CF_TEXT);
    if (const auto* p = static_cast<const char*>(GlobalLock(h))) {
        // The block's size bounds the scan, so a text without a terminating zero does not lead
        // past its end.
        std::size_t n = 0, size = GlobalSize(h);
        while (n < size && p[n] && p[n] != '\r' && p[n] != '\n') ++n;
        t.assign(p, n);
        GlobalUnlock(h);
    }
    // The text has been copied into `t`, so the clipboard can be closed before Insert sends
    // messages to the parent, which may want to open it.
    CloseClipboard();
    std::size_t selected = std::max(s.anchor, s.caret) - std::min(s.anchor, s.caret);
    // The inner minimum keeps the unsigned subtraction from wrapping when the text is already
    // longer than the limit: room is then 0. With limit 10, 9 bytes of text and 2 selected, room
    // is 3.
    std::size_t room = s.limit - std::min(s.limit, TextOf(hwnd).size() - selected);
    t = std::string(text::CutDbcsSafe(t, room));
    // Nothing to paste or no room for a whole character: the selection stays as it was instead of
    // being replaced by nothing.
    if (t.empty()) {
        MessageBeep(0);
        return;
    }
    Insert(hwnd, s, t);
}

// Takes one WM_CHAR byte. Control codes come first: 3 copies, 24 cuts, 22 pastes, 8 deletes back.
// Copying is allowed in a read-only control, the others are not. WM_CUT and WM_PASTE come through
// here too and so share the read-only test.
void Char(HWND hwnd, EditState& s, BYTE ch)
{
    if (ch == 3) return Copy(hwnd, s);
    if (ch == 24 || ch == 22) {
        if (ReadOnly(hwnd)) return MessageBeep(0);
        if (ch == 24 && HasSelection(s)) {
            Copy(hwnd, s);
            DeleteForward(hwnd, s);
        } else if (ch == 22) {
            Paste(hwnd, s);
        }
        return;
    }
    if (ch == 8) {
        // Backspace also drops a lead byte still waiting for its partner, which is not yet in the
        // text.
        s.pendingLead = -1;
        if (!ReadOnly(hwnd)) DeleteBack(hwnd, s);
        return;
    }
    if (ch < 0x20) return;
    if (ReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    std::string bytes;
    // The waiting byte is tested before IsLeadByte, because a trail byte may itself look like a
    // lead byte. Both bytes go in with one Insert, so the limit cannot split the pair and the
    // parent gets one EN_CHANGE.
    if (s.pendingLead >= 0) {
        bytes = {static_cast<char>(s.pendingLead), static_cast<char>(ch)};
        s.pendingLead = -1;
    } else if (text::IsLeadByte(ch)) {
        s.pendingLead = ch;
        return;
    } else {
        bytes = std::string(1, static_cast<char>(ch));
    }
    if (!Insert(hwnd, s, bytes)) MessageBeep(0);
}

void KeyDown(HWND hwnd, EditState& s, WPARAM vk)
{
    const std::string& t = TextOf(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    std::size_t to = s.caret;
    switch (vk) {
    // Without Shift an arrow first collapses a selection to its end on that side: from a selection
    // of 2 to 5, Left goes to 2 and Right to 5. With Shift the caret moves on by one character.
    case VK_LEFT: to = !shift && HasSelection(s) ? std::min(s.anchor, s.caret) : PrevBoundary(t, s.caret); break;
    case VK_RIGHT: to = !shift && HasSelection(s) ? std::max(s.anchor, s.caret) : NextBoundary(t, s.caret); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = t.size(); break;
    case VK_DELETE:
        if (!ReadOnly(hwnd)) DeleteForward(hwnd, s);
        return;
    default: return;
    }
    s.caret = to;
    // With Shift the anchor stays, so the selection grows or shrinks with the caret.
    if (!shift) s.anchor = to;
    Moved(hwnd, s);
}

void Paint(HWND hwnd, const EditState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    Rect r{rc.left, rc.top, rc.right, rc.bottom};
    // The parent may supply the background brush; without one the window colour is used. The whole
    // client area is filled here, which is why WM_ERASEBKGND does no work.
    HBRUSH b = ParentBrush(hwnd, hdc, CTLCOLOR_EDIT);
    if (b) FillRect(hdc, &rc, b);
    else FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
    const std::string& t = TextOf(hwnd);
    int top = std::max(0, (r.height() - 16) / 2);
    // The text is drawn from its first byte, shifted left by the scroll: a scroll of 40 starts it
    // at -38.
    int x0 = kMargin - s.scroll;
    COLORREF ink = IsWindowEnabled(hwnd) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    Rect line{x0, top, x0 + TextWidth(t) + 1, top + 16};
    DrawLabel(hdc, line, t, ink, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    // The selected part is painted a second time over the finished line, at offsets measured by
    // XOf, and is shown only while the control has the focus.
    if (s.focused && HasSelection(s)) {
        std::size_t a = std::min(s.anchor, s.caret), e = std::max(s.anchor, s.caret);
        Rect sel{x0 + XOf(t, a), top, x0 + XOf(t, e), top + 16};
        FillSolid(hdc, sel, GetSysColor(COLOR_HIGHLIGHT));
        DrawLabel(hdc, sel, t.substr(a, e - a), GetSysColor(COLOR_HIGHLIGHTTEXT), DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    EndPaint(hwnd, &ps);
}

// lParam holds the start in its low word and the end in its high word. A start of 0xFFFF drops the
// selection at the caret; an end of 0xFFFF means the end of the text, so 0 and 0xFFFF select
// everything. Other values are snapped to character starts.
void SetSel(HWND hwnd, EditState& s, LPARAM lParam)
{
    const std::string& t = TextOf(hwnd);
    WORD a = LOWORD(static_cast<DWORD>(lParam)), e = HIWORD(static_cast<DWORD>(lParam));
    if (a == 0xFFFF) {
        s.anchor = s.caret;
    } else {
        s.anchor = Snap(t, a);
        s.caret = e == 0xFFFF ? t.size() : Snap(t, e);
    }
    Moved(hwnd, s);
}

// Replaces the whole text for WM_SETTEXT. The limit is not applied, so the text may end up longer
// than it. Unlike Changed this clears the modified flag, as the new text does not come from
// typing.
LRESULT SetText(HWND hwnd, EditState& s, LPARAM lParam)
{
    const char* text = LParamToPtr<const char>(lParam);
    TextOf(hwnd) = text ? text : "";
    s.anchor = s.caret = 0;
    s.scroll = 0;
    s.pendingLead = -1;
    s.modified = false;
    PlaceCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
    return TRUE;
}

void Focus(HWND hwnd, EditState& s, bool on)
{
    // Must be set before PlaceCaret, which does nothing for a control without the focus.
    s.focused = on;
    if (on) {
        CreateCaret(hwnd, 0, 1, 16);
        PlaceCaret(hwnd, s);
        ShowCaret(hwnd);
    } else {
        DestroyCaret();
        s.pendingLead = -1;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(hwnd, on ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT Mouse(HWND hwnd, EditState& s, UINT msg, LPARAM lParam)
{
    // The margin and scroll are undone to get from client pixels to text pixels, the reverse of
    // the sum in PlaceCaret.
    std::size_t at = PosAtX(TextOf(hwnd), MouseX(lParam) - kMargin + s.scroll);
    switch (msg) {
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        // The capture keeps moves and the release coming here when the mouse leaves the control
        // during a drag.
        SetCapture(hwnd);
        s.tracking = true;
        s.caret = at;
        if (GetKeyState(VK_SHIFT) >= 0) s.anchor = at;
        break;
    case WM_LBUTTONDBLCLK:
        s.anchor = 0;
        s.caret = TextOf(hwnd).size();
        break;
    case WM_MOUSEMOVE:
        if (!s.tracking) return 0;
        s.caret = at;
        break;
    case WM_LBUTTONUP:
        if (!s.tracking) return 0;
        s.tracking = false;
        ReleaseCapture();
        return 0;
    default: return 0;
    }
    Moved(hwnd, s);
    return 0;
}

} // namespace

// Reports the selection in ascending order and the limit; `out` is left as it was when the window
// has no edit state.
void ReadEdit(HWND hwnd, ControlInfo& out)
{
    auto it = Edits().find(hwnd);
    if (it == Edits().end()) return;
    out.selStart = std::min(it->second.anchor, it->second.caret);
    out.selEnd = std::max(it->second.anchor, it->second.caret);
    out.limit = it->second.limit;
}

// The window procedure. The state is made at WM_NCCREATE, before any other message needs it, and
// messages without a state go to DefWindowProc. The reference `s` stays valid while other edits
// come and go, since a std::map does not move its entries.
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) Edits()[hwnd] = EditState{};
    if (msg == WM_NCDESTROY) {
        Edits().erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto it = Edits().find(hwnd);
    if (it == Edits().end() || !W(hwnd)) return DefWindowProc(hwnd, msg, wParam, lParam);
    EditState& s = it->second;
    switch (msg) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: return SetText(hwnd, s, lParam);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFOCUS: Focus(hwnd, s, true); return 0;
    case WM_KILLFOCUS: Focus(hwnd, s, false); return 0;
    case WM_CHAR: Char(hwnd, s, static_cast<BYTE>(wParam)); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, s, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return Mouse(hwnd, s, msg, lParam);
    case WM_CLEAR:
        // The selection test matters: without a selection DeleteForward would remove the character
        // after the caret.
        if (!ReadOnly(hwnd) && HasSelection(s)) DeleteForward(hwnd, s);
        return 0;
    case WM_COPY: Copy(hwnd, s); return 0;
    case WM_CUT: Char(hwnd, s, 24); return 0;
    case WM_PASTE: Char(hwnd, s, 22); return 0;
    case EM_GETSEL:
        return MAKELONG(static_cast<WORD>(std::min(s.anchor, s.caret)), static_cast<WORD>(std::max(s.anchor, s.caret)));
    case EM_SETSEL: SetSel(hwnd, s, lParam); return 0;
    case EM_REPLACESEL: {
        const char* text = LParamToPtr<const char>(lParam);
        Insert(hwnd, s, text ? text : "");
        return 0;
    }
    // Zero restores the default limit. Text already longer is not cut; the limit acts on later
    // insertions.
    case EM_LIMITTEXT: s.limit = wParam ? wParam : kDefaultLimit; return 0;
    case EM_SETREADONLY: {
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        return TRUE;
    }
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return 1;
    case EM_LINELENGTH: return static_cast<LRESULT>(TextOf(hwnd).size());
    case EM_CANUNDO: return FALSE;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace ts::user
