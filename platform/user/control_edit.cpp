// EDIT: typing, the caret and the selection (keys and mouse), Backspace and
// Delete, the text limit, read-only display, EN_CHANGE after every change of
// the text, cut, copy and paste (Ctrl+X, Ctrl+C, Ctrl+V) through the
// clipboard's text, a paste cut to the limit. Positions are byte offsets
// that never fall inside a double-byte character or a line break; the text
// is the window text.
//
// ES_MULTILINE: lines end in CR LF (a lone CR or LF set by the program ends
// one too), 16 pixels apart, scrolled to keep the caret in view; Up and
// Down move between lines, Home and End within one (with Ctrl, the whole
// text). Enter starts a new line with ES_WANTRETURN; without it Enter is the
// dialog's default button and Ctrl+Enter starts a new line. A paste keeps
// its line breaks.
#include <algorithm>
#include <map>

#include "platform/user/clipboard.h"
#include "platform/user/dialog_state.h"
#include "platform/user/draw_util.h"
#include "platform/user/window_state.h"

namespace ts::user {

namespace {

// Implements the edit control's window procedure on top of the window text, with one EditState per
// window for selection, limit and scrolling. EditProc sends characters to Char, keys to KeyDown
// and the mouse to Mouse. Edits made by the user end in Changed, which notifies the parent; mere
// movements end in Moved, and both bring the caret into view. Positions come from NextBoundary or
// the functions built on it, and the code that measures, cuts and erases text depends on that.
constexpr std::size_t kDefaultLimit = 30000;
constexpr int kMargin = 2;
constexpr int kLineHeight = 16;

struct EditState {
    // The anchor is the fixed end of the selection, the caret the moving one. Either may be the
    // larger, and equal values mean that nothing is selected.
    std::size_t anchor = 0, caret = 0;
    // In bytes. Only Insert and Paste respect it; SetText does not, so the text can be longer than
    // the limit.
    std::size_t limit = kDefaultLimit;
    int scroll = 0;  // pixels of text left of the visible area
    int lineScroll = 0; // multi-line: pixels of lines above the visible area
    bool focused = false;
    // Set by Changed, cleared by SetText, and readable and writable for the program through
    // EM_GETMODIFY and EM_SETMODIFY.
    bool modified = false;
    // True from the button press until its release, while the mouse is captured.
    bool tracking = false;
    int pendingLead = -1;  // the first byte of a double-byte character typed
};

std::map<HWND, EditState>& Edits()
{
    static std::map<HWND, EditState> m;
    return m;
}

std::string& TextOf(HWND hwnd) { return W(hwnd)->text; }
bool ReadOnly(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & ES_READONLY) != 0; }
bool Multi(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & ES_MULTILINE) != 0; }

// One step forward: 2 bytes for CR LF or a double-byte character, otherwise 1, and never past the
// end. In "a\r\nb" the steps are 0, 1, 3, 4. pos must itself be a character start, or a trail byte
// could be taken for a lead byte.
std::size_t NextBoundary(const std::string& t, std::size_t pos)
{
    if (pos >= t.size()) return t.size();
    if (t[pos] == '\r' && pos + 1 < t.size() && t[pos + 1] == '\n') return pos + 2;
    bool lead = text::IsLeadByte(static_cast<unsigned char>(t[pos])) && pos + 1 < t.size();
    return pos + (lead ? 2 : 1);
}

// The start of the character that ends at `pos`, found from the start of
// the text: a trail byte may look like a lead byte.
std::size_t PrevBoundary(const std::string& t, std::size_t pos)
{
    // For the bytes 83 41 42 and position 3, at goes 0, 2, 3 and prev ends at 2. Position 0 gives
    // 0. Each call walks the text from its start, so the cost grows with the position.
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
    // A position past the end becomes the end. In "a\r\nb" position 2 lies inside the line break,
    // and the step from 1 to 3 would pass it, so the result is 1.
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

std::size_t PosAtX(const std::string& t, int x)
{
    std::size_t at = 0;
    int left = 0;
    while (at < t.size()) {
        std::size_t n = NextBoundary(t, at);
        int w = TextWidth(t.substr(at, n - at));
        // The left half of a character gives the position before it, the right half the one after.
        // With a character 8 pixels wide starting at 16, x = 19 stays before it and x = 20 goes
        // past it.
        if (x < left + w / 2) return at;
        left += w;
        at = n;
    }
    return t.size();
}

// Multi-line: the lines as [start, end) without their breaks.
struct Line {
    std::size_t start, end;
};

// There is at least one line, even for an empty text, and a break at the end is followed by an
// empty line: "ab\r\ncd\r\n" gives [0,2), [4,6) and [8,8). Callers index the result without
// checking for an empty vector.
std::vector<Line> LinesOf(const std::string& t)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\r' && t[i] != '\n') continue;
        lines.push_back({start, i});
        // CR LF is one break, so the LF is skipped and does not end a line of its own.
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back({start, t.size()});
    return lines;
}

std::size_t LineIndex(const std::vector<Line>& lines, std::size_t pos)
{
    std::size_t i = 0;
    while (i + 1 < lines.size() && lines[i + 1].start <= pos) ++i;
    return i;
}

std::string LineText(const std::string& t, const Line& l) { return t.substr(l.start, l.end - l.start); }

// Where a position shows, in text pixels (before scrolling): x from the
// start of its line, y its line's top.
POINT PlaceOf(HWND hwnd, std::size_t pos)
{
    const std::string& t = TextOf(hwnd);
    if (!Multi(hwnd)) return POINT{static_cast<std::int16_t>(XOf(t, pos)), 0};
    const auto lines = LinesOf(t);
    const std::size_t i = LineIndex(lines, pos);
    return POINT{static_cast<std::int16_t>(TextWidth(t.substr(lines[i].start, pos - lines[i].start))),
        static_cast<std::int16_t>(static_cast<int>(i) * kLineHeight)};
}

// The position nearest to text pixel (x, y).
std::size_t PosAt(HWND hwnd, int x, int y)
{
    const std::string& t = TextOf(hwnd);
    if (!Multi(hwnd)) return PosAtX(t, x);
    const auto lines = LinesOf(t);
    // A point above the text falls on the first line and one below it on the last, so a drag
    // outside the window still gives a position.
    const int row = std::clamp(y / kLineHeight, 0, static_cast<int>(lines.size()) - 1);
    const Line& l = lines[static_cast<std::size_t>(row)];
    return l.start + PosAtX(LineText(t, l), x);
}

int VisibleHeight(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(kLineHeight, r.bottom - r.top - 2);
}

// The top of the text's first line in the client area.
int TextTop(HWND hwnd, const EditState& s)
{
    // The first line starts 1 pixel down and moves up by what is scrolled. A single-line edit
    // centres its text instead: a client height of 20 puts it at 2.
    if (Multi(hwnd)) return 1 - s.lineScroll;
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(0, (r.bottom - r.top - kLineHeight) / 2);
}

int VisibleWidth(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, r.right - r.left - 2 * kMargin);
}

void KeepCaretVisible(HWND hwnd, EditState& s)
{
    const POINT at = PlaceOf(hwnd, s.caret);
    int x = at.x;
    int w = VisibleWidth(hwnd);
    // Scrolls by more than needed, so that a third of the width stays between the caret and the
    // edge. With w = 90 and no scroll yet, a caret at 100 sets the scroll to 40 and shows at 60.
    if (x < s.scroll) s.scroll = std::max(0, x - w / 3);
    else if (x > s.scroll + w - 1) s.scroll = x - w + w / 3;
    if (!Multi(hwnd)) return;
    const int h = VisibleHeight(hwnd);
    // Downwards the scroll is rounded up to whole lines, so the top line is not cut. With h = 50
    // and a caret line at 48, 14 pixels are lacking and the scroll becomes 16.
    if (at.y < s.lineScroll)
        s.lineScroll = at.y;
    else if (at.y + kLineHeight > s.lineScroll + h)
        s.lineScroll = (at.y + kLineHeight - h + kLineHeight - 1) / kLineHeight * kLineHeight;
}

void PlaceCaret(HWND hwnd, EditState& s)
{
    // The caret is shared between windows, so an edit without the focus must not move it. Focus
    // calls this again when the focus comes back.
    if (!s.focused) return;
    KeepCaretVisible(hwnd, s);
    const POINT at = PlaceOf(hwnd, s.caret);
    SetCaretPos(kMargin + at.x - s.scroll, TextTop(hwnd, s) + at.y);
}

// Reports an edit; the text and the positions must already be final. The parent's handlers may
// destroy the window and its EditState, so callers touch neither afterwards.
void Changed(HWND hwnd, EditState& s)
{
    s.modified = true;
    PlaceCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(hwnd, EN_UPDATE);
    // The handler of EN_UPDATE may have destroyed the window, so this is asked before the second
    // notification.
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

void Moved(HWND hwnd, EditState& s)
{
    PlaceCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool HasSelection(const EditState& s) { return s.anchor != s.caret; }

// Sends no notification, which is left to the caller's Changed. Without a selection nothing is
// erased and the caret stays.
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
    // The selected bytes are about to go, so they do not count: a text of 10 with 4 selected and 3
    // new bytes comes to 9.
    if (t.size() - selected + bytes.size() > s.limit) {
        NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    EraseSelection(hwnd, s);
    // EraseSelection has just moved the caret to the start of the gap, which is where the new
    // bytes belong.
    TextOf(hwnd).insert(s.caret, bytes);
    s.caret += bytes.size();
    s.anchor = s.caret;
    Changed(hwnd, s);
    return true;
}

// Does not look at the read-only style, and neither does DeleteForward; their callers have to.
void DeleteBack(HWND hwnd, EditState& s)
{
    if (HasSelection(s)) EraseSelection(hwnd, s);
    else if (s.caret > 0) {
        // Goes back a whole character, so a double-byte character or a CR LF disappears in one
        // press.
        std::size_t from = PrevBoundary(TextOf(hwnd), s.caret);
        TextOf(hwnd).erase(from, s.caret - from);
        s.caret = s.anchor = from;
    } else {
        // At the start of the text nothing changes, so no notification is sent.
        return;
    }
    Changed(hwnd, s);
}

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
    // An empty selection leaves the clipboard with what it holds.
    if (t.empty() || !OpenClipboard(hwnd)) return;
    EmptyClipboard();
    if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(t.size() + 1))) {
        if (auto* p = static_cast<char*>(GlobalLock(h))) {
            std::copy(t.begin(), t.end(), p);
            p[t.size()] = 0;
            GlobalUnlock(h);
        }
        // The clipboard owns the memory from here on, so it is not freed.
        SetClipboardData(CF_TEXT, h);
    }
    CloseClipboard();
}

// The clipboard's text up to its first line break (a multi-line edit
// keeps them, as CR LF), cut (whole characters) to what the limit leaves
// room for.
void Paste(HWND hwnd, EditState& s)
{
    if (!OpenClipboard(hwnd)) return;
    std::string t;
    HANDLE h = GetClipboardData(CF_TEXT);
    if (const auto* p = static_cast<const char*>(GlobalLock(h))) {
        const bool multi = Multi(hwnd);
        // GlobalSize bounds the search in case the text has no terminating zero. The zero also
        // counts as an end, because a block may be larger than its text.
        std::size_t n = 0, size = GlobalSize(h);
        while (n < size && p[n] && (multi || (p[n] != '\r' && p[n] != '\n'))) ++n;
        for (std::size_t i = 0; i < n; ++i) {
            if (p[i] == '\r' || p[i] == '\n') {
                if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
                // Each kind of break becomes CR LF, so "a\nb" grows to 4 bytes; the limit is
                // applied to this longer form.
                t += "\r\n";
            } else {
                t += p[i];
            }
        }
        GlobalUnlock(h);
    }
    // Released before Insert, whose notifications run the parent's code.
    CloseClipboard();
    std::size_t selected = std::max(s.anchor, s.caret) - std::min(s.anchor, s.caret);
    // The inner minimum keeps the unsigned difference from wrapping when the text is already over
    // the limit: limit 5 and text 8 leave 0. Limit 10, text 8 and 3 selected leave 5.
    std::size_t room = s.limit - std::min(s.limit, TextOf(hwnd).size() - selected);
    t = std::string(text::CutDbcsSafe(t, room));
    if (t.empty()) {
        MessageBeep(0);
        return;
    }
    Insert(hwnd, s, t);
}

// Handles one byte of input. WM_CUT and WM_PASTE also come through here, as codes 24 and 22, so
// they share the read-only check.
void Char(HWND hwnd, EditState& s, BYTE ch)
{
    if (ch == 3) return Copy(hwnd, s);
    if (ch == 24 || ch == 22) {
        if (ReadOnly(hwnd)) return MessageBeep(0);
        if (ch == 24 && HasSelection(s)) {
            Copy(hwnd, s);
            // With a selection DeleteForward removes just that, which completes the cut.
            DeleteForward(hwnd, s);
        } else if (ch == 22) {
            Paste(hwnd, s);
        }
        return;
    }
    if (ch == 8) {
        // Backspace also forgets a lead byte that still waits for its second half.
        s.pendingLead = -1;
        if (!ReadOnly(hwnd)) DeleteBack(hwnd, s);
        return;
    }
    if (ch == '\r' && Multi(hwnd)) {
        s.pendingLead = -1;
        if (ReadOnly(hwnd) || !Insert(hwnd, s, "\r\n")) MessageBeep(0);
        return;
    }
    // Other control characters, such as Tab or Esc, are dropped, and so is Enter in a single-line
    // edit.
    if (ch < 0x20) return;
    if (ReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    std::string bytes;
    // A double-byte character arrives as two messages. The first byte waits here and both go in
    // together, so the text does not hold half a character in between. This comes before the lead
    // byte test because a trail byte may look like a lead byte.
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

// Multi-line: the position a line up (-1) or down (+1), Home or End of the
// caret's line.
std::size_t LineMove(HWND hwnd, const EditState& s, WPARAM vk)
{
    const std::string& t = TextOf(hwnd);
    const auto lines = LinesOf(t);
    const std::size_t i = LineIndex(lines, s.caret);
    if (vk == VK_HOME) return lines[i].start;
    if (vk == VK_END) return lines[i].end;
    const POINT at = PlaceOf(hwnd, s.caret);
    // On the first line Up gives back the caret's own position, as Down does on the last.
    // Elsewhere the result is the position nearest to the caret's present x, so passing a short
    // line can shift the column.
    if (vk == VK_UP) return i == 0 ? s.caret : lines[i - 1].start + PosAtX(LineText(t, lines[i - 1]), at.x);
    return i + 1 >= lines.size() ? s.caret : lines[i + 1].start + PosAtX(LineText(t, lines[i + 1]), at.x);
}

void KeyDown(HWND hwnd, EditState& s, WPARAM vk)
{
    const std::string& t = TextOf(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    // With Ctrl held, Home and End in a multi-line edit go to the ends of the whole text, as they
    // do in a single-line one.
    bool lineKeys = Multi(hwnd) && GetKeyState(VK_CONTROL) >= 0;
    std::size_t to = s.caret;
    switch (vk) {
    // Without Shift a selection collapses to its edge and the caret goes no further: with anchor 2
    // and caret 6, Left gives 2 and Right gives 6.
    case VK_LEFT: to = !shift && HasSelection(s) ? std::min(s.anchor, s.caret) : PrevBoundary(t, s.caret); break;
    case VK_RIGHT: to = !shift && HasSelection(s) ? std::max(s.anchor, s.caret) : NextBoundary(t, s.caret); break;
    case VK_UP:
    case VK_DOWN:
        if (!Multi(hwnd)) return;
        to = LineMove(hwnd, s, vk);
        break;
    case VK_HOME: to = lineKeys ? LineMove(hwnd, s, vk) : 0; break;
    case VK_END: to = lineKeys ? LineMove(hwnd, s, vk) : t.size(); break;
    case VK_DELETE:
        if (!ReadOnly(hwnd)) DeleteForward(hwnd, s);
        // Returns here because DeleteForward has already set the positions and notified the
        // parent.
        return;
    default: return;
    }
    s.caret = to;
    // Without Shift the anchor follows and the selection ends; with Shift it stays and the
    // selection grows or shrinks.
    if (!shift) s.anchor = to;
    Moved(hwnd, s);
}

// Draws each visible line in normal colours, then the selected part again on top. The selection
// shows only while the edit has the focus.
void Paint(HWND hwnd, const EditState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    Rect r{rc.left, rc.top, rc.right, rc.bottom};
    HBRUSH b = ParentBrush(hwnd, hdc, CTLCOLOR_EDIT);
    if (b) FillRect(hdc, &rc, b);
    else FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
    const std::string& t = TextOf(hwnd);
    int top = TextTop(hwnd, s);
    int x0 = kMargin - s.scroll;
    COLORREF ink = IsWindowEnabled(hwnd) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    // A single-line edit becomes one line over the whole text, so the same loop serves both kinds.
    const std::vector<Line> lines = Multi(hwnd) ? LinesOf(t) : std::vector<Line>{{0, t.size()}};
    const std::size_t a = std::min(s.anchor, s.caret), e = std::max(s.anchor, s.caret);
    for (std::size_t i = 0; i < lines.size(); ++i, top += kLineHeight) {
        if (top + kLineHeight <= 0 || top >= r.height()) continue;
        const std::string text = LineText(t, lines[i]);
        Rect line{x0, top, x0 + TextWidth(text) + 1, top + kLineHeight};
        DrawLabel(hdc, line, text, ink, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        const std::size_t from = std::max(a, lines[i].start), to = std::min(e, lines[i].end);
        // An empty part is still drawn when the selection runs on past the line's end: its 4-pixel
        // strip then stands for the selected break, also on an empty line.
        if (!s.focused || !HasSelection(s) || from > to || (from == to && e <= lines[i].end)) continue;
        const std::size_t off = lines[i].start;
        Rect sel{
            x0 + XOf(text, from - off), top, x0 + XOf(text, to - off) + (e > lines[i].end ? 4 : 0), top + kLineHeight};
        FillSolid(hdc, sel, GetSysColor(COLOR_HIGHLIGHT));
        DrawLabel(hdc, sel, t.substr(from, to - from), GetSysColor(COLOR_HIGHLIGHTTEXT),
            DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    EndPaint(hwnd, &ps);
}

void SetSel(HWND hwnd, EditState& s, LPARAM lParam)
{
    const std::string& t = TextOf(hwnd);
    WORD a = LOWORD(static_cast<DWORD>(lParam)), e = HIWORD(static_cast<DWORD>(lParam));
    // A start of 0xFFFF drops the selection and leaves the caret in place. As the end it means the
    // end of the text, so 0 and 0xFFFF select everything.
    if (a == 0xFFFF) {
        s.anchor = s.caret;
    } else {
        // Snap takes any number from the program: too large becomes the end, and the middle of a
        // character its start.
        s.anchor = Snap(t, a);
        s.caret = e == 0xFFFF ? t.size() : Snap(t, e);
    }
    Moved(hwnd, s);
}

LRESULT SetText(HWND hwnd, EditState& s, LPARAM lParam)
{
    const char* text = LParamToPtr<const char>(lParam);
    TextOf(hwnd) = text ? text : "";
    // The old positions may lie past the end of the new text, so they are reset before PlaceCaret
    // measures with them.
    s.anchor = s.caret = 0;
    s.scroll = s.lineScroll = 0;
    s.pendingLead = -1;
    // Text set by the program does not count as modified, though the parent gets the same
    // notifications as for typing.
    s.modified = false;
    PlaceCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
    return TRUE;
}

void Focus(HWND hwnd, EditState& s, bool on)
{
    // Set before PlaceCaret, which does nothing without the focus.
    s.focused = on;
    if (on) {
        CreateCaret(hwnd, 0, 1, 16);
        PlaceCaret(hwnd, s);
        ShowCaret(hwnd);
    } else {
        DestroyCaret();
        // A lead byte left waiting would otherwise join the first character typed after the focus
        // returns.
        s.pendingLead = -1;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(hwnd, on ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT Mouse(HWND hwnd, EditState& s, UINT msg, LPARAM lParam)
{
    // The reverse of PlaceCaret: with a scroll of 40, a click at 62 means text pixel 62 - 2 + 40 =
    // 100. Worked out before SetFocus, which may scroll the text under the pointer.
    std::size_t at = PosAt(hwnd, MouseX(lParam) - kMargin + s.scroll, MouseY(lParam) - TextTop(hwnd, s));
    switch (msg) {
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        // The capture keeps the moves and the release coming when the pointer leaves the window
        // during a drag.
        SetCapture(hwnd);
        s.tracking = true;
        s.caret = at;
        // A click with Shift keeps the anchor and so extends the selection.
        if (GetKeyState(VK_SHIFT) >= 0) s.anchor = at;
        break;
    case WM_LBUTTONDBLCLK:
        // A double click selects the whole text, not a word.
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

void ReadEdit(HWND hwnd, ControlInfo& out)
{
    auto it = Edits().find(hwnd);
    if (it == Edits().end()) return;
    out.selStart = std::min(it->second.anchor, it->second.caret);
    out.selEnd = std::max(it->second.anchor, it->second.caret);
    out.limit = it->second.limit;
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) Edits()[hwnd] = EditState{};
    if (msg == WM_NCDESTROY) {
        Edits().erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto it = Edits().find(hwnd);
    // TextOf uses W(hwnd) without a check, so everything below depends on this one.
    if (it == Edits().end() || !W(hwnd)) return DefWindowProc(hwnd, msg, wParam, lParam);
    EditState& s = it->second;
    switch (msg) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: {
        // A multi-line edit takes Enter for a new line (with ES_WANTRETURN,
        // or with Ctrl held); otherwise Enter is the dialog's.
        const MSG* m = LParamToPtr<const MSG>(lParam);
        const bool enter = m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN;
        const bool wants =
            Multi(hwnd) && ((GetWindowLong(hwnd, GWL_STYLE) & ES_WANTRETURN) || GetKeyState(VK_CONTROL) < 0);
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (enter && wants ? DLGC_WANTALLKEYS : 0);
    }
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
        // Without a selection DeleteForward would remove the character after the caret, so it is
        // called only when something is selected.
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
        // A null text removes the selection. Text over the limit is refused as a whole and the
        // parent gets EN_MAXTEXT; nothing is cut to fit as in Paste.
        Insert(hwnd, s, text ? text : "");
        return 0;
    }
    // Zero brings back the default of 30000. Text already longer than the new limit is not cut.
    case EM_LIMITTEXT: s.limit = wParam ? wParam : kDefaultLimit; return 0;
    case EM_SETREADONLY: {
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        return TRUE;
    }
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return Multi(hwnd) ? static_cast<LRESULT>(LinesOf(TextOf(hwnd)).size()) : 1;
    case EM_LINELENGTH: {
        // The length of the line holding character wParam.
        if (!Multi(hwnd)) return static_cast<LRESULT>(TextOf(hwnd).size());
        const auto lines = LinesOf(TextOf(hwnd));
        const Line& l = lines[LineIndex(lines, std::min<std::size_t>(wParam, TextOf(hwnd).size()))];
        return static_cast<LRESULT>(l.end - l.start);
    }
    case EM_CANUNDO: return FALSE;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace ts::user
