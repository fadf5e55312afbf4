// Invalid regions and painting: WM_PAINT is generated for a window with an
// update region; BeginPaint hands out a DC clipped to that region and asks
// for the background through WM_ERASEBKGND.
#include <algorithm>

#include "platform/user/caret.h"
#include "platform/user/nonclient_layout.h"
#include "platform/user/screen_dc.h"

namespace ts::user {

namespace {

// Collects the parts of each window that need painting and turns them into painting. Uncovered
// screen areas and InvalidateRect add client rectangles to the window's update region;
// FindPaintWindow then finds a window of a task that has something to paint. BeginPaint takes the
// region and its flags away from the window, builds a DC clipped to them and asks for the
// background, and EndPaint gives the DC back and repairs the frames of children. UpdateWindow runs
// the same cycle at once by sending WM_PAINT. Update regions are in client coordinates, visible
// regions in screen coordinates, so most steps shift between the two.
void ExposeIn(Window& w, const Rect& screen, HWND except)
{
    if (!(w.style & WS_VISIBLE) || w.hwnd == except) return;
    Rect wr = WindowRectScreen(w);
    if (Intersect(wr, screen).empty()) return;
    RectSet vis = VisibleRegion(w, true);
    vis.intersect(screen);
    if (!vis.empty()) {
        Rect cs = ClientRectScreen(w);
        RectSet local = vis;
        local.offset(-cs.left, -cs.top);
        w.update.add(local);
        w.eraseNeeded = true;
    }
    RedrawFrame(w);
    std::vector<HWND> kids = w.children;
    for (HWND c : kids)
        if (Window* k = W(c)) ExposeIn(*k, screen, except);
}

} // namespace

// The desktop's share is the screen minus the rectangles of the visible top-level windows, cut
// down to the given area. It is painted directly here, not through an update region.
void RepaintDesktop(const RectSet& area)
{
    if (area.empty() || !W(S().desktop)) return;
    RectSet vis(Rect{0, 0, S().screenW, S().screenH});
    for (HWND c : W(S().desktop)->children) {
        Window* w = W(c);
        if (w && (w->style & WS_VISIBLE)) vis.subtract(WindowRectScreen(*w));
    }
    vis.intersect(area);
    if (vis.empty()) return;
    HDC hdc = ScreenDC(0, 0, vis);
    HBRUSH b = CreateSolidBrush(kDesktopColor);
    // The fill covers the whole screen, but the DC is clipped to the computed region, so the
    // windows keep their pixels.
    RECT all{0, 0, static_cast<std::int16_t>(S().screenW), static_cast<std::int16_t>(S().screenH)};
    FillRect(hdc, &all, b);
    DeleteObject(b);
    ReleaseScreenDC(hdc);
}

// Top-level windows get their exposed parts marked for a later WM_PAINT, while their frames and
// the desktop are drawn at once. The window given as the exception is skipped together with its
// children.
void InvalidateScreenArea(const Rect& screen, HWND except)
{
    Window* d = W(S().desktop);
    if (!d || screen.empty()) return;
    std::vector<HWND> tops = d->children;
    for (HWND c : tops)
        if (Window* w = W(c)) ExposeIn(*w, screen, except);
    RepaintDesktop(RectSet(screen));
}

void RedrawFrame(Window& w)
{
    if (!IsVisibleChain(w)) return;
    DrawNonClient(w);
}

// Searches depth first and tests a parent before its children, so a parent paints before the
// windows lying on it. A hidden window ends the search of its branch, but one of another task does
// not: its children may still belong to this task.
static HWND FindPaintIn(HWND hwnd, HTASK task)
{
    Window* w = W(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return 0;
    if (w->task == task && (!w->update.empty() || w->internalPaint) && hwnd != S().desktop) return hwnd;
    for (HWND c : w->children)
        if (HWND f = FindPaintIn(c, task)) return f;
    return 0;
}

// With a filter only that window and its descendants are searched; otherwise the top-level windows
// are tried in list order.
HWND FindPaintWindow(HTASK task, HWND filter)
{
    if (filter) return FindPaintIn(filter, task);
    Window* d = W(S().desktop);
    if (!d) return 0;
    for (HWND c : d->children)
        if (HWND f = FindPaintIn(c, task)) return f;
    return 0;
}

bool TaskHasPaint(HTASK task) { return FindPaintWindow(task, 0) != 0; }

} // namespace ts::user

using namespace ts::user;

namespace {

Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

Rect LocalClient(const Window& w)
{
    Rect c = ClientRectInWindow(w);
    return {0, 0, c.width(), c.height()};
}

// An L-shaped region therefore counts as its full bounding box, notch included.
RectSet RegionRects(HRGN rgn)
{
    // Regions are read back through their box; the programs invalidate
    // rectangles and simple shapes only.
    RECT box{};
    RectSet s;
    if (rgn && GetRgnBox(rgn, &box) != ERROR) s.add(FromRECT(box));
    return s;
}

} // namespace

// A null window means the whole screen and a null rectangle the whole client area. Without
// WS_CLIPCHILDREN the rectangle is passed on to visible children too, because the parent will
// paint over them.
void InvalidateRect(HWND hwnd, const RECT FAR* rect, BOOL erase)
{
    if (!hwnd) {
        InvalidateScreenArea({0, 0, S().screenW, S().screenH}, 0);
        return;
    }
    Window* w = W(hwnd);
    if (!w) return;
    Rect r = rect ? FromRECT(*rect) : LocalClient(*w);
    if (r.empty()) return;
    // AddUpdate is in the anonymous namespace above; repeat its walk here.
    RectSet a(Intersect(r, LocalClient(*w)));
    if (a.empty()) return;
    w->update.add(a);
    if (erase) w->eraseNeeded = true;
    if (!(w->style & WS_CLIPCHILDREN)) {
        for (HWND c : w->children) {
            Window* k = W(c);
            if (!k || !(k->style & WS_VISIBLE)) continue;
            Rect kc = ClientRectInWindow(*k);
            // Converts from the parent's client coordinates to the child's: the child's place in
            // the parent and its own frame are taken off. For a child at (10, 20) with a 1-pixel
            // frame, the parent's point (15, 30) becomes (4, 9).
            RECT kr = ToRECT(r.offset(-k->rect.left - kc.left, -k->rect.top - kc.top));
            InvalidateRect(c, &kr, erase);
        }
    }
}

void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase)
{
    if (!rgn) {
        InvalidateRect(hwnd, nullptr, erase);
        return;
    }
    RECT box = ToRECT(RegionRects(rgn).bounds());
    InvalidateRect(hwnd, &box, erase);
}

// Validating everything also drops a pending internal paint, while validating a rectangle leaves
// it standing. The erase flag survives as long as some of the region is left.
void ValidateRect(HWND hwnd, const RECT FAR* rect)
{
    Window* w = W(hwnd);
    if (!w) return;
    if (!rect) {
        w->update.clear();
        w->eraseNeeded = false;
        w->internalPaint = false;
        return;
    }
    w->update.subtract(FromRECT(*rect));
    if (w->update.empty()) w->eraseNeeded = false;
}

void ValidateRgn(HWND hwnd, HRGN rgn)
{
    if (!rgn) {
        ValidateRect(hwnd, nullptr);
        return;
    }
    RECT box = ToRECT(RegionRects(rgn).bounds());
    ValidateRect(hwnd, &box);
}

// Reports the bounds without removing them from the update region, so the window still gets its
// WM_PAINT. If the handler of WM_ERASEBKGND answers 0, the erase stays due.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    Window* w = W(hwnd);
    if (!w) return FALSE;
    Rect b = w->update.bounds();
    if (rect) *rect = ToRECT(b);
    if (erase && !b.empty() && w->eraseNeeded) {
        HDC hdc = GetDC(hwnd);
        w->eraseNeeded = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) == 0;
        ReleaseDC(hwnd, hdc);
    }
    return b.empty() ? FALSE : TRUE;
}

void UpdateWindow(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w) return;
    if (IsVisibleChain(*w) && (!w->update.empty() || w->internalPaint)) SendMessage(hwnd, WM_PAINT, 0, 0);
    if (Window* again = W(hwnd); again && (!again->update.empty() || again->internalPaint)) {
        // Painted or not, the window has had its chance (see DispatchMessage).
        again->update.clear();
        again->eraseNeeded = false;
        again->internalPaint = false;
    }
    // The handler of WM_PAINT may have destroyed the window, so the handle is looked up again
    // before its children are visited.
    w = W(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) UpdateWindow(c);
}

// A successful call must be paired with EndPaint, which releases the DC and shows the caret again.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    Window* w = W(hwnd);
    if (!w || !ps) return 0;
    HideCaret(hwnd);
    RectSet area = w->update;
    bool erase = w->eraseNeeded;
    // The region and flags are cleared before any message is sent, so whatever the handlers
    // invalidate while painting is kept for the next WM_PAINT.
    w->update.clear();
    w->eraseNeeded = false;
    w->internalPaint = false;
    Rect cs = ClientRectScreen(*w);
    RectSet clip = VisibleRegion(*w, true);
    RectSet screenArea = area;
    screenArea.offset(cs.left, cs.top);
    clip.intersect(screenArea);
    HDC hdc = ScreenDC(cs.left, cs.top, clip);
    *ps = PAINTSTRUCT{};
    ps->hdc = hdc;
    ps->rcPaint = ToRECT(Intersect(area.bounds(), LocalClient(*w)));
    ps->fErase = TRUE;
    // A nonzero answer means the background was erased, so fErase tells the program whether that
    // work is still left to it.
    if (erase && hdc) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    else ps->fErase = erase ? TRUE : FALSE;
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT FAR* ps)
{
    if (ps && ps->hdc) ReleaseScreenDC(ps->hdc);
    // A parent without WS_CLIPCHILDREN has just painted over its children;
    // their clients get their own WM_PAINT, their frames (borders, scroll
    // bars) are drawn again here, after the parent.
    Window* w = W(hwnd);
    if (w && ps && !(w->style & WS_CLIPCHILDREN)) {
        const Rect painted{ps->rcPaint.left, ps->rcPaint.top, ps->rcPaint.right, ps->rcPaint.bottom};
        const std::vector<HWND> kids = w->children;
        for (HWND c : kids) {
            Window* k = W(c);
            if (!k || !(k->style & WS_VISIBLE) || Intersect(k->rect, painted).empty()) continue;
            // A client area as large as the window means there is no frame to repair, so such a
            // child is skipped.
            if (ClientRectInWindow(*k) != Rect{0, 0, k->rect.width(), k->rect.height()}) RedrawFrame(*k);
        }
    }
    ShowCaret(hwnd);
}

HDC GetDC(HWND hwnd)
{
    if (!hwnd || hwnd == S().desktop) return ScreenDC(0, 0, RectSet(Rect{0, 0, S().screenW, S().screenH}));
    Window* w = W(hwnd);
    if (!w) return 0;
    Rect cs = ClientRectScreen(*w);
    return ScreenDC(cs.left, cs.top, VisibleRegion(*w, true));
}

// The origin is the corner of the whole window, so the frame can be drawn as well; GetDC starts at
// the client area.
HDC GetWindowDC(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w) return GetDC(0);
    Rect ws = WindowRectScreen(*w);
    return ScreenDC(ws.left, ws.top, VisibleRegion(*w, false));
}

int ReleaseDC(HWND, HDC hdc)
{
    if (!hdc) return 0;
    ReleaseScreenDC(hdc);
    return 1;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

// Moves the pixels that can be reused and invalidates the rest. In a fully visible client area 100
// high, dy = -10 copies rows 10-99 to rows 0-89 and leaves rows 90-99 to be painted.
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT FAR* scroll, const RECT FAR* clip)
{
    Window* w = W(hwnd);
    if (!w || (dx == 0 && dy == 0)) return;
    HideCaret(hwnd);
    Rect client = LocalClient(*w);
    Rect area = scroll ? Intersect(FromRECT(*scroll), client) : client;
    Rect limit = clip ? Intersect(FromRECT(*clip), client) : client;
    Rect cs = ClientRectScreen(*w);
    // Only what is on the screen can be moved; the rest is painted again.
    RectSet visible = VisibleRegion(*w, true);
    visible.offset(-cs.left, -cs.top);
    RectSet source(area);
    source.intersect(visible);
    // The target is clipped again after the shift, since visible pixels can move under another
    // window or out of the clip rectangle.
    RectSet moved = source;
    moved.offset(dx, dy);
    moved.intersect(limit);
    moved.intersect(visible);
    if (!moved.empty()) {
        Rect b = moved.bounds();
        HDC hdc = ScreenDC(cs.left, cs.top, [&] {
            RectSet m = moved;
            m.offset(cs.left, cs.top);
            return m;
        }());
        // Copy within the screen surface; the engine copies overlapping
        // blocks as if through a buffer.
        BitBlt(hdc, b.left, b.top, b.width(), b.height(), hdc, b.left - dx, b.top - dy, SRCCOPY);
        ReleaseScreenDC(hdc);
    }
    // Everything in the scrolled area that received no moved pixels.
    RectSet invalid(Intersect(area, limit));
    invalid.subtract(moved);
    // The update region moves with the contents.
    RectSet oldUpdate = w->update;
    oldUpdate.intersect(area);
    w->update.subtract(area);
    oldUpdate.offset(dx, dy);
    oldUpdate.intersect(limit);
    w->update.add(oldUpdate);
    for (const Rect& r : invalid.rects()) {
        RECT rr = ToRECT(r);
        InvalidateRect(hwnd, &rr, TRUE);
    }
    // Child windows inside the scrolled area move with it when the whole
    // client area scrolls.
    if (!scroll) {
        std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            if (Window* k = W(c)) k->rect = k->rect.offset(dx, dy);
    }
    ShowCaret(hwnd);
}
