// The window system's own records: classes, windows, queues and the
// session-wide input state. Everything here is touched only by whoever holds
// the baton (a task, or the system thread between runs), so no locks.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/handle_table.h"
#include "platform/user/rect_set.h"
#include "platform/user/user.h"

namespace ts::user {

struct WindowClass {
    std::string name;
    WNDCLASS wc{};
    std::string menuName;  // when lpszMenuName is a string
    HINSTANCE instance = 0;
    std::vector<BYTE> extra;
};

struct ScrollBarState {
    int minPos = 0, maxPos = 0, pos = 0;
    bool shown = false;
};

struct Window {
    HWND hwnd = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0, exStyle = 0;
    std::string text;
    HWND parent = 0;  // the desktop for top-level windows
    HWND owner = 0;
    std::vector<HWND> children;  // z-order, topmost first
    Rect rect;                   // window rectangle, parent-client coordinates
    Rect restoreRect;            // the normal placement while minimised or maximised
    HMENU menu = 0;              // menu bar of a top-level window
    WORD id = 0;                 // control id of a child window
    HINSTANCE instance = 0;
    HTASK task = 0;
    std::vector<BYTE> extra;
    std::map<std::string, HANDLE> props;
    RectSet update;              // client coordinates
    bool eraseNeeded = false;
    bool internalPaint = false;
    ScrollBarState hscroll, vscroll;
    bool created = false;
    bool destroying = false;
    bool ncActive = false;       // the caption's look, set by WM_NCACTIVATE
    // How far the window's own answer to WM_NCCALCSIZE moved each edge of
    // the standard client area (zero for windows that leave it to
    // DefWindowProc); kept as offsets so that scroll bars and menus
    // appearing later still take their room.
    Rect clientInset;
    bool creating = false;
};

// One mouse or key event as it happened. Mouse events carry the screen
// point in msg.pt, the client point in lParam and the hit-test code;
// they become client or non-client messages when the task takes them.
struct InputEvent {
    MSG msg{};
    LRESULT hit = 1;   // HTCLIENT
    bool raw = false;  // for the loops of menus and tracking: delivered as is
};

// Input and message state of one task.
struct Queue {
    std::deque<InputEvent> input;
    std::deque<MSG> translated;  // WM_CHAR from TranslateMessage: taken next
    std::deque<MSG> posted;      // only for the system thread, which has no kernel queue
    unsigned postSerial = 0;     // counts posts, so a filtered wait can tell news
    unsigned postSerialSeen = ~0u;
    bool quit = false;
    int quitCode = 0;
    std::array<BYTE, 256> keys{};  // as of the last input message taken
    MSG current{};
    bool menuLoop = false;
};

struct Timer {
    HWND hwnd = 0;
    HTASK task = 0;
    UINT id = 0;
    DWORD period = 0;
    DWORD due = 0;
    TIMERPROC proc = nullptr;
    bool inUse = false;
};

struct Caret {
    HWND hwnd = 0;
    HBITMAP bitmap = 0;
    int width = 0, height = 0;
    int x = 0, y = 0;
    int hideCount = 1;
    bool drawn = false;
    UINT blinkMs = 500;
};

constexpr int kTimerPoolSize = 32;
constexpr DWORD kIdleQuantumMs = 55;

struct State {
    kernel::HandleTable<WindowClass> classes{0xC000};
    kernel::HandleTable<Window> windows{0x0100};
    HWND desktop = 0;
    int screenW = 1024, screenH = 768;
    HWND focus = 0, active = 0, capture = 0;
    HTASK activeTask = 0;
    std::array<Timer, kTimerPoolSize> timers{};
    std::array<BYTE, 256> asyncKeys{};
    int mouseX = 0, mouseY = 0;
    // double clicks
    HWND lastClickWnd = 0;
    UINT lastClickMsg = 0;
    DWORD lastClickTime = 0;
    int lastClickX = -1000, lastClickY = -1000;
    bool lastWasDouble = false;
    Caret caret;
    Queue systemQueue;
    bool initialised = false;
    HWND rawTarget = 0;       // the window of a menu or tracking loop
    bool autoAdvance = false; // move the clock on when every task waits with timers
    std::vector<std::unique_ptr<Queue>> ownedQueues;
};

State& S();
Window* W(HWND hwnd);
Queue& QueueOf(HTASK task);
Queue& CurrentQueue();
bool SameTaskAsCaller(const Window& w);

// Geometry
Rect WindowRectScreen(const Window& w);
Rect ClientRectScreen(const Window& w);
Rect ClientRectInWindow(const Window& w);  // client area relative to the window's top-left
// The 16-bit RECT of a rectangle, as the classic calls hand it out.
inline RECT ToRECT(const Rect& r)
{
    return RECT{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top), static_cast<std::int16_t>(r.right),
        static_cast<std::int16_t>(r.bottom)};
}
bool IsVisibleChain(const Window& w);
// The part of the screen a DC of the window may paint (client or whole).
RectSet VisibleRegion(const Window& w, bool client);

// Paint scheduling (paint.cpp)
void InvalidateScreenArea(const Rect& screen, HWND except);
void RedrawFrame(Window& w);
void RepaintDesktop(const RectSet& area);
bool TaskHasPaint(HTASK task);
HWND FindPaintWindow(HTASK task, HWND filter);

// Timers (timer.cpp)
bool TaskHasDueTimer(HTASK task);
bool TakeDueTimer(HTASK task, HWND filter, MSG& out, bool remove);
void KillWindowTimers(HWND hwnd);
DWORD NextTimerDue(bool& any);

// Focus and activation (focus.cpp)
void ActivateWindow(HWND hwnd, bool byMouse);
void WindowGoingAway(Window& w);

// Non-client (nonclient.cpp)
LRESULT HitTest(const Window& w, int sx, int sy);
void DrawNonClient(Window& w);
void TrackMoveSize(HWND hwnd, WPARAM command, int sx, int sy);
LRESULT NonClientButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam);

// Menus (menu_track.cpp)
void EnterMenuLoop(HWND hwnd, bool byKeyboard, int key, int sx, int sy);
void ScrollBarTrack(HWND hwnd, int bar, int sx, int sy);

// Window helpers
bool IsTopLevel(const Window& w);
HWND TopLevelOf(HWND hwnd);
bool IsDescendant(HWND ancestor, HWND hwnd);
void SendSizeMove(Window& w);
// Sends WM_NCCALCSIZE for the window's current rectangle and keeps the
// answer; false when the window was destroyed meanwhile.
bool AskClientArea(HWND hwnd);
void DestroyTaskWindows(HTASK task);

} // namespace ts::user
