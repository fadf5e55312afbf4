// The scroll bars of windows (WS_HSCROLL, WS_VSCROLL): range, position,
// drawing and tracking with the mouse. An empty range (min == max) hides the
// bar and the client area grows by its width.
#include <algorithm>

#include "platform/user/dialog_state.h"
#include "platform/user/draw_util.h"
#include "platform/user/input_queue.h"
#include "platform/user/nonclient_layout.h"

namespace ts::user {

// Holds the range and position of a window's two scroll bars, draws them and turns mouse actions
// into scroll messages. PartsOf works out arrows, track and thumb from the state and a rectangle,
// and drawing and tracking both use it, so a click meets what is seen. Tracking itself does not
// change the stored position; the window does that with SetScrollPos when it handles the messages.
// Changing the range also switches the style bit of the bar, and with it the size of the client
// area. Calls for SB_CTL go to the control instead.
bool PlaceWindow(Window& w, Rect r, bool sendMessages, bool redraw);

namespace {

// Any value but SB_HORZ selects the vertical bar, so the setters check the bar first.
ScrollBarState& BarOf(Window& w, int bar) { return bar == SB_HORZ ? w.hscroll : w.vscroll; }
DWORD StyleOf(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// The trackLength is the distance the thumb can travel, its own size already taken off. An empty
// thumb means there is nothing to drag.
struct BarParts {
    Rect up, down, track, thumb;
    int trackStart = 0, trackLength = 0, thumbSize = 0;
};

BarParts PartsOf(const ScrollBarState& s, const Rect& r, bool vertical)
{
    BarParts p;
    int len = vertical ? r.height() : r.width();
    // On a short bar the arrows share the length: 20 pixels give two arrows of 10 and no track.
    int arrow = std::min(kScrollSize, len / 2);
    if (vertical) {
        p.up = {r.left, r.top, r.right, r.top + arrow};
        p.down = {r.left, r.bottom - arrow, r.right, r.bottom};
        p.track = {r.left, p.up.bottom, r.right, p.down.top};
    } else {
        p.up = {r.left, r.top, r.left + arrow, r.bottom};
        p.down = {r.right - arrow, r.top, r.right, r.bottom};
        p.track = {p.up.right, r.top, p.down.left, r.bottom};
    }
    int trackLen = vertical ? p.track.height() : p.track.width();
    p.thumbSize = trackLen >= kScrollSize ? kScrollSize : 0;
    p.trackStart = vertical ? p.track.top : p.track.left;
    p.trackLength = trackLen - p.thumbSize;
    if (p.thumbSize && s.maxPos > s.minPos) {
        // Multiplying before dividing keeps the fraction. A bar 117 long has a track of 83 and a
        // travel of 66, so position 50 in 0-100 puts the thumb 33 pixels into the track.
        long offset = static_cast<long>(s.pos - s.minPos) * p.trackLength / (s.maxPos - s.minPos);
        int at = p.trackStart + static_cast<int>(offset);
        p.thumb = vertical ? Rect{r.left, at, r.right, at + p.thumbSize} : Rect{at, r.top, at + p.thumbSize, r.bottom};
    }
    return p;
}

Rect BarRect(const Window& w, int bar)
{
    NcLayout l = LayoutOf(w);
    return bar == SB_HORZ ? l.hscroll : l.vscroll;
}

void RedrawBar(Window& w) { RedrawFrame(w); }

// Turns a bar on or off; the client area changes size.
void SetBarShown(Window& w, int bar, bool show)
{
    DWORD bits = 0;
    if (bar == SB_BOTH) bits = WS_HSCROLL | WS_VSCROLL;
    else bits = StyleOf(bar);
    DWORD next = show ? (w.style | bits) : (w.style & ~bits);
    // A bar already in the wanted state stops here, so repeated SetScrollRange calls cause no
    // repaint or size messages.
    if (next == w.style) return;
    // Measured before the style changes, to tell below whether the client area really changed.
    Rect oldClient = ClientRectInWindow(w);
    w.style = next;
    HWND h = w.hwnd;
    if (IsVisibleChain(w)) {
        InvalidateRect(h, nullptr, TRUE);
        RedrawFrame(w);
    }
    if (!(ClientRectInWindow(w) == oldClient)) SendSizeMove(w);
    (void)W(h);
}

} // namespace

void DrawScrollBarIn(HDC hdc, Window& w, int bar, const Rect& r)
{
    bool vertical = bar == SB_VERT;
    const ScrollBarState& s = BarOf(w, bar);
    BarParts p = PartsOf(s, r, vertical);
    FillSolid(hdc, r, GetSysColor(COLOR_SCROLLBAR));
    FrameSolid(hdc, r, RGB(0, 0, 0));
    RaisedBox(hdc, p.up);
    FrameSolid(hdc, p.up, RGB(0, 0, 0));
    Arrow(hdc, p.up, vertical ? 0 : 2, RGB(0, 0, 0));
    RaisedBox(hdc, p.down);
    FrameSolid(hdc, p.down, RGB(0, 0, 0));
    Arrow(hdc, p.down, vertical ? 1 : 3, RGB(0, 0, 0));
    if (!p.thumb.empty()) {
        RaisedBox(hdc, p.thumb);
        FrameSolid(hdc, p.thumb, RGB(0, 0, 0));
    }
}

// Clicks on the arrows send one line, on the track one page, and dragging
// the thumb sends SB_THUMBTRACK while it moves and SB_THUMBPOSITION at the
// end; SB_ENDSCROLL closes every action.
void ScrollBarTrack(HWND hwnd, int bar, int sx, int sy)
{
    Window* w = W(hwnd);
    if (!w) return;
    bool vertical = bar == SB_VERT;
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    Rect ws = WindowRectScreen(*w);
    // The layout is relative to the window while the mouse is in screen coordinates, so the bar is
    // moved to the screen first.
    Rect r = BarRect(*w, bar).offset(ws.left, ws.top);
    BarParts p = PartsOf(BarOf(*w, bar), r, vertical);
    int along = vertical ? sy : sx;
    if (p.up.contains(sx, sy)) SendMessage(hwnd, msg, SB_LINEUP, 0);
    else if (p.down.contains(sx, sy)) SendMessage(hwnd, msg, SB_LINEDOWN, 0);
    else if (!p.thumb.empty() && p.thumb.contains(sx, sy)) {
        // A copy, so the range stays fixed for the whole drag even if a handler changes it.
        ScrollBarState s = BarOf(*w, bar);
        // Where in the thumb the button went down; taking it off later keeps the thumb from
        // jumping to the pointer.
        int grab = along - (vertical ? p.thumb.top : p.thumb.left);
        int pos = s.pos;
        SetRawInputTarget(hwnd);
        for (;;) {
            MSG m;
            if (!TakeRawInput(m)) {
                // Without a current task there is nothing to wait on, so the drag ends at the last
                // position.
                if (!GetCurrentTask()) break;
                WaitRawInput();
                // If the input was handed to another window during the wait, the drag is over.
                if (S().rawTarget != hwnd) break;
                continue;
            }
            if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) continue;
            int at = (vertical ? m.pt.y : m.pt.x) - grab - p.trackStart;
            at = std::clamp(at, 0, std::max(0, p.trackLength));
            // The reverse of the thumb placement in PartsOf: 33 pixels of a travel of 66 in the
            // range 0-100 give 50. With no travel the minimum is used, which avoids dividing by
            // zero.
            int next = p.trackLength > 0 ? s.minPos + static_cast<int>(static_cast<long>(at) * (s.maxPos - s.minPos) / p.trackLength) : s.minPos;
            if (m.message == WM_LBUTTONUP) {
                pos = next;
                break;
            }
            // Mouse moves too small to change the position send nothing.
            if (next != pos) {
                pos = next;
                SendMessage(hwnd, msg, SB_THUMBTRACK, MAKELONG(static_cast<WORD>(pos), 0));
                // The window scrolls live: what the move uncovered is painted
                // now, not after the button is let go.
                if (W(hwnd)) UpdateWindow(hwnd);
            }
            // The handlers may have destroyed the window, and then no further message may go to
            // it.
            if (!W(hwnd)) return;
        }
        // The input is released only if it is still ours.
        if (S().rawTarget == hwnd) SetRawInputTarget(0);
        if (!W(hwnd)) return;
        SendMessage(hwnd, msg, SB_THUMBPOSITION, MAKELONG(static_cast<WORD>(pos), 0));
    } else if (!p.thumb.empty()) {
        bool before = vertical ? sy < p.thumb.top : sx < p.thumb.left;
        SendMessage(hwnd, msg, before ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
        // With no thumb the track is dead: not even SB_ENDSCROLL is sent.
        return;
    }
    if (W(hwnd)) SendMessage(hwnd, msg, SB_ENDSCROLL, 0);
}

} // namespace ts::user

using namespace ts::user;

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (bar == SB_CTL) return void(SendMessage(hwnd, SBM_SETRANGE, redraw, MAKELONG(static_cast<WORD>(minPos), static_cast<WORD>(maxPos))));
    Window* w = W(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return;
    ScrollBarState& s = BarOf(*w, bar);
    s.minPos = minPos;
    s.maxPos = maxPos;
    // A range may be given backwards, but clamp needs its lower bound first.
    s.pos = std::clamp(s.pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    SetBarShown(*w, bar, minPos != maxPos);
    // Showing or hiding the bar can send messages, so the window is looked up again.
    if (redraw && (w = W(hwnd))) RedrawBar(*w);
}

void GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos)
{
    if (bar == SB_CTL) return GetControlBarRange(hwnd, minPos, maxPos);
    Window* w = W(hwnd);
    if (!w) return;
    ScrollBarState& s = BarOf(*w, bar);
    if (minPos) *minPos = static_cast<std::int16_t>(s.minPos);
    if (maxPos) *maxPos = static_cast<std::int16_t>(s.maxPos);
}

// Returns the previous position. The new one is held within the range: 120 in 0-100 becomes 100.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    if (bar == SB_CTL) return static_cast<std::int16_t>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    Window* w = W(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    ScrollBarState& s = BarOf(*w, bar);
    int old = s.pos;
    s.pos = std::clamp(pos, std::min(s.minPos, s.maxPos), std::max(s.minPos, s.maxPos));
    if (redraw && (w->style & StyleOf(bar))) RedrawBar(*w);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    if (bar == SB_CTL) return static_cast<std::int16_t>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
    Window* w = W(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    return BarOf(*w, bar).pos;
}

// Accepts SB_BOTH and leaves range and position alone; the next SetScrollRange decides again
// whether its bar shows.
void ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    Window* w = W(hwnd);
    if (!w || bar == SB_CTL) return;
    SetBarShown(*w, bar, show != 0);
}
