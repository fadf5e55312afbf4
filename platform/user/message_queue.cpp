// Per-task queues: posting, sending, retrieving and dispatching messages.
#include <algorithm>

#include "platform/user/input_queue.h"
#include "platform/user/mdi.h"
#include "platform/user/nonclient_layout.h"

namespace ts::user {

// Keeps one Queue per task and moves messages through it. Hardware input comes in by PostInput,
// while messages posted to a live task are held by the kernel; a sent message calls the window
// procedure directly or goes through the kernel to the window's task. GetMessage and PeekMessage
// draw on these sources through Fetch, and TaskHasMessage is the test that ends a wait. Input
// marked raw belongs to a modal loop: Fetch passes over it and TakeRawInput takes it. Key state
// changes when an event is taken off the queue, so GetKeyState follows what the task has
// retrieved.
Queue& QueueOf(HTASK task)
{
    // Code running outside a task shares the system queue.
    if (!task) return S().systemQueue;
    void* p = kernel::TaskUserData(task);
    if (!p) {
        // Made on first use. The kernel keeps just a raw pointer, and ownedQueues owns the object;
        // as it sits behind a unique_ptr, its address holds when other queues are added.
        auto q = std::make_unique<Queue>();
        p = q.get();
        S().ownedQueues.push_back(std::move(q));
        kernel::SetTaskUserData(task, p);
    }
    return *static_cast<Queue*>(p);
}

Queue& CurrentQueue() { return QueueOf(GetCurrentTask()); }

bool SameTaskAsCaller(const Window& w)
{
    HTASK me = GetCurrentTask();
    // A window without a living task counts as the caller's own, so a message sent to it is a
    // plain call instead of a wait for a task that cannot answer.
    return w.task == me || !w.task || !IsTask(w.task);
}

void PostInput(HTASK task, const InputEvent& e)
{
    Queue& q = QueueOf(task);
    // Mouse moves are coalesced: only the latest position counts.
    if (e.msg.message == WM_MOUSEMOVE && !q.input.empty()) {
        InputEvent& last = q.input.back();
        // Only the newest event is compared, so a move is not merged across a click or key. A
        // different wParam also keeps both, since it carries the button state that UpdateKeyState
        // reads.
        if (last.msg.message == WM_MOUSEMOVE && last.msg.hwnd == e.msg.hwnd && last.raw == e.raw &&
            last.msg.wParam == e.msg.wParam) {
            last = e;
            return;
        }
    }
    q.input.push_back(e);
}

void UpdateKeyState(Queue& q, const MSG& m)
{
    auto press = [&](int vk, bool down) {
        BYTE& k = q.keys[static_cast<std::size_t>(vk & 0xFF)];
        if (down) {
            // Bit 0x80 means down, and bit 0x01 flips on each fresh press. From 0x00, a press
            // gives 0x81, auto-repeat leaves it, release gives 0x01, and the next press and
            // release give 0x80 and 0x00.
            if (!(k & 0x80)) k ^= 0x01;
            k |= 0x80;
        } else {
            k &= static_cast<BYTE>(~0x80);
        }
    };
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        press(m.wParam, true);
        // Another key while Alt or F10 is held (Alt+Backspace, even when an
        // accelerator takes it) means their release opens no menu.
        if (m.wParam != VK_MENU && m.wParam != VK_F10) q.menuLoop = false;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP: press(m.wParam, false); break;
    default:
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            // Button state comes from the flags that mouse messages carry, not from the kind of
            // message, so a plain move also brings it up to date.
            press(VK_LBUTTON, (m.wParam & MK_LBUTTON) != 0);
            press(VK_RBUTTON, (m.wParam & MK_RBUTTON) != 0);
            press(VK_MBUTTON, (m.wParam & MK_MBUTTON) != 0);
        }
    }
}

namespace {

bool InRange(UINT message, UINT first, UINT last)
{
    // A range of 0 to 0 means no filter, as callers of GetMessage and PeekMessage expect.
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

bool WindowMatches(HWND msgWnd, HWND filter)
{
    if (!filter) return true;
    // A window filter also lets through messages for its descendants.
    return msgWnd == filter || IsDescendant(filter, msgWnd);
}

bool EventMatches(const InputEvent& e, HWND filter, UINT first, UINT last)
{
    if (e.raw) return false;
    UINT m = e.msg.message;
    // Events are stored under client message numbers, so a frame hit is renumbered before the
    // range test: WM_LBUTTONDOWN, 0x201, becomes 0x201 - 0x200 + 0xA0 = 0xA1, WM_NCLBUTTONDOWN.
    if (e.hit != HTCLIENT && m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) m = m - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    return WindowMatches(e.msg.hwnd, filter) && InRange(m, first, last);
}

// Turns a stored mouse event into the message the window receives: client
// coordinates for the client area, screen coordinates and the hit code
// for the frame. Returns false when the click was eaten by activation.
bool CookMouse(InputEvent& e, MSG& out)
{
    MSG m = e.msg;
    Window* w = W(m.hwnd);
    if (!w) return false;
    bool press = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN ||
                 m.message == WM_LBUTTONDBLCLK || m.message == WM_RBUTTONDBLCLK;
    // Kept because the activation and cursor messages below report the client message number even
    // for a hit on the frame.
    UINT clientMsg = m.message;
    // A window holding the capture gets its mouse events without a hit test, activation or
    // WM_SETCURSOR.
    if (S().capture != m.hwnd) {
        // The window has the last word on what part of it is under the mouse.
        LRESULT hit = SendMessage(m.hwnd, WM_NCHITTEST, 0, MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
        // Looked up again because the handler may have destroyed the window. The same check
        // follows the other messages sent here, and a false result makes Fetch move on.
        if (!(w = W(m.hwnd))) return false;
        if (hit != e.hit) {
            if (e.hit == HTCLIENT && hit != HTCLIENT) {
                m.lParam = MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y));
            } else if (hit == HTCLIENT) {
                Rect c = ClientRectScreen(*w);
                // The window claims the point as client area, so lParam is worked out afresh from
                // the screen point: (130, 90) with the client origin at (100, 60) gives (30, 30).
                m.lParam = MAKELONG(static_cast<WORD>(m.pt.x - c.left), static_cast<WORD>(m.pt.y - c.top));
            }
            e.hit = hit;
        }
        // Activation by a click on an inactive top-level window.
        HWND top = TopLevelOf(m.hwnd);
        if (press && top && top != S().active) {
            LRESULT ma = SendMessage(m.hwnd, WM_MOUSEACTIVATE, top, MAKELONG(static_cast<WORD>(e.hit), clientMsg));
            if (!W(m.hwnd)) return false;
            // An answer of 0 counts as consent to activate, so a procedure that does not handle
            // the message still gets its window activated.
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) ActivateWindow(top, true);
            // The answers with EAT drop the press itself, whether or not the window was activated.
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
        } else if (HWND child = press ? InactiveMDIChildOf(m.hwnd) : 0) {
            // A press on a document window that is not the active one.
            LRESULT ma = SendMessage(m.hwnd, WM_MOUSEACTIVATE, top, MAKELONG(static_cast<WORD>(e.hit), clientMsg));
            if (!W(m.hwnd)) return false;
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0)
                SendMessage(GetParent(child), WM_MDIACTIVATE, child, 0);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
        }
        SendMessage(m.hwnd, WM_SETCURSOR, m.hwnd, MAKELONG(static_cast<WORD>(e.hit), clientMsg));
        if (!W(m.hwnd)) return false;
    }
    if (e.hit != HTCLIENT) {
        // Keeps the message's distance from WM_MOUSEMOVE, which maps moves, presses and releases
        // to their frame versions in one step.
        m.message = m.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = static_cast<WPARAM>(e.hit);
        m.lParam = MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y));
    }
    out = m;
    return true;
}

// Posted messages live in two places: in the Queue itself for code without a task, and in the
// kernel for a task. The same filter serves both, and without remove the message stays where it
// is.
bool FetchPosted(Queue& q, HTASK task, MSG& out, HWND filter, UINT first, UINT last, bool remove)
{
    auto accept = [&](const MSG& m) { return WindowMatches(m.hwnd, filter) && InRange(m.message, first, last); };
    if (!task) {
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it)
            if (accept(*it)) {
                out = *it;
                if (remove) q.posted.erase(it);
                return true;
            }
        return false;
    }
    return kernel::PeekTaskMessage(out, accept, remove);
}

// One retrieval in the fixed order of the queue.
bool Fetch(MSG& out, HWND filter, UINT first, UINT last, bool remove)
{
    HTASK task = GetCurrentTask();
    Queue& q = QueueOf(task);
    // Translated characters come first, so the character made from a key is seen before any later
    // input.
    for (auto it = q.translated.begin(); it != q.translated.end(); ++it)
        if (WindowMatches(it->hwnd, filter) && InRange(it->message, first, last)) {
            out = *it;
            if (remove) q.translated.erase(it);
            return true;
        }
    if (FetchPosted(q, task, out, filter, first, last, remove)) return true;
    // Quit is a flag, not a queued message. It is reported after matching posted messages and
    // without regard to the filter, so a filtered loop also learns of it.
    if (q.quit) {
        out = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), {}};
        if (remove) q.quit = false;
        return true;
    }
    for (std::size_t i = 0; i < q.input.size(); ++i) {
        if (!EventMatches(q.input[i], filter, first, last)) continue;
        InputEvent e = q.input[i];
        bool isMouse = e.msg.message >= WM_MOUSEFIRST && e.msg.message <= WM_MOUSELAST;
        // A look without removal uses the hit code stored with the event. It sends no hit test,
        // activates nothing and leaves the key state alone.
        if (!remove) {
            out = e.msg;
            if (isMouse && e.hit != HTCLIENT) {
                out.message = out.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
                out.wParam = static_cast<WPARAM>(e.hit);
                out.lParam = MAKELONG(static_cast<WORD>(out.pt.x), static_cast<WORD>(out.pt.y));
            }
            return true;
        }
        // Removed before CookMouse sends messages, because their handlers may change this queue;
        // work goes on with the copy e.
        q.input.erase(q.input.begin() + static_cast<std::ptrdiff_t>(i));
        UpdateKeyState(q, e.msg);
        // The event's window is gone. The event is dropped, though its key state has been counted,
        // and the search starts again from the first source.
        if (!W(e.msg.hwnd)) return Fetch(out, filter, first, last, remove);
        if (isMouse) {
            if (!CookMouse(e, out)) return Fetch(out, filter, first, last, remove);
            return true;
        }
        out = e.msg;
        return true;
    }
    if (InRange(WM_PAINT, first, last)) {
        // WM_PAINT is made up on demand from windows that need painting, after stored messages and
        // input. Removing it clears nothing here, so it can come again until the window's update
        // state is cleared.
        HWND pw = FindPaintWindow(task, filter);
        if (pw) {
            out = MSG{pw, WM_PAINT, 0, 0, GetTickCount(), {}};
            return true;
        }
    }
    if (InRange(WM_TIMER, first, last) && TakeDueTimer(task, filter, out, remove)) return true;
    return false;
}

} // namespace

bool TaskHasMessage(HTASK task, HWND filter, UINT first, UINT last)
{
    Queue& q = QueueOf(task);
    // Ignores the filter, as Fetch does for the quit flag.
    if (q.quit) return true;
    for (const MSG& m : q.translated)
        if (WindowMatches(m.hwnd, filter) && InRange(m.message, first, last)) return true;
    bool filtered = filter || first || last;
    if (task && kernel::TaskHasPostedMessages(task)) {
        // The kernel is asked just whether something is posted, not whether it fits the filter.
        // With a filter, posted messages therefore count only if one came since the last failed
        // retrieval; otherwise a message that does not match would wake GetMessage again and again
        // without anything to return.
        if (!filtered || q.postSerial != q.postSerialSeen) return true;
    }
    if (!task && !q.posted.empty()) return true;
    for (const InputEvent& e : q.input)
        if (EventMatches(e, filter, first, last)) return true;
    if (InRange(WM_PAINT, first, last) && FindPaintWindow(task, filter)) return true;
    if (InRange(WM_TIMER, first, last) && TaskHasDueTimer(task)) return true;
    return false;
}

bool TakeRawInput(MSG& out)
{
    Queue& q = CurrentQueue();
    for (auto it = q.input.begin(); it != q.input.end(); ++it)
        if (it->raw) {
            out = it->msg;
            // The loop's keys and buttons update the key state as normal retrieval does, so
            // GetKeyState is right inside a modal loop.
            UpdateKeyState(q, out);
            q.input.erase(it);
            return true;
        }
    // Characters made by TranslateMessage inside the loop.
    if (!q.translated.empty()) {
        out = q.translated.front();
        q.translated.pop_front();
        return true;
    }
    return false;
}

void WaitRawInput()
{
    HTASK task = GetCurrentTask();
    // Without a task there is nothing to suspend, so callers must be ready for an immediate return
    // with no input.
    if (!task) return;
    kernel::WaitUntil([task]() {
        Queue& q = QueueOf(task);
        if (!q.translated.empty()) return true;
        for (const InputEvent& e : q.input)
            if (e.raw) return true;
        // A cleared target also ends the wait; otherwise a loop that has lost its claim would
        // sleep on. Callers must check the target again afterwards.
        return S().rawTarget == 0;
    });
}

void SetRawInputTarget(HWND hwnd)
{
    S().rawTarget = hwnd;
    // The marks are changed in the calling task's queue, so a loop has to claim and release the
    // input from the same task.
    auto& input = CurrentQueue().input;
    if (hwnd) {
        // What is queued already belongs to the loop too.
        for (InputEvent& e : input) e.raw = true;
        return;
    }
    // The loop is over: keys it left go to the window as usual; mouse
    // events it left are stale (the next one tells where the mouse is).
    std::erase_if(input, [](const InputEvent& e) {
        return e.raw && e.msg.message >= WM_MOUSEFIRST && e.msg.message <= WM_MOUSELAST;
    });
    for (InputEvent& e : input) e.raw = false;
}

LRESULT DeliverSent(const MSG& m)
{
    Window* w = W(m.hwnd);
    // The window may have been destroyed between sending and delivery; the sender then gets 0.
    if (!w || !w->proc) return 0;
    return w->proc(m.hwnd, m.message, m.wParam, m.lParam);
}

} // namespace ts::user

using namespace ts::user;

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        Window* d = W(S().desktop);
        if (!d) return 0;
        // A copy, because the procedures called may create or destroy top-level windows while the
        // list is walked; W(h) then passes over those that are gone.
        std::vector<HWND> list = d->children;
        for (HWND h : list)
            if (W(h)) SendMessage(h, msg, wParam, lParam);
        return 0;
    }
    Window* w = W(hwnd);
    if (!w || !w->proc) return 0;
    // Within one task a sent message is an ordinary call: it passes by the queue and runs ahead of
    // anything posted.
    if (SameTaskAsCaller(*w)) return w->proc(hwnd, msg, wParam, lParam);
    MSG m{hwnd, msg, wParam, lParam, GetTickCount(), {static_cast<std::int16_t>(S().mouseX), static_cast<std::int16_t>(S().mouseY)}};
    return ts::kernel::SendTaskMessage(w->task, m);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MSG m{hwnd, msg, wParam, lParam, GetTickCount(),
          {static_cast<std::int16_t>(S().mouseX), static_cast<std::int16_t>(S().mouseY)}};
    if (hwnd == HWND_BROADCAST) {
        Window* d = W(S().desktop);
        if (!d) return FALSE;
        std::vector<HWND> list = d->children;
        for (HWND h : list)
            if (W(h)) PostMessage(h, msg, wParam, lParam);
        return TRUE;
    }
    // With no window the message goes to the calling task itself.
    HTASK task = GetCurrentTask();
    if (hwnd) {
        Window* w = W(hwnd);
        if (!w) return FALSE;
        task = w->task;
    }
    Queue& q = QueueOf(task);
    // Counted in the receiver's queue, so that a filtered wait there sees that there is something
    // new to examine.
    ++q.postSerial;
    if (!task || !IsTask(task)) {
        q.posted.push_back(m);
        return TRUE;
    }
    return ts::kernel::PostTaskMessage(task, m) ? TRUE : FALSE;
}

// Keeps the last message retrieved, also one merely looked at by PeekMessage, for GetMessagePos
// and GetMessageTime.
static void RememberCurrent(const MSG& m) { CurrentQueue().current = m; }

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg) return FALSE;
    HTASK task = GetCurrentTask();
    for (;;) {
        if (Fetch(*msg, hwnd, first, last, true)) {
            RememberCurrent(*msg);
            // FALSE on WM_QUIT ends the usual message loop; msg is filled in, so the exit code can
            // be read from its wParam.
            return msg->message != WM_QUIT;
        }
        if (!task) {
            // The system thread has no one to wait for.
            *msg = MSG{0, WM_QUIT, 0, 0, GetTickCount(), {}};
            return FALSE;
        }
        Queue& q = QueueOf(task);
        // Marks what is posted so far as examined, just after Fetch found no match in it. Without
        // this the wait below could end at once on the same messages.
        q.postSerialSeen = q.postSerial;
        ts::kernel::WaitUntil([task, hwnd, first, last]() { return TaskHasMessage(task, hwnd, first, last); });
    }
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags)
{
    if (!msg) return FALSE;
    bool remove = (flags & PM_REMOVE) != 0;
    if (Fetch(*msg, hwnd, first, last, remove)) {
        RememberCurrent(*msg);
        return TRUE;
    }
    // Under a virtual clock a program that polls would otherwise see no time pass; the step lets
    // its timers fall due.
    if (ts::kernel::ClockIsVirtual()) ts::kernel::AdvanceClock(kIdleQuantumMs);
    // Gives other tasks a turn, in which they may post something, so the queue is tried a second
    // time below.
    if (!(flags & PM_NOYIELD) && GetCurrentTask()) Yield();
    if (Fetch(*msg, hwnd, first, last, remove)) {
        RememberCurrent(*msg);
        return TRUE;
    }
    Queue& q = CurrentQueue();
    q.postSerialSeen = q.postSerial;
    return FALSE;
}

void WaitMessage()
{
    HTASK task = GetCurrentTask();
    if (!task) return;
    // Unfiltered, so any posted message ends the wait at once, even one that the task has already
    // looked at and left.
    ts::kernel::WaitUntil([task]() { return TaskHasMessage(task, 0, 0, 0); });
}

void PostQuitMessage(int exitCode)
{
    Queue& q = CurrentQueue();
    // A second call before the quit is retrieved replaces the exit code; still only one WM_QUIT is
    // delivered.
    q.quit = true;
    q.quitCode = exitCode;
}

DWORD GetMessagePos()
{
    // The position belongs to the message last retrieved, not to where the mouse is now.
    const MSG& m = CurrentQueue().current;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
}

LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue().current.time); }

BOOL ReplyMessage(LRESULT) { return FALSE; }

BOOL GetInputState()
{
    Queue& q = CurrentQueue();
    // Keys and buttons count, moves do not, and events held for a modal loop are passed over.
    for (const InputEvent& e : q.input)
        if (!e.raw && e.msg.message != WM_MOUSEMOVE) return TRUE;
    return FALSE;
}

// High word: the kinds of message waiting now; low word: the same (no
// record of what arrived since the last call is kept). Looks, never takes.
DWORD GetQueueStatus(UINT flags)
{
    HTASK task = GetCurrentTask();
    Queue& q = CurrentQueue();
    UINT present = 0;
    if (q.quit || !q.translated.empty() || (task && ts::kernel::TaskHasPostedMessages(task)) || (!task && !q.posted.empty()))
        present |= QS_POSTMESSAGE;
    for (const InputEvent& e : q.input) {
        UINT m = e.msg.message;
        if (m >= WM_KEYFIRST && m <= WM_KEYLAST) present |= QS_KEY;
        else if (m == WM_MOUSEMOVE) present |= QS_MOUSEMOVE;
        else present |= QS_MOUSEBUTTON;
    }
    if (FindPaintWindow(task, 0)) present |= QS_PAINT;
    if (TaskHasDueTimer(task)) present |= QS_TIMER;
    // Kinds that were not asked for are cleared from both words. With QS_KEY (0x01) and QS_PAINT
    // (0x20) waiting and wanted, the result is 0x00210021.
    present &= flags;
    return static_cast<DWORD>(present) << 16 | present;
}

LONG DispatchMessage(const MSG FAR* msg)
{
    if (!msg) return 0;
    // A timer set with a callback carries it in lParam. It is called in place of the window
    // procedure, so it also works for a timer without a window, and it gets the present time, not
    // the message's.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(LParamToVoidPtr(msg->lParam));
        if (proc) {
            proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
            return 0;
        }
    }
    Window* w = W(msg->hwnd);
    if (!w || !w->proc) return 0;
    HWND h = msg->hwnd;
    LRESULT r = w->proc(h, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A window procedure that paints nothing would be asked again at
        // once and for ever; what it left is taken as painted.
        if (Window* again = W(h)) {
            again->update.clear();
            again->eraseNeeded = false;
            again->internalPaint = false;
        }
    }
    return r;
}

int GetKeyState(int vkey)
{
    BYTE k = CurrentQueue().keys[static_cast<std::size_t>(vkey & 0xFF)];
    // A held key makes the result negative, and the low bit is the toggle: 0x81 gives -128 | 1 =
    // -127, and 0x01, up but toggled, gives 1.
    int v = (k & 0x80) ? static_cast<std::int16_t>(0xFF80) : 0;
    return v | (k & 0x01);
}

int GetAsyncKeyState(int vkey)
{
    // Read from the shared table, not the task's queue, so it does not depend on which events the
    // task has retrieved. There is no toggle bit here.
    BYTE k = S().asyncKeys[static_cast<std::size_t>(vkey & 0xFF)];
    return (k & 0x80) ? static_cast<std::int16_t>(0x8000) : 0;
}

void GetKeyboardState(BYTE FAR* state)
{
    if (!state) return;
    const auto& k = CurrentQueue().keys;
    // Copies the whole key table of the calling task, so the caller's buffer must have room for
    // all of it.
    std::copy(k.begin(), k.end(), state);
}
