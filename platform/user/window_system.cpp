// Starting and stopping the window system, the kernel hooks, input from the
// host and the read-back for the harness.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/surface_dc.h"
#include "platform/user/cursor.h"
#include "platform/user/drop.h"
#include "platform/user/input_queue.h"
#include "platform/user/menu_state.h"
#include "platform/user/nonclient_layout.h"
#include "platform/user/system.h"

namespace ts::user {

// Sets up and tears down the session-wide window state, and turns mouse, key, character and drop
// events from the host into queued messages. StartWindowSystem clears the old state, installs the
// kernel hooks and builds the desktop window, the root from which mouse targets and the window
// tree are found. Mouse, key and character events go to the raw target if there is one, otherwise
// to a window chosen from the capture, the hit point, the focus or the active window. They are
// only posted to the queue of the task that owns that window; the task takes them when it runs.
// Through the hooks the kernel calls back here for idle time and for ending tasks.
LRESULT DeliverSent(const MSG& m);
HWND WindowAt(HWND parent, int sx, int sy, bool descend);
void ResetCursors();
void ResetMessageBoxes();
void KillTaskTimers(HTASK task);
void StartDialogManager();

namespace {

// The desktop's picture comes from RepaintDesktop, so erase and paint are answered as handled
// without drawing.
LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ERASEBKGND || msg == WM_PAINT) return 1;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Returns true only when it has moved the clock. This needs autoAdvance, a virtual clock and at
// least one timer to wait for.
bool IdleHook()
{
    if (!S().autoAdvance || !kernel::ClockIsVirtual()) return false;
    bool any = false;
    DWORD wait = NextTimerDue(any);
    if (!any) return false;
    // A timer that is already due gives a wait of 0; stepping at least 1 ms makes sure that time
    // moves whenever true is returned.
    kernel::AdvanceClock(std::max<DWORD>(wait, 1));
    return true;
}

// The classes a program registered go with its last instance: their window
// procedures leave with its module.
void UnregisterProgramClasses(HTASK ending)
{
    const ts::ModuleDescriptor* module = kernel::ModuleOf(kernel::TaskInstance(ending));
    if (!module || module->kind != ts::ModuleKind::Program) return;
    for (HTASK t : kernel::Tasks())
        if (t != ending && kernel::ModuleOf(kernel::TaskInstance(t)) == module) return;
    // The atoms are gathered first so that the class table is not changed while forEach walks it.
    std::vector<ATOM> gone;
    S().classes.forEach([&](std::uint16_t atom, WindowClass& c) {
        if (c.instance && kernel::ModuleOf(c.instance) == module) gone.push_back(atom);
    });
    for (ATOM a : gone) S().classes.remove(a);
}

// The order matters: each Window points at its WindowClass, so the task's windows must go before
// its classes are removed. The raw target is checked last, when a handle whose window has just
// been destroyed no longer resolves.
void TaskExit(HTASK task)
{
    DestroyTaskWindows(task);
    KillTaskTimers(task);
    UnregisterProgramClasses(task);
    if (S().rawTarget && (!W(S().rawTarget) || W(S().rawTarget)->task == task)) S().rawTarget = 0;
}

// Reads screenW and screenH from S(), so it has to run after they are set from the screen surface.
void SetMetrics()
{
    using kernel::SetSystemMetric;
    SetSystemMetric(SM_CXVSCROLL, kScrollSize);
    SetSystemMetric(SM_CYHSCROLL, kScrollSize);
    SetSystemMetric(SM_CYCAPTION, kCaptionHeight);
    SetSystemMetric(SM_CXBORDER, kBorder);
    SetSystemMetric(SM_CYBORDER, kBorder);
    SetSystemMetric(SM_CXDLGFRAME, kDlgFrame);
    SetSystemMetric(SM_CYDLGFRAME, kDlgFrame);
    SetSystemMetric(SM_CYVTHUMB, kScrollSize);
    SetSystemMetric(SM_CXHTHUMB, kScrollSize);
    SetSystemMetric(SM_CXICON, kIconSize);
    SetSystemMetric(SM_CYICON, kIconSize);
    SetSystemMetric(SM_CXCURSOR, 32);
    SetSystemMetric(SM_CYCURSOR, 32);
    SetSystemMetric(SM_CYMENU, kMenuHeight);
    SetSystemMetric(SM_CXFULLSCREEN, S().screenW);
    SetSystemMetric(SM_CYFULLSCREEN, S().screenH - kCaptionHeight);
    SetSystemMetric(SM_MOUSEPRESENT, 1);
    SetSystemMetric(SM_CYVSCROLL, kScrollSize);
    SetSystemMetric(SM_CXHSCROLL, kScrollSize);
    SetSystemMetric(SM_CXMIN, 100);
    SetSystemMetric(SM_CYMIN, kCaptionHeight + 2 * kThickFrame);
    SetSystemMetric(SM_CXSIZE, kCaptionButton);
    SetSystemMetric(SM_CYSIZE, kCaptionButton);
    SetSystemMetric(SM_CXFRAME, kThickFrame);
    SetSystemMetric(SM_CYFRAME, kThickFrame);
    SetSystemMetric(SM_CXMINTRACK, 100);
    SetSystemMetric(SM_CYMINTRACK, kCaptionHeight + 2 * kThickFrame);
    SetSystemMetric(SM_CXDOUBLECLK, 4);
    SetSystemMetric(SM_CYDOUBLECLK, 4);
    SetSystemMetric(SM_CXICONSPACING, kIconSlotWidth);
    SetSystemMetric(SM_CYICONSPACING, 72);
}

// Bit 0x80 of an asyncKeys entry means the key or button is held. The flags show the state at the
// time of the event, not when the task takes it.
WPARAM MouseFlags()
{
    const auto& k = S().asyncKeys;
    WPARAM f = 0;
    if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

// A window counts as disabled if it or any ancestor below the desktop has WS_DISABLED.
bool Enabled(HWND hwnd)
{
    for (Window* w = W(hwnd); w && w->hwnd != S().desktop; w = W(w->parent))
        if (w->style & WS_DISABLED) return false;
    return true;
}

// Keeps the low 16 bits of each coordinate, so a negative one survives as a signed word: -5 is
// stored as 0xFFFB.
LPARAM Pack(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

void RouteMouse(UINT message)
{
    int x = S().mouseX, y = S().mouseY;
    MSG m{};
    m.message = message;
    m.wParam = MouseFlags();
    m.time = GetTickCount();
    m.pt = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    // A menu or tracking loop comes before capture and the disabled test, and gets screen
    // coordinates in lParam rather than client ones.
    if (HWND raw = S().rawTarget; raw && W(raw)) {
        m.hwnd = raw;
        m.lParam = Pack(x, y);
        PostInput(W(raw)->task, InputEvent{m, HTCLIENT, true});
        return;
    }
    InputEvent e;
    // With capture, the event is marked HTCLIENT wherever the pointer is, and the client
    // coordinates may be negative or beyond the window. The double-click record is neither read
    // nor changed on this path.
    if (HWND cap = S().capture; cap && W(cap)) {
        Rect c = ClientRectScreen(*W(cap));
        m.hwnd = cap;
        m.lParam = Pack(x - c.left, y - c.top);
        e.msg = m;
        e.hit = HTCLIENT;
        PostInput(W(cap)->task, e);
        return;
    }
    HWND target = WindowAt(S().desktop, x, y, true);
    Window* w = W(target);
    if (!w) return;
    if (!Enabled(target)) {
        // A disabled window takes no input; its top-level window may show a
        // cursor, and a click beeps.
        return;
    }
    LRESULT hit = HitTest(*w, x, y);
    bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    if (down) {
        // Outside the client area double clicks are recognised whatever the class style says.
        bool dblClass = (w->cls->wc.style & CS_DBLCLKS) || hit != HTCLIENT;
        DWORD now = m.time;
        // A double click needs the same window and button, the time limit, and at most 4 pixels of
        // movement each way. lastWasDouble makes a third quick click single again, so four quick
        // clicks give single, double, single, double. The unsigned time difference stays right
        // when the tick count wraps.
        bool isDouble = dblClass && !S().lastWasDouble && S().lastClickWnd == target && S().lastClickMsg == message &&
                        now - S().lastClickTime <= GetDoubleClickTime() && std::abs(x - S().lastClickX) <= 4 &&
                        std::abs(y - S().lastClickY) <= 4;
        S().lastClickWnd = target;
        S().lastClickMsg = message;
        S().lastClickTime = now;
        S().lastClickX = x;
        S().lastClickY = y;
        S().lastWasDouble = isDouble;
        // The distance from down to double click is the same for the three buttons: 0x201 becomes
        // 0x203, and 0x204 becomes 0x206.
        if (isDouble) m.message = message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    Rect c = ClientRectScreen(*w);
    m.hwnd = target;
    m.lParam = Pack(x - c.left, y - c.top);
    e.msg = m;
    e.hit = hit;
    PostInput(w->task, e);
}

} // namespace

bool StartWindowSystem()
{
    // Must come first, as it replaces the whole State. It also clears autoAdvance, so
    // SetAutoAdvanceClock has to be called after starting.
    StopWindowSystem();
    gdi::Surface& screen = gdi::Screen();
    S().screenW = screen.width;
    S().screenH = screen.height;
    S().mouseX = screen.width / 2;
    S().mouseY = screen.height / 2;
    SetMetrics();
    kernel::SetSentMessageHandler(&DeliverSent);
    kernel::SetIdleHook(&IdleHook);
    kernel::SetTaskExitHook(&TaskExit);
    WNDCLASS wc{};
    wc.lpfnWndProc = DesktopProc;
    wc.lpszClassName = "TsDesktop";
    RegisterClass(&wc);
    StartDialogManager();
    auto d = std::make_unique<Window>();
    d->cls = nullptr;
    HWND h = S().windows.add(std::move(d));
    Window* desk = S().windows.get(h);
    // The desktop is put in the table directly, so its class pointer is looked up by name here.
    // RouteMouse reads cls of its target without a null test.
    S().classes.forEach([&](std::uint16_t, WindowClass& c) {
        if (c.name == "TsDesktop") desk->cls = &c;
    });
    desk->hwnd = h;
    desk->proc = DesktopProc;
    desk->style = WS_VISIBLE | WS_CLIPCHILDREN;
    desk->rect = {0, 0, S().screenW, S().screenH};
    S().desktop = h;
    S().initialised = true;
    RepaintDesktop(RectSet(Rect{0, 0, S().screenW, S().screenH}));
    SetCursor(LoadCursor(0, IDC_ARROW));
    return true;
}

// Posts WM_QUIT to every live task and lets them run, for at most four rounds. A task that still
// has not ended after that is left alive.
void EndRemainingTasks()
{
    for (int round = 0; round < 4 && kernel::LiveTaskCount() > 0; ++round) {
        CancelModes();
        ClearMessageBoxScript();
        for (HTASK t : kernel::Tasks()) PostAppMessage(t, WM_QUIT, 0, 0);
        kernel::RunUntilIdle();
    }
}

void StopWindowSystem()
{
    State& s = S();
    // Needs the window handles, so it runs before the State is rebuilt.
    s.windows.forEach([&](std::uint16_t h, Window&) { ForgetSystemMenu(h); });
    // Menus left by windows that are gone are dropped with the handles.
    std::vector<HMENU> menus;
    s.windows.forEach([&](std::uint16_t, Window& w) {
        if (w.menu) menus.push_back(w.menu);
    });
    for (HMENU m : menus) DestroyMenu(m);
    // The State is destroyed and built again in place, so references to it keep the same address,
    // while Window and WindowClass pointers become invalid. Windows get no destroy messages from
    // this step.
    s.~State();
    new (&s) State();
    ResetCursors();
    ResetMessageBoxes();
}

bool WindowSystemRunning() { return S().initialised; }

void SetAutoAdvanceClock(bool on) { S().autoAdvance = on; }

// Only clears the two handles; no window is told that it lost the capture.
void CancelModes()
{
    S().rawTarget = 0;
    S().capture = 0;
}

namespace {
// Kept outside State, so the setting survives StopWindowSystem.
bool g_hostText = false;
}
void SetHostTextInput(bool on) { g_hostText = on; }
bool HostTextInput() { return g_hostText; }

// inMs is meaningful only when the result is true.
bool NextTimer(DWORD& inMs)
{
    bool any = false;
    inMs = NextTimerDue(any);
    return any;
}

// Looks only at paint and due timers. Queued input, posted messages and timers still running down
// do not count.
bool NothingPending()
{
    for (HTASK t : kernel::Tasks())
        if (TaskHasPaint(t) || TaskHasDueTimer(t)) return false;
    return true;
}

void InjectMouseMove(int x, int y)
{
    SetCursorPos(x, y);
    RouteMouse(WM_MOUSEMOVE);
}

// The button state changes before routing, so a press carries its own MK_ flag in wParam and a
// release does not.
void InjectMouseButton(Button button, bool down)
{
    int vk = button == Button::Left ? VK_LBUTTON : button == Button::Right ? VK_RBUTTON : VK_MBUTTON;
    BYTE& k = S().asyncKeys[static_cast<std::size_t>(vk)];
    if (down) k |= 0x80;
    else k &= static_cast<BYTE>(~0x80);
    UINT base = button == Button::Left ? WM_LBUTTONDOWN : button == Button::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    // Each up message is one above its down message, as 0x202 follows 0x201.
    RouteMouse(down ? base : base + 1);
}

void InjectKey(int vk, bool down, int scan)
{
    BYTE& k = S().asyncKeys[static_cast<std::size_t>(vk & 0xFF)];
    bool wasDown = (k & 0x80) != 0;
    if (down) k |= 0x80;
    else k &= static_cast<BYTE>(~0x80);
    // Alt's own release has already cleared its key state, so it is tested separately to remain a
    // system key message.
    bool alt = (S().asyncKeys[VK_MENU] & 0x80) != 0 || (vk == VK_MENU && !down);
    HWND target = S().focus;
    // Without a focus window, keys go to the active window as system keys.
    bool sys = alt || vk == VK_F10 || !target;
    if (!target) target = S().active;
    MSG m{};
    m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = static_cast<WPARAM>(vk);
    // Repeat count 1 in the low word, scan code in bits 16 to 23. For scan 0x1E without Alt, a
    // first press gives 0x001E0001, a repeat 0x401E0001 and a release 0xC01E0001.
    DWORD lp = 1u | (static_cast<DWORD>(scan & 0xFF) << 16);
    if (alt && vk != VK_MENU) lp |= 1u << 29;
    if (wasDown) lp |= 1u << 30;
    if (!down) lp |= 3u << 30;
    m.lParam = static_cast<LPARAM>(lp);
    m.time = GetTickCount();
    m.pt = {static_cast<std::int16_t>(S().mouseX), static_cast<std::int16_t>(S().mouseY)};
    if (HWND raw = S().rawTarget; raw && W(raw)) {
        m.hwnd = raw;
        PostInput(W(raw)->task, InputEvent{m, HTCLIENT, true});
        return;
    }
    if (!W(target)) return;
    m.hwnd = target;
    PostInput(W(target)->task, InputEvent{m, HTCLIENT, false});
}

// Puts a character straight into the input queue without touching the key state. With no focus it
// goes to the active window as WM_SYSCHAR.
void InjectChar(BYTE ch)
{
    HWND target = S().focus ? S().focus : S().active;
    MSG m{};
    m.message = S().focus ? WM_CHAR : WM_SYSCHAR;
    m.wParam = ch;
    m.lParam = 1;
    m.time = GetTickCount();
    m.pt = {static_cast<std::int16_t>(S().mouseX), static_cast<std::int16_t>(S().mouseY)};
    if (HWND raw = S().rawTarget; raw && W(raw)) {
        m.hwnd = raw;
        PostInput(W(raw)->task, InputEvent{m, HTCLIENT, true});
        return;
    }
    if (!W(target)) return;
    m.hwnd = target;
    PostInput(W(target)->task, InputEvent{m, HTCLIENT, false});
}

// Climbs from the window under the point through its parents to the first with WS_EX_ACCEPTFILES,
// stopping at a non-child window; owners are not tried. The drop point is handed over in that
// window's client coordinates.
bool InjectDrop(const std::vector<std::string>& dosNames, int x, int y)
{
    HWND target = WindowAt(S().desktop, x, y, true);
    while (W(target) && !(W(target)->exStyle & WS_EX_ACCEPTFILES)) target = W(target)->style & WS_CHILD ? W(target)->parent : 0;
    Window* w = W(target);
    if (!w) return false;
    Rect c = ClientRectScreen(*w);
    POINT pt{static_cast<std::int16_t>(x - c.left), static_cast<std::int16_t>(y - c.top)};
    HDROP drop = MakeDrop(dosNames, pt, c.contains(x, y));
    if (!drop) return false;
    return PostMessage(target, WM_DROPFILES, drop, 0) != 0;
}

namespace {

// Adds a window before its children, and siblings in z-order from the top, so depth alone is
// enough to rebuild the tree from the flat list.
void Collect(HWND hwnd, int depth, std::vector<WindowInfo>& out)
{
    Window* w = W(hwnd);
    if (!w) return;
    WindowInfo i;
    i.hwnd = hwnd;
    i.parent = (w->style & WS_CHILD) ? w->parent : 0;
    i.owner = w->owner;
    i.depth = depth;
    i.className = w->cls ? w->cls->name : "";
    i.text = w->text;
    i.rect = ToRECT(WindowRectScreen(*w));
    i.client = ToRECT(ClientRectScreen(*w));
    i.style = w->style;
    i.visible = IsVisibleChain(*w);
    i.enabled = !(w->style & WS_DISABLED);
    i.task = w->task;
    i.menu = (w->style & WS_CHILD) ? 0 : w->menu;
    i.id = w->id;
    out.push_back(i);
    for (HWND c : w->children) Collect(c, depth + 1, out);
}

} // namespace

std::vector<WindowInfo> WindowTree()
{
    std::vector<WindowInfo> out;
    Window* d = W(S().desktop);
    if (!d) return out;
    for (HWND c : d->children) Collect(c, 0, out);
    return out;
}

// If the handle has no shape, only the handle is filled in and the other fields keep their
// defaults.
CursorInfo CurrentCursorInfo()
{
    CursorInfo info;
    info.handle = CurrentCursor();
    if (const CursorShape* s = CursorOf(info.handle)) {
        info.id = s->id;
        info.name = s->name;
        info.module = s->module;
    }
    return info;
}

// The picture is given pointers into the shape's own mask and colour data, not copies, so use it
// before that shape can change or go. On false, out is left untouched.
bool CurrentCursorPicture(CursorPicture& out)
{
    const CursorShape* s = CurrentCursorShape();
    if (!s || s->andMask.empty()) return false;
    out = CursorPicture{s->width, s->height, s->hotX, s->hotY, s->andMask.data(), s->xorColor.data()};
    return true;
}

} // namespace ts::user
