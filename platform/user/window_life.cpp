// Creating and destroying windows, showing, moving and sizing them, and the
// window words.
#include <algorithm>
#include <cstring>

#include "platform/user/menu_state.h"
#include "platform/user/nonclient_layout.h"

namespace ts::user {

WindowClass* FindClass(LPCSTR name, HINSTANCE instance);
void LinkAt(Window& w, HWND after);
void UnlinkWindow(Window& w);

namespace {

// Counts the top-level windows placed by default so far. CreateWindowEx turns it into the next
// cascade step.
int g_defaultPlacement = 0;

// The limits a window has before its program is asked. The maximum is the screen, or the parent's
// client area for a child, plus one frame thickness on each side, placed at minus that thickness
// so the frame falls outside. With a 640 x 480 screen and a frame of 4 that gives 648 x 488 at
// (-4, -4).
MINMAXINFO DefaultMinMax(const Window& w)
{
    int f = FrameThickness(w.style, w.exStyle);
    MINMAXINFO mm{};
    int sw = S().screenW, sh = S().screenH;
    if (w.style & WS_CHILD) {
        Window* p = W(w.parent);
        if (p) {
            Rect c = ClientRectInWindow(*p);
            sw = c.width();
            sh = c.height();
        }
    }
    mm.ptMaxSize = {static_cast<std::int16_t>(sw + 2 * f), static_cast<std::int16_t>(sh + 2 * f)};
    mm.ptMaxPosition = {static_cast<std::int16_t>(-f), static_cast<std::int16_t>(-f)};
    mm.ptMinTrackSize = {100, static_cast<std::int16_t>(HasCaption(w.style) ? kCaptionHeight + 2 * f : 2 * f)};
    mm.ptMaxTrackSize = mm.ptMaxSize;
    return mm;
}

} // namespace

// Sends WM_GETMINMAXINFO with the defaults filled in, then limits the answer: maxima are cut to
// the defaults and negative minima become 0. The maximum may still end up below the minimum, so
// callers must allow for that. The handler may destroy the window, so `w` is not touched after the
// send and callers look the handle up again.
MINMAXINFO MinMaxOf(Window& w)
{
    MINMAXINFO def = DefaultMinMax(w);
    MINMAXINFO mm = def;
    SendMessage(w.hwnd, WM_GETMINMAXINFO, 0, PtrToLParam(&mm));
    // A program may ask for any maximum; the screen is the limit.
    mm.ptMaxTrackSize.x = std::min(mm.ptMaxTrackSize.x, def.ptMaxTrackSize.x);
    mm.ptMaxTrackSize.y = std::min(mm.ptMaxTrackSize.y, def.ptMaxTrackSize.y);
    mm.ptMaxSize.x = std::min(mm.ptMaxSize.x, def.ptMaxSize.x);
    mm.ptMaxSize.y = std::min(mm.ptMaxSize.y, def.ptMaxSize.y);
    mm.ptMinTrackSize.x = std::max<std::int16_t>(0, mm.ptMinTrackSize.x);
    mm.ptMinTrackSize.y = std::max<std::int16_t>(0, mm.ptMinTrackSize.y);
    return mm;
}

// Tells which windows have their size held to MinMaxOf: top-level ones with a sizing frame or a
// caption. Icons are left out, since the minimum tracking size would blow them up.
static bool ClampsSize(const Window& w)
{
    return !(w.style & WS_CHILD) && ((w.style & WS_THICKFRAME) || HasCaption(w.style)) && !(w.style & WS_MINIMIZE);
}

// Sends WM_SIZE and then WM_MOVE, both about the client area. Either handler may destroy the
// window, so the handle is copied first and looked up again between the two messages.
void SendSizeMove(Window& w)
{
    HWND h = w.hwnd;
    Rect c = ClientRectInWindow(w);
    WPARAM kind = (w.style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    // An icon reports a size of 0, whatever its client area is.
    LPARAM size = (kind == SIZE_MINIMIZED) ? 0 : MAKELONG(static_cast<WORD>(c.width()), static_cast<WORD>(c.height()));
    SendMessage(h, WM_SIZE, kind, size);
    Window* again = W(h);
    if (!again) return;
    Rect sc = ClientRectScreen(*again);
    Rect origin = sc;
    // WM_MOVE gives screen coordinates for a top-level window and the parent's client coordinates
    // for a child. A child client area at (120, 90) on the screen, inside a parent client area at
    // (100, 50), reports (20, 40). Negative values go through the WORD casts and must be read back
    // as signed 16-bit numbers.
    if (!IsTopLevel(*again)) {
        Window* p = W(again->parent);
        if (p) {
            Rect pc = ClientRectScreen(*p);
            origin = sc.offset(-pc.left, -pc.top);
        }
    }
    SendMessage(h, WM_MOVE, 0, MAKELONG(static_cast<WORD>(origin.left), static_cast<WORD>(origin.top)));
}

// Lets the window procedure choose its client area through WM_NCCALCSIZE and keeps the answer as
// the difference from the standard area, edge by edge. If the standard left edge is 4 and the
// answer says 24, the left inset is 20. Returns false when the window did not survive the message,
// and then the caller must not use its pointer again.
bool AskClientArea(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w) return false;
    const Rect r = w->rect;
    const Rect standard = ClientFor(w->style, w->exStyle, w->menu != 0, r.width(), r.height()).offset(r.left, r.top);
    RECT answer = ToRECT(r);
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, PtrToLParam(&answer));
    if (!(w = W(hwnd))) return false;
    // If the handler itself moved or sized the window, the answer belongs to a rectangle that is
    // no longer current, so it is dropped.
    if (w->rect == r)
        w->clientInset = {answer.left - standard.left, answer.top - standard.top, answer.right - standard.right,
            answer.bottom - standard.bottom};
    return true;
}

// Everything on the screen under `old` that this window no longer covers
// must be painted again by whoever is there now.
static void Expose(const Window& w, const Rect& oldScreen)
{
    InvalidateScreenArea(oldScreen, w.hwnd);
}

// Moves and sizes a window and tells it; the screen is repainted where needed.
bool PlaceWindow(Window& w, Rect r, bool sendMessages, bool redraw)
{
    // The old screen area, client area and visibility must be read before `rect` changes, because
    // they are worked out from it.
    HWND h = w.hwnd;
    bool wasVisible = IsVisibleChain(w);
    Rect oldScreen = WindowRectScreen(w);
    Rect oldClient = ClientRectInWindow(w);
    bool moved = r.left != w.rect.left || r.top != w.rect.top;
    bool sized = r.width() != w.rect.width() || r.height() != w.rect.height();
    w.rect = r;
    // A window still being created is not asked here; CreateWindowEx does that once, between
    // WM_NCCREATE and WM_CREATE. A false result means the window is gone and `w` dangles.
    if (sized && w.created && !AskClientArea(h)) return false;
    Rect newClient = ClientRectInWindow(w);
    if (sized || newClient != oldClient) {
        // Keep the update region inside the new client area.
        w.update.intersect(Rect{0, 0, newClient.width(), newClient.height()});
    }
    if (wasVisible && redraw && (moved || sized || newClient != oldClient)) {
        Expose(w, oldScreen);
        InvalidateRect(h, nullptr, TRUE);
        RedrawFrame(w);
    }
    if (sendMessages && (moved || sized || newClient != oldClient)) {
        if (Window* again = W(h)) SendSizeMove(*again);
    }
    // True means that the rectangle was set. The WM_SIZE or WM_MOVE handler may have destroyed the
    // window since, so SetWindowPos looks it up again afterwards.
    return true;
}

} // namespace ts::user

using namespace ts::user;

// Builds the window hidden and in normal size, enters it in the table, then sends WM_GETMINMAXINFO
// (where the size is clamped), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_PARENTNOTIFY to a child's
// parent, WM_SIZE and WM_MOVE. ShowWindow comes last. Any handler may destroy the window, so the
// handle is checked after these steps and 0 is returned if it has gone.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE h, void FAR* param)
{
    WindowClass* cls = FindClass(className, h);
    if (!cls) return 0;
    if ((style & WS_CHILD) && !W(parent)) return 0;
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    // The three state bits are held back until the end, where ShowWindow applies them. That way
    // the creation messages meet a hidden window, and the normal rectangle is saved before it is
    // minimised or maximised. CREATESTRUCT still carries the style as the program gave it.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    // The popup and child test is needed beside HasCaption, because an overlapped window gets its
    // WS_CAPTION only on the next line.
    if (HasCaption(w->style) || !(style & (WS_POPUP | WS_CHILD))) w->style |= WS_CLIPSIBLINGS;
    if (!(style & (WS_POPUP | WS_CHILD))) w->style |= WS_CAPTION;  // overlapped windows always have a caption
    w->exStyle = exStyle;
    w->task = GetCurrentTask();
    w->instance = h;
    w->extra.assign(static_cast<std::size_t>(cls->wc.cbWndExtra), 0);
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument is its control id, so `menu` stays 0 here and FreeWindow
        // has no menu of that name to destroy.
        w->id = menu;
    } else {
        w->parent = S().desktop;
        // The parent argument of a top-level window names its owner, and DestroyWindow takes owned
        // windows down with their owner. The parent proper is the desktop.
        w->owner = parent ? TopLevelOf(parent) : 0;
        if (menu) w->menu = menu;
        else if (cls->wc.lpszMenuName)
            w->menu = LoadMenu(cls->instance ? cls->instance : h,
                               cls->menuName.empty() ? cls->wc.lpszMenuName : cls->menuName.c_str());
    }
    // Placement: CW_USEDEFAULT cascades top-level windows down the screen.
    bool defaultPos = static_cast<std::int16_t>(x) == CW_USEDEFAULT;
    // The cast lets 0x8000 match whether it arrives as 32768 or as -32768. Only x and width are
    // tested: with a default x the given y is ignored, and with a default width the height is too.
    bool defaultSize = static_cast<std::int16_t>(width) == CW_USEDEFAULT;
    if (style & WS_CHILD) {
        if (defaultPos) x = y = 0;
        if (defaultSize) width = height = 0;
    } else {
        if (defaultPos) {
            // Eight steps of 24 pixels: the first window goes to (0, 0), the second to (24, 24),
            // the eighth to (168, 168), and the ninth starts again at (0, 0).
            int step = (g_defaultPlacement++ % 8) * 24;
            x = step;
            y = step;
        }
        if (defaultSize) {
            width = S().screenW * 3 / 4;
            height = S().screenH * 3 / 4;
        }
    }
    // A negative width or height counts as 0, so the rectangle is never inverted.
    w->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    w->restoreRect = w->rect;
    // From here the table owns the window and `w` merely points into it. The pointer is good until
    // some message destroys the window.
    HWND hwnd = S().windows.add(std::move(owned));
    if (!hwnd) return 0;
    w->hwnd = hwnd;
    w->hscroll = {0, 100, 0, false};
    w->vscroll = {0, 100, 0, false};
    LinkAt(*w, HWND_TOP);
    w->creating = true;

    // This sends WM_GETMINMAXINFO before WM_NCCREATE, so a window procedure must cope with it
    // before it has set up any data of its own.
    if (ClampsSize(*w)) {
        MINMAXINFO mm = MinMaxOf(*w);
        if (!W(hwnd)) return 0;
        // std::clamp needs its upper bound to be no less than its lower one. If a program answers
        // a minimum of 100 and a maximum of 80, the std::max makes the range 100 to 100, so the
        // minimum wins.
        int cw = std::clamp<int>(w->rect.width(), mm.ptMinTrackSize.x, std::max(mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x));
        int ch = std::clamp<int>(w->rect.height(), mm.ptMinTrackSize.y, std::max(mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y));
        w->rect.right = w->rect.left + cw;
        w->rect.bottom = w->rect.top + ch;
        w->restoreRect = w->rect;
    }

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = h;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    // Position and size are those after default placement and clamping, not the raw arguments. The
    // structure lives on this stack frame, so a handler must copy what it wants to keep.
    cs.x = static_cast<std::int16_t>(w->rect.left);
    cs.y = static_cast<std::int16_t>(w->rect.top);
    cs.cx = static_cast<std::int16_t>(w->rect.width());
    cs.cy = static_cast<std::int16_t>(w->rect.height());
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = cls->name.c_str();
    cs.dwExStyle = exStyle;
    LPARAM csParam = PtrToLParam(&cs);
    // Zero from WM_NCCREATE refuses the window, as -1 from WM_CREATE does below. Both go through
    // DestroyWindow, so a refused window still gets WM_DESTROY and WM_NCDESTROY.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, csParam) || !W(hwnd)) {
        if (W(hwnd)) DestroyWindow(hwnd);
        return 0;
    }
    if (!AskClientArea(hwnd)) return 0;
    if (SendMessage(hwnd, WM_CREATE, 0, csParam) == -1 || !W(hwnd)) {
        if (W(hwnd)) DestroyWindow(hwnd);
        return 0;
    }
    w = W(hwnd);
    w->creating = false;
    // From now on PlaceWindow asks for the client area again whenever the size changes.
    w->created = true;
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELONG(hwnd, w->id));
    if (!W(hwnd)) return 0;
    SendSizeMove(*W(hwnd));
    if (!W(hwnd)) return 0;
    if (style & WS_MINIMIZE) ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINIMIZED : SW_MINIMIZE);
    else if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return W(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE h, void FAR* param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, h, param);
}

namespace {

// Sends WM_DESTROY to the parent first and then down the tree, while all the windows still exist.
// The list of children is copied because a handler may destroy or move some of them.
void SendDestroy(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    Window* w = W(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        if (W(k)) SendDestroy(k);
}

// Frees the tree from the leaves up, so children get WM_NCDESTROY before their parent. The window
// is looked up again after each call that can run program code. The table entry goes last, since
// the steps before it still need the window.
void FreeWindow(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) FreeWindow(k);
    w = W(hwnd);
    if (!w) return;
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    w = W(hwnd);
    if (!w) return;
    WindowGoingAway(*w);
    KillWindowTimers(hwnd);
    // The program may have destroyed its menu already, hence the IsMenu test.
    if (w->menu && IsMenu(w->menu)) DestroyMenu(w->menu);
    ForgetSystemMenu(hwnd);
    UnlinkWindow(*w);
    S().windows.remove(hwnd);
}

} // namespace

// Takes down owned windows, tells the parent, hides the window, and then makes two passes:
// SendDestroy from the top down and FreeWindow from the bottom up. The `destroying` mark makes a
// second call from one of the handlers return FALSE instead of starting over.
BOOL DestroyWindow(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w || hwnd == S().desktop || w->destroying) return FALSE;
    w->destroying = true;
    // Owned windows go first.
    if (!(w->style & WS_CHILD)) {
        // The owned windows are collected first, because each DestroyWindow below changes the
        // desktop's list of children.
        std::vector<HWND> owned;
        Window* d = W(S().desktop);
        for (HWND c : d->children)
            if (W(c) && W(c)->owner == hwnd) owned.push_back(c);
        for (HWND o : owned) DestroyWindow(o);
    }
    w = W(hwnd);
    if (!w) return TRUE;
    // Visibility and screen area are noted before the parent is told, and the window is hidden
    // before WM_DESTROY, so that what lay beneath can be repainted.
    bool wasVisible = IsVisibleChain(*w);
    Rect screen = WindowRectScreen(*w);
    if (w->style & WS_CHILD && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && W(w->parent))
        SendMessage(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELONG(hwnd, w->id));
    if (!W(hwnd)) return TRUE;
    if (wasVisible) {
        W(hwnd)->style &= ~WS_VISIBLE;
        InvalidateScreenArea(screen, hwnd);
    }
    WindowGoingAway(*W(hwnd));
    SendDestroy(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}

void ts::user::DestroyTaskWindows(HTASK task)
{
    // Each round searches the table afresh, since one DestroyWindow can take many windows with it.
    // The loop ends because a victim is either gone or marked `destroying` and is not picked
    // again. Top-level windows go first and usually take their children along.
    for (;;) {
        HWND victim = 0;
        S().windows.forEach([&](std::uint16_t h, Window& w) {
            if (!victim && w.task == task && h != S().desktop && IsTopLevel(w) && !w.destroying) victim = h;
        });
        if (!victim) {
            // Children of other tasks' windows created by this task.
            S().windows.forEach([&](std::uint16_t h, Window& w) {
                if (!victim && w.task == task && h != S().desktop && !w.destroying) victim = h;
            });
        }
        if (!victim) break;
        DestroyWindow(victim);
    }
}

// Works out the wanted size state, then follows one of two paths: a change between normal, icon
// and maximised, or a plain show or hide. If neither applies, at most activation is left. Returns
// whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmdShow)
{
    Window* w = W(hwnd);
    if (!w) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool activate = true;
    bool show = true;
    DWORD sizeState = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
    // Commands that leave `want` alone keep the size state: SW_SHOW on a hidden icon shows it as
    // an icon.
    DWORD want = sizeState;
    switch (cmdShow) {
    case SW_HIDE: show = false; activate = false; break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: want = 0; break;
    case SW_SHOWMINIMIZED: want = WS_MINIMIZE; break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE: want = WS_MINIMIZE; activate = false; break;
    case SW_SHOWMAXIMIZED: want = WS_MAXIMIZE; break;
    case SW_SHOWNOACTIVATE: want = 0; activate = false; break;
    case SW_SHOWNA: activate = false; break;
    case SW_SHOW:
    default: break;
    }
    if (show && want != sizeState) {
        Rect target;
        // The normal place is saved only when leaving the normal state. A window at (10, 20) that
        // is maximised, then minimised, then restored therefore comes back to (10, 20) and not to
        // its maximised or icon place.
        if (!sizeState) w->restoreRect = w->rect;
        if (want & WS_MINIMIZE) {
            // The slot is the number of other minimised windows with the same parent. With two
            // icons there already, this one goes to x = 2 * kIconSlotWidth in the icon row.
            int slot = 0;
            S().windows.forEach([&](std::uint16_t, Window& o) {
                if (&o != w && o.parent == w->parent && (o.style & WS_MINIMIZE)) ++slot;
            });
            int ph = (w->style & WS_CHILD) && W(w->parent) ? ClientRectInWindow(*W(w->parent)).height() : S().screenH;
            const int height = kIconSize + kIconTitleHeight;
            int ix = slot * kIconSlotWidth, iy = IconRowTop(ph);
            target = {ix, iy, ix + kIconSlotWidth, iy + height};
        } else if (want & WS_MAXIMIZE) {
            // The style is set before MinMaxOf, so a WM_GETMINMAXINFO handler that looks at it
            // already finds the window maximised.
            w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
            MINMAXINFO mm = MinMaxOf(*w);
            if (!(w = W(hwnd))) return FALSE;
            target = {mm.ptMaxPosition.x, mm.ptMaxPosition.y, mm.ptMaxPosition.x + mm.ptMaxSize.x,
                      mm.ptMaxPosition.y + mm.ptMaxSize.y};
        } else {
            target = w->restoreRect;
        }
        Rect oldScreen = WindowRectScreen(*w);
        bool visibleBefore = IsVisibleChain(*w);
        w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | want;
        // A change of size state also shows a hidden window. On this path WM_SHOWWINDOW follows
        // the style change, while a plain show or hide sends it before.
        w->style |= WS_VISIBLE;
        w->rect = target;
        if (!AskClientArea(hwnd) || !(w = W(hwnd))) return FALSE;
        if (visibleBefore) InvalidateScreenArea(oldScreen, hwnd);
        if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = W(hwnd))) return FALSE;
        InvalidateRect(hwnd, nullptr, TRUE);
        RedrawFrame(*w);
        SendSizeMove(*w);
        if (!(w = W(hwnd))) return FALSE;
    } else if (show != wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = W(hwnd))) return FALSE;
        if (show) {
            w->style |= WS_VISIBLE;
            InvalidateRect(hwnd, nullptr, TRUE);
            RedrawFrame(*w);
        } else {
            Rect screen = WindowRectScreen(*w);
            w->style &= ~WS_VISIBLE;
            InvalidateScreenArea(screen, hwnd);
            WindowGoingAway(*w);
        }
    }
    if (!(w = W(hwnd))) return FALSE;
    if (show && activate && !(w->style & WS_CHILD)) ActivateWindow(hwnd, false);
    return wasVisible ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = W(hwnd);
    if (!w || hwnd == S().desktop) return FALSE;
    Rect r = w->rect;
    // The move comes first, and the new size is then measured from the moved corner. A window at
    // (10, 10) to (110, 60), moved to (30, 40) and sized 50 x 50, ends as (30, 40) to (80, 90).
    if (!(flags & SWP_NOMOVE)) r = r.offset(x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        int nw = std::max(0, cx), nh = std::max(0, cy);
        if (ClampsSize(*w)) {
            MINMAXINFO mm = MinMaxOf(*w);
            if (!(w = W(hwnd))) return FALSE;
            nw = std::clamp<int>(nw, mm.ptMinTrackSize.x, std::max(mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x));
            nh = std::clamp<int>(nh, mm.ptMinTrackSize.y, std::max(mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y));
        }
        r.right = r.left + nw;
        r.bottom = r.top + nh;
    }
    if (!(flags & SWP_NOZORDER)) {
        // Must be read before LinkAt changes the order. A window that was in front and stays there
        // needs no repaint.
        bool wasTop = W(w->parent) && !W(w->parent)->children.empty() && W(w->parent)->children.front() == hwnd;
        if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        // The two topmost values are not window handles. They set or clear the style bit, and the
        // window is then linked at the top.
        HWND place = (after == HWND_TOPMOST || after == HWND_NOTOPMOST) ? HWND_TOP : after;
        LinkAt(*w, place);
        if (!(place == HWND_TOP && wasTop) && IsVisibleChain(*w)) {
            InvalidateScreenArea(WindowRectScreen(*w), 0);
        }
    }
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (!(w = W(hwnd))) return FALSE;
    // A maximised window keeps its place unless it is sized; an icon keeps
    // its size and goes where it is moved.
    const bool iconMoved = (w->style & WS_MINIMIZE) && !(flags & SWP_NOMOVE);
    // So BringWindowToTop leaves a maximised window where it is. For a normal window with neither
    // move nor size asked for, PlaceWindow finds no difference and sends nothing.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) || !(flags & SWP_NOSIZE) || iconMoved) {
        PlaceWindow(*w, r, true, !(flags & SWP_NOREDRAW));
        if (!(w = W(hwnd))) return FALSE;
        // An icon or maximised rectangle must not replace the normal one, or restoring would bring
        // back the wrong place.
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->restoreRect = w->rect;
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (!(flags & SWP_NOACTIVATE) && !(flags & SWP_NOZORDER) && W(hwnd) && !(W(hwnd)->style & WS_CHILD) &&
             IsWindowVisible(hwnd))
        ActivateWindow(hwnd, false);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // The handle 0 has no effect here because SWP_NOZORDER is set. With SWP_NOACTIVATE as well,
    // moving a window does not activate it.
    return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window was disabled before. WM_ENABLE is sent only when the state changes.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = W(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // The style bit is set first, so handlers run by the loss of focus or capture already see
        // the window as disabled. Focus is taken away also when a descendant holds it.
        w->style |= WS_DISABLED;
        if (S().focus == hwnd || IsDescendant(hwnd, S().focus)) SetFocus(0);
        if (S().capture == hwnd) ReleaseCapture();
        SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

WORD GetWindowWord(HWND hwnd, int index)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return w->id;
    default: {
        WORD v = 0;
        // The whole word must fit in the extra bytes: with 4 of them, index 2 is the last that
        // works and index 3 reads as 0. memcpy allows odd offsets.
        if (index >= 0 && static_cast<std::size_t>(index) + 2 <= w->extra.size()) std::memcpy(&v, w->extra.data() + index, 2);
        return v;
    }
    }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    // The old value is read before the switch overwrites it. A result of 0 may mean an old value
    // of 0, an unknown window or a bad index.
    WORD old = GetWindowWord(hwnd, index);
    switch (index) {
    case GWW_HINSTANCE: w->instance = value; break;
    case GWW_ID: w->id = value; break;
    case GWW_HWNDPARENT: w->owner = value; break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + 2 <= w->extra.size()) std::memcpy(w->extra.data() + index, &value, 2);
        else return 0;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_WNDPROC: return PtrToLParam(reinterpret_cast<void*>(w->proc));
    default: {
        LONG v = 0;
        if (index >= 0 && static_cast<std::size_t>(index) + 4 <= w->extra.size()) std::memcpy(&v, w->extra.data() + index, 4);
        return v;
    }
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    // The new style is only stored: no message is sent and nothing is repainted from here.
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_WNDPROC: {
        void* p = LParamToVoidPtr(value);
        // A value that gives a null pointer leaves the procedure as it was, so the window keeps
        // one that can be called.
        if (p) w->proc = reinterpret_cast<WNDPROC>(p);
        break;
    }
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + 4 <= w->extra.size()) std::memcpy(w->extra.data() + index, &value, 4);
        else return 0;
    }
    return old;
}

WNDPROC GetWindowProc(HWND hwnd)
{
    Window* w = W(hwnd);
    return w ? w->proc : nullptr;
}

// Returns the old procedure, which a subclassing program needs for CallWindowProc. A null result
// means that nothing was changed.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc)
{
    Window* w = W(hwnd);
    if (!w || !proc) return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}
