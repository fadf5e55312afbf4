// Focus, capture and activation.
#include <algorithm>

#include "platform/user/caret.h"
#include "platform/user/window_state.h"

namespace ts::user {

void LinkAt(Window& w, HWND after);
void KillTaskTimers(HTASK task);

namespace {

// Works on a copy of the desktop's children because a handler may create, destroy or reorder
// windows during the loop; each handle is therefore looked up again before its send.
void SendActivateApp(HTASK task, bool active, HTASK other)
{
    if (!task) return;
    Window* d = W(S().desktop);
    if (!d) return;
    std::vector<HWND> tops = d->children;
    for (HWND h : tops) {
        Window* w = W(h);
        if (w && w->task == task && !w->destroying)
            SendMessage(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, MAKELONG(other, 0));
    }
}

} // namespace

// Posts instead of sending, so no handler runs inside the loop and the child list can be walked
// without a copy. The active window and task stay recorded as they are.
void HostActivation(bool active)
{
    HTASK task = S().activeTask;
    Window* d = W(S().desktop);
    if (!task || !d) return;
    for (HWND h : d->children) {
        Window* w = W(h);
        if (w && w->task == task && !w->destroying) PostMessage(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    }
}

// The old window is told first, then the two tasks, then the state and stacking change, and last
// the new window is told. Any of these sends can destroy either window, which is why both are
// looked up by handle again after them.
void ActivateWindow(HWND hwnd, bool byMouse)
{
    Window* w = W(hwnd);
    if (!w || (w->style & WS_CHILD) || w->destroying) return;
    HWND old = S().active;
    if (old == hwnd) return;
    Window* o = W(old);
    // With no active window, the remembered task stands in for the old one, so moving to another
    // window of the same task sends no WM_ACTIVATEAPP.
    HTASK oldTask = o ? o->task : S().activeTask;
    HTASK newTask = w->task;
    if (o && !o->destroying) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (W(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(hwnd, IsIconic(old) ? 1 : 0));
    }
    if (oldTask != newTask) {
        SendActivateApp(oldTask, false, newTask);
        SendActivateApp(newTask, true, oldTask);
    }
    // The pointer from before the sends may be stale. Until this point a handler that asks for the
    // active window still gets the earlier value.
    if (!(w = W(hwnd))) return;
    S().active = hwnd;
    S().activeTask = newTask;
    if (W(old)) RedrawFrame(*W(old));
    Window* parent = W(w->parent);
    // Only windows that are shown and staying can be over it.
    bool onTop = true;
    // This must be worked out before LinkAt changes the order. With siblings A (hidden), B
    // (visible), then this window, B makes onTop false and the window is repainted; with A alone
    // it stays true.
    if (parent)
        for (HWND c : parent->children) {
            if (c == hwnd) break;
            Window* k = W(c);
            if (k && (k->style & WS_VISIBLE) && !k->destroying) onTop = false;
        }
    LinkAt(*w, HWND_TOP);
    if (!onTop) {
        if (IsVisibleChain(*w)) {
            InvalidateRect(hwnd, nullptr, TRUE);
            RedrawFrame(*w);
        }
    }
    // Owned windows stay above their owner.
    if (parent) {
        // A copy again, since LinkAt reorders the list being walked.
        std::vector<HWND> tops = parent->children;
        for (HWND h : tops) {
            Window* k = W(h);
            if (k && k->owner == hwnd && (k->style & WS_VISIBLE)) {
                LinkAt(*k, HWND_TOP);
                InvalidateRect(h, nullptr, TRUE);
                RedrawFrame(*k);
            }
        }
    }
    if (!(w = W(hwnd))) return;
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (W(hwnd))
        SendMessage(hwnd, WM_ACTIVATE, byMouse ? WA_CLICKACTIVE : WA_ACTIVE,
                    MAKELONG(W(old) ? old : 0, IsIconic(hwnd) ? 1 : 0));
    if (W(hwnd)) RedrawFrame(*W(hwnd));
}

// The window is hidden or destroyed: take focus, capture, activation and
// the caret away from it and its children.
void WindowGoingAway(Window& w)
{
    HWND h = w.hwnd;
    if (S().capture && IsDescendant(h, S().capture)) S().capture = 0;
    if (S().rawTarget && IsDescendant(h, S().rawTarget)) S().rawTarget = 0;
    if (S().caret.hwnd && IsDescendant(h, S().caret.hwnd)) CaretWindowGone(S().caret.hwnd);
    if (S().focus && IsDescendant(h, S().focus)) {
        HWND f = S().focus;
        // Cleared before the message goes out, so the SetFocus call below finds no old focus and
        // does not send a second WM_KILLFOCUS.
        S().focus = 0;
        if (W(f) && !W(f)->destroying) SendMessage(f, WM_KILLFOCUS, 0, 0);
        if ((w.style & WS_CHILD) && W(w.parent) && IsVisibleChain(*W(w.parent)) && !W(w.parent)->destroying)
            SetFocus(w.parent);
    }
    if (S().active == h) {
        // With active cleared, ActivateWindow sends no deactivation messages to the departing
        // window; activeTask is kept so that it can still tell whether the task changes.
        S().active = 0;
        // The owner comes back first, else the next visible top-level window.
        HWND next = 0;
        // A disabled owner is passed over, so a modal dialog's owner must be enabled again before
        // the dialog goes away to be picked here.
        if (W(w.owner) && IsVisibleChain(*W(w.owner)) && !(W(w.owner)->style & WS_DISABLED) && !W(w.owner)->destroying)
            next = w.owner;
        if (!next) {
            if (Window* d = W(S().desktop))
                for (HWND c : d->children) {
                    Window* k = W(c);
                    if (k && c != h && (k->style & WS_VISIBLE) && !(k->style & WS_DISABLED) && !k->destroying) {
                        next = c;
                        break;
                    }
                }
        }
        if (next) ActivateWindow(next, false);
        else S().activeTask = 0;
    }
}

} // namespace ts::user

using namespace ts::user;

// Returns the previous focus, or 0 when the target is unknown, disabled or not visible. Passing 0
// drops the focus without activating anything.
HWND SetFocus(HWND hwnd)
{
    HWND old = S().focus;
    if (hwnd == old) return old;
    if (hwnd) {
        Window* w = W(hwnd);
        if (!w || (w->style & WS_DISABLED) || !IsVisibleChain(*w)) return 0;
        HWND top = TopLevelOf(hwnd);
        if (top != S().active) {
            ActivateWindow(top, false);
            // Activation runs handlers that may destroy the target or move the focus. If one
            // already focused the target, nothing is left to send; otherwise `old` is read again
            // so WM_KILLFOCUS reaches the present holder.
            if (!W(hwnd)) return 0;
            if (S().focus == hwnd) return old;
            old = S().focus;
        }
    }
    S().focus = hwnd;
    if (W(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // A WM_KILLFOCUS handler may have set the focus elsewhere; the check keeps WM_SETFOCUS from a
    // window that no longer holds it.
    if (hwnd && W(hwnd) && S().focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() { return S().focus; }

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = S().active;
    Window* w = W(hwnd);
    if (!w || (w->style & WS_CHILD)) return 0;
    ActivateWindow(hwnd, false);
    return old;
}

HWND GetActiveWindow() { return S().active; }

HWND SetCapture(HWND hwnd)
{
    HWND old = S().capture;
    // An unknown handle leaves the present capture in place; ReleaseCapture is what clears it.
    if (W(hwnd)) S().capture = hwnd;
    return old;
}

void ReleaseCapture() { S().capture = 0; }

HWND GetCapture() { return S().capture; }

void GetCursorPos(LPPOINT pt)
{
    if (pt) *pt = POINT{static_cast<std::int16_t>(S().mouseX), static_cast<std::int16_t>(S().mouseY)};
}

void SetCursorPos(int x, int y)
{
    // Kept on the last pixel at most: on a screen 640 wide, x = 700 becomes 639 and x = -5 becomes
    // 0.
    S().mouseX = std::clamp(x, 0, S().screenW - 1);
    S().mouseY = std::clamp(y, 0, S().screenH - 1);
}

UINT GetDoubleClickTime() { return 500; }
