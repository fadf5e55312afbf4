// SCROLLBAR controls: range and position (SBM_ messages, or the scroll-bar
// calls with SB_CTL), drawn like the bars of windows. The parent gets
// WM_HSCROLL or WM_VSCROLL with the code in wParam and the position and the
// control in lParam: a line for an arrow, a page for the track,
// SB_THUMBTRACK while the thumb is dragged and SB_THUMBPOSITION where it is
// let go, SB_ENDSCROLL at the end of every action. Arrow keys, Page Up and
// Page Down, Home and End do the same from the keyboard.
#include <algorithm>
#include <map>

#include "platform/user/dialog_state.h"
#include "platform/user/draw_util.h"

namespace ts::user {

namespace {

// Holds a record for each scroll bar control and turns mouse and keyboard input into scroll
// messages for its parent. ScrollBarProc receives the messages; PartsOf computes the layout that
// painting, hit tests and dragging share. Input does not change the stored position: the parent
// answers with SBM_SETPOS, and the thumb is drawn from the position set there. The record is set
// up at WM_NCCREATE and erased at WM_NCDESTROY.
struct BarState {
    int minPos = 0, maxPos = 100, pos = 0;
    bool dragging = false;
    int grab = 0;
    int dragPos = 0;
};

// References into a std::map stay valid while other entries come and go, so a handler can hold its
// BarState& while the parent creates another bar.
std::map<HWND, BarState>& Bars()
{
    static std::map<HWND, BarState> m;
    return m;
}

bool Vertical(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

Rect ClientOf(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

struct Parts {
    Rect up, down, thumb;
    int trackStart = 0, trackLength = 0;
};

// Lays the bar out along its long side. A horizontal bar 200 by 16 gets 16-pixel arrows, a track
// of 168 and a 16-pixel thumb, so the thumb has 152 pixels of travel; in the range 0 to 100,
// position 50 puts it at 16 + 50 * 152 / 100 = 92.
Parts PartsOf(HWND hwnd, const BarState& s)
{
    Rect r = ClientOf(hwnd);
    bool v = Vertical(hwnd);
    int len = v ? r.height() : r.width();
    int thick = v ? r.width() : r.height();
    // Half the length is the limit, so the two arrows of a very short bar meet without
    // overlapping.
    int arrow = std::min(thick, len / 2);
    Parts p;
    if (v) {
        p.up = {r.left, r.top, r.right, r.top + arrow};
        p.down = {r.left, r.bottom - arrow, r.right, r.bottom};
    } else {
        p.up = {r.left, r.top, r.left + arrow, r.bottom};
        p.down = {r.right - arrow, r.top, r.right, r.bottom};
    }
    int track = len - 2 * arrow;
    // A track shorter than the bar is thick gets no thumb: at 40 by 16 the track is 8.
    int thumb = track >= thick ? thick : 0;
    p.trackStart = arrow;
    p.trackLength = track - thumb;
    // An empty or reversed range leaves the thumb rectangle unset, which also avoids dividing by
    // zero.
    if (thumb && s.maxPos > s.minPos) {
        int at = arrow + static_cast<int>(static_cast<long>(s.pos - s.minPos) * p.trackLength / (s.maxPos - s.minPos));
        p.thumb = v ? Rect{r.left, at, r.right, at + thumb} : Rect{at, r.top, at + thumb, r.bottom};
    }
    return p;
}

void Tell(HWND hwnd, WPARAM code, int pos)
{
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, code, MAKELONG(static_cast<WORD>(pos), hwnd));
}

void Paint(HWND hwnd, const BarState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    Rect r = ClientOf(hwnd);
    Parts p = PartsOf(hwnd, s);
    bool v = Vertical(hwnd);
    FillSolid(hdc, r, GetSysColor(COLOR_SCROLLBAR));
    FrameSolid(hdc, r, RGB(0, 0, 0));
    for (int i = 0; i < 2; ++i) {
        const Rect& a = i ? p.down : p.up;
        RaisedBox(hdc, a);
        FrameSolid(hdc, a, RGB(0, 0, 0));
        // The direction argument is 0 or 1 for the up and down arrows and 2 or 3 for left and
        // right.
        Arrow(hdc, a, v ? i : 2 + i, IsWindowEnabled(hwnd) ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    }
    if (!p.thumb.empty() && IsWindowEnabled(hwnd)) {
        RaisedBox(hdc, p.thumb);
        FrameSolid(hdc, p.thumb, RGB(0, 0, 0));
    }
    EndPaint(hwnd, &ps);
}

// The inverse of PartsOf: takes off the grab offset and the arrow, then scales travel to range. In
// the 200 by 16 bar, a pointer at 97 with a grab of 5 gives 76, and 76 * 100 / 152 = 50. Clamping
// lets the pointer run past either end.
int PosAt(HWND hwnd, const BarState& s, int along)
{
    Parts p = PartsOf(hwnd, s);
    int at = std::clamp(along - s.grab - p.trackStart, 0, std::max(0, p.trackLength));
    return p.trackLength > 0 ? s.minPos + static_cast<int>(static_cast<long>(at) * (s.maxPos - s.minPos) / p.trackLength)
                             : s.minPos;
}

void MouseDown(HWND hwnd, int x, int y)
{
    BarState& s = Bars()[hwnd];
    Parts p = PartsOf(hwnd, s);
    bool v = Vertical(hwnd);
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
    if (p.up.contains(x, y)) Tell(hwnd, SB_LINEUP, 0);
    else if (p.down.contains(x, y)) Tell(hwnd, SB_LINEDOWN, 0);
    else if (!p.thumb.empty() && p.thumb.contains(x, y)) {
        // The offset inside the thumb is kept so that it does not jump to the pointer.
        // SB_ENDSCROLL waits for the button to come up, hence the early return.
        s.dragging = true;
        s.grab = (v ? y - p.thumb.top : x - p.thumb.left);
        s.dragPos = s.pos;
        SetCapture(hwnd);
        return;
    } else if (!p.thumb.empty()) {
        bool before = v ? y < p.thumb.top : x < p.thumb.left;
        Tell(hwnd, before ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
        // Without a thumb there is no page direction to choose, so a press on the track sends
        // nothing, not even SB_ENDSCROLL.
        return;
    }
    // The parent may have destroyed the control while handling the first message.
    if (IsWindow(hwnd)) Tell(hwnd, SB_ENDSCROLL, 0);
}

void SetPos(HWND hwnd, int pos, bool redraw)
{
    BarState& s = Bars()[hwnd];
    // The bounds are sorted first because std::clamp needs low <= high, and a program may set a
    // reversed range.
    s.pos = std::clamp(pos, std::min(s.minPos, s.maxPos), std::max(s.minPos, s.maxPos));
    if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
}

void Key(HWND hwnd, WPARAM vk)
{
    WPARAM code;
    switch (vk) {
    case VK_LEFT:
    case VK_UP: code = SB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
    }
    Tell(hwnd, code, 0);
    if (IsWindow(hwnd)) Tell(hwnd, SB_ENDSCROLL, 0);
}

} // namespace

void ReadScrollBar(HWND hwnd, ControlInfo& out)
{
    // A lookup with find does not create a record for a window that has none; the caller's fields
    // then stay as they were.
    auto it = Bars().find(hwnd);
    if (it == Bars().end()) return;
    out.scrollMin = it->second.minPos;
    out.scrollMax = it->second.maxPos;
    out.scrollPos = it->second.pos;
}

void GetControlBarRange(HWND hwnd, LPINT minPos, LPINT maxPos)
{
    DWORD r = static_cast<DWORD>(SendMessage(hwnd, SBM_GETRANGE, 0, 0));
    // The limits travel as 16-bit words and need their sign back: 0xFFFB becomes -5.
    if (minPos) *minPos = static_cast<std::int16_t>(LOWORD(r));
    if (maxPos) *maxPos = static_cast<std::int16_t>(HIWORD(r));
}

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCREATE: Bars()[hwnd] = BarState{}; break;
    case WM_NCDESTROY: Bars().erase(hwnd); break;
    case WM_PAINT: Paint(hwnd, Bars()[hwnd]); return 0;
    // Paint fills the whole client area, so reporting it erased avoids a separate erase and its
    // flicker.
    case WM_ERASEBKGND: return 1;
    // This makes the dialog keyboard code leave the arrow keys to the bar and not move the focus
    // with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // The arrow colour and the presence of the thumb both depend on the enabled state.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case SBM_SETPOS: {
        int old = Bars()[hwnd].pos;
        SetPos(hwnd, static_cast<std::int16_t>(wParam), lParam != 0);
        return old;
    }
    case SBM_GETPOS: return Bars()[hwnd].pos;
    case SBM_SETRANGE: {
        BarState& s = Bars()[hwnd];
        s.minPos = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
        s.maxPos = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)));
        // Setting the old position again pulls it into the new range: 50 becomes 20 when the range
        // shrinks to 0 to 20.
        SetPos(hwnd, s.pos, wParam != 0);
        return 0;
    }
    case SBM_GETRANGE: {
        const BarState& s = Bars()[hwnd];
        return MAKELONG(static_cast<WORD>(s.minPos), static_cast<WORD>(s.maxPos));
    }
    case WM_LBUTTONDOWN:
    // A quick second press arrives as a double click; treating it as a press keeps fast clicking
    // on an arrow from losing steps.
    case WM_LBUTTONDBLCLK: MouseDown(hwnd, MouseX(lParam), MouseY(lParam)); return 0;
    case WM_MOUSEMOVE: {
        BarState& s = Bars()[hwnd];
        if (!s.dragging) return 0;
        int next = PosAt(hwnd, s, Vertical(hwnd) ? MouseY(lParam) : MouseX(lParam));
        // Several pixels can map to one position, so the parent hears about a move when the
        // position changes, not for each mouse message.
        if (next != s.dragPos) {
            s.dragPos = next;
            Tell(hwnd, SB_THUMBTRACK, next);
            if (HWND parent = GetParent(hwnd)) UpdateWindow(parent); // the owner scrolls live
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        BarState& s = Bars()[hwnd];
        if (!s.dragging) return 0;
        // The drag is over and the capture released before the parent is told, so its handler can
        // take the capture or show a window.
        s.dragging = false;
        ReleaseCapture();
        int at = PosAt(hwnd, s, Vertical(hwnd) ? MouseY(lParam) : MouseX(lParam));
        Tell(hwnd, SB_THUMBPOSITION, at);
        if (IsWindow(hwnd)) Tell(hwnd, SB_ENDSCROLL, 0);
        return 0;
    }
    case WM_KEYDOWN: Key(hwnd, wParam); return 0;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace ts::user
