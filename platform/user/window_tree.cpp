// The window tree: lookup, geometry, parents, z-order and enumeration.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/user/nonclient_layout.h"

namespace ts::user {

// The one State lives in a function-local static, so it is built on the first call and every
// lookup in this file sees the same windows, desktop handle and screen size.
State& S()
{
    static State state;
    return state;
}

// Turns a handle into its window, or null for a zero or unknown handle. The other functions use it
// as their existence test and check the result before touching the window.
Window* W(HWND hwnd)
{
    if (!hwnd) return nullptr;
    Window* w = S().windows.get(hwnd);
    // An entry without a class counts as no window. FindWindow relies on this when it reads
    // w->cls->name unchecked.
    if (!w || !w->cls) return nullptr;
    return w;
}

bool IsTopLevel(const Window& w) { return w.parent == S().desktop; }

// Climbs the parents until it meets a direct child of the desktop. The desktop returns itself, and
// a parent handle that no longer resolves gives 0.
HWND TopLevelOf(HWND hwnd)
{
    Window* w = W(hwnd);
    while (w && !IsTopLevel(*w) && w->hwnd != S().desktop) w = W(w->parent);
    return w ? w->hwnd : 0;
}

// A window counts as its own descendant here, which SetParent needs in order to refuse a window as
// its own parent.
bool IsDescendant(HWND ancestor, HWND hwnd)
{
    for (Window* w = W(hwnd); w; w = W(w->parent))
        if (w->hwnd == ancestor) return true;
    return false;
}

// A window's rect is relative to its parent's client area, so each ancestor adds its own position
// plus its client offset. A child at (10, 10) in a top-level window at (100, 50) whose client
// starts at (4, 20) lands at (114, 80).
Rect WindowRectScreen(const Window& w)
{
    Rect r = w.rect;
    for (Window* p = W(w.parent); p && p->hwnd != S().desktop; p = W(p->parent)) {
        Rect c = ClientRectInWindow(*p);
        r = r.offset(p->rect.left + c.left, p->rect.top + c.top);
    }
    return r;
}

Rect ClientRectInWindow(const Window& w) { return LayoutOf(w).client; }

Rect ClientRectScreen(const Window& w)
{
    Rect wr = WindowRectScreen(w);
    return ClientRectInWindow(w).offset(wr.left, wr.top);
}

// One hidden ancestor hides the whole branch. The walk stops before the desktop, whose own style
// is not consulted.
bool IsVisibleChain(const Window& w)
{
    for (const Window* p = &w; p && p->hwnd != S().desktop; p = W(p->parent))
        if (!(p->style & WS_VISIBLE)) return false;
    return true;
}

// Works in screen coordinates: one rectangle is clipped by the screen and the ancestors, then
// everything lying in front is cut out of it. A hidden window gives an empty set.
RectSet VisibleRegion(const Window& w, bool client)
{
    RectSet vis;
    if (!IsVisibleChain(w)) return vis;
    Rect area = client ? ClientRectScreen(w) : WindowRectScreen(w);
    area = Intersect(area, Rect{0, 0, S().screenW, S().screenH});
    // Clip to every ancestor's client area.
    for (Window* p = W(w.parent); p && p->hwnd != S().desktop; p = W(p->parent))
        area = Intersect(area, ClientRectScreen(*p));
    vis.add(area);
    // Take away the siblings above this window and above each ancestor.
    const Window* cur = &w;
    // Child lists run front to back, so the siblings listed before cur are the ones covering it.
    // Moving cur up to the parent repeats this for each ancestor, ending once the top-level
    // windows have been handled.
    while (cur && cur->hwnd != S().desktop) {
        Window* parent = W(cur->parent);
        if (!parent) break;
        for (HWND sib : parent->children) {
            if (sib == cur->hwnd) break;
            Window* s = W(sib);
            if (s && (s->style & WS_VISIBLE)) vis.subtract(WindowRectScreen(*s));
        }
        cur = parent;
    }
    // Children are cut out only for client painting with WS_CLIPCHILDREN; otherwise the region
    // includes the area beneath them.
    if (client && (w.style & WS_CLIPCHILDREN))
        for (HWND c : w.children) {
            Window* k = W(c);
            if (k && (k->style & WS_VISIBLE)) vis.subtract(WindowRectScreen(*k));
        }
    return vis;
}

static void Unlink(Window& w)
{
    Window* p = W(w.parent);
    if (!p) return;
    auto& v = p->children;
    // A handle that is not in the list leaves it unchanged, so LinkAt can call this for a window
    // that is not linked yet.
    v.erase(std::remove(v.begin(), v.end(), w.hwnd), v.end());
}

// Places the window in the list of its current parent, so w.parent must be set first. Unlinking
// before the insertion keeps each handle in the list once, and iterators are taken only afterwards
// because the erase invalidates them.
void LinkAt(Window& w, HWND after)
{
    Window* p = W(w.parent);
    if (!p) return;
    Unlink(w);
    auto& v = p->children;
    auto topmostEnd = [&]() {
        // Topmost top-level windows stay in front of the others.
        auto it = v.begin();
        while (it != v.end() && W(*it) && (W(*it)->exStyle & WS_EX_TOPMOST)) ++it;
        return it;
    };
    // With children T1, T2, A, where the first two are topmost, a plain window w gives T1, T2, w,
    // A and a topmost one gives w, T1, T2, A.
    if (after == HWND_TOP) {
        v.insert((w.exStyle & WS_EX_TOPMOST) ? v.begin() : topmostEnd(), w.hwnd);
    } else if (after == HWND_BOTTOM) {
        v.push_back(w.hwnd);
    } else {
        // The window goes directly behind `after`. If `after` is not a sibling, or is the window
        // itself, which was just unlinked, it goes to the back.
        auto it = std::find(v.begin(), v.end(), after);
        v.insert(it == v.end() ? v.end() : it + 1, w.hwnd);
    }
}

void UnlinkWindow(Window& w) { Unlink(w); }

} // namespace ts::user

using namespace ts::user;

BOOL IsWindow(HWND hwnd) { return W(hwnd) ? TRUE : FALSE; }

BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w || hwnd == parent) return FALSE;
    // The climb continues only while the lower window has WS_CHILD, so it ends at a popup or other
    // top-level window and never follows owners.
    for (Window* p = W(w->parent); p && (w->style & WS_CHILD); w = p, p = W(p->parent))
        if (p->hwnd == parent) return TRUE;
    return FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = W(hwnd);
    return w && IsVisibleChain(*w);
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = W(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = W(hwnd);
    // The && reduces the masked style bit to 0 or 1; returned directly, such a high bit could be
    // lost in a narrower BOOL.
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = W(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

void GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* w = W(hwnd);
    if (!rect) return;
    *rect = w ? ToRECT(WindowRectScreen(*w)) : RECT{};
}

void GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = W(hwnd);
    if (!rect) return;
    if (!w) {
        *rect = RECT{};
        return;
    }
    // Only the size is reported: the client area's own origin is (0, 0), wherever it sits inside
    // the window.
    Rect c = ClientRectInWindow(*w);
    *rect = ToRECT({0, 0, c.width(), c.height()});
}

void ClientToScreen(HWND hwnd, LPPOINT pt)
{
    Window* w = W(hwnd);
    if (!w || !pt) return;
    Rect c = ClientRectScreen(*w);
    // Coordinates wrap at 16 bits: 32760 + 20 becomes -32756. ScreenToClient wraps the same way,
    // so subtracting 20 again gives back 32760.
    pt->x = static_cast<std::int16_t>(pt->x + c.left);
    pt->y = static_cast<std::int16_t>(pt->y + c.top);
}

void ScreenToClient(HWND hwnd, LPPOINT pt)
{
    Window* w = W(hwnd);
    if (!w || !pt) return;
    Rect c = ClientRectScreen(*w);
    pt->x = static_cast<std::int16_t>(pt->x - c.left);
    pt->y = static_cast<std::int16_t>(pt->y - c.top);
}

void MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count)
{
    // Each point goes through screen coordinates. A null or desktop handle already means the
    // screen, so that half of the conversion is skipped.
    for (UINT i = 0; i < count; ++i) {
        if (from && from != S().desktop) ClientToScreen(from, &pts[i]);
        if (to && to != S().desktop) ScreenToClient(to, &pts[i]);
    }
}

namespace ts::user {

// The deepest visible, enabled-or-not window under a screen point, in z-order.
HWND WindowAt(HWND parent, int sx, int sy, bool descend)
{
    Window* p = W(parent);
    if (!p) return 0;
    // The list runs front to back, so the first visible child containing the point wins and later
    // siblings are not examined.
    for (HWND c : p->children) {
        Window* w = W(c);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (!WindowRectScreen(*w).contains(sx, sy)) continue;
        // Children are searched only under the client area of a window that is not minimized. A
        // point on the frame or caption, or one that hits no child, yields the window itself.
        if (descend && !(w->style & WS_MINIMIZE) && ClientRectScreen(*w).contains(sx, sy)) {
            HWND inner = WindowAt(c, sx, sy, true);
            if (inner) return inner;
        }
        return c;
    }
    return 0;
}

} // namespace ts::user

HWND WindowFromPoint(POINT pt) { return WindowAt(S().desktop, pt.x, pt.y, true); }

HWND ChildWindowFromPoint(HWND parent, POINT pt)
{
    Window* p = W(parent);
    if (!p) return 0;
    POINT s = pt;
    ClientToScreen(parent, &s);
    if (!ClientRectScreen(*p).contains(s.x, s.y) && !WindowRectScreen(*p).contains(s.x, s.y)) return 0;
    // Without descending, only direct children are considered. A point on the parent that hits
    // none of them returns the parent, while a point outside it has already returned 0.
    HWND c = WindowAt(parent, s.x, s.y, false);
    return c ? c : parent;
}

HWND GetParent(HWND hwnd)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    // A window without WS_CHILD reports its owner, not the desktop that is its parent in the tree.
    if (w->style & WS_CHILD) return w->parent;
    return w->owner;
}

HWND SetParent(HWND child, HWND parent)
{
    Window* w = W(child);
    if (!w) return 0;
    HWND newParent = parent ? parent : S().desktop;
    // Moving a window beneath itself or one of its descendants would close a loop, and the parent
    // walks in this file would never end.
    if (!W(newParent) || IsDescendant(child, newParent)) return 0;
    HWND old = w->parent;
    // Unlinking must come before the parent changes. LinkAt looks only in the new parent's list,
    // so the old one would keep a stale handle.
    UnlinkWindow(*w);
    w->parent = newParent;
    LinkAt(*w, HWND_TOP);
    if (IsWindowVisible(child)) InvalidateRect(child, nullptr, TRUE);
    return old == S().desktop ? 0 : old;
}

HWND GetDesktopWindow() { return S().desktop; }

HWND GetWindow(HWND hwnd, UINT cmd)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    Window* p = W(w->parent);
    if (!p) return 0;
    const auto& v = p->children;
    auto it = std::find(v.begin(), v.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST: return v.empty() ? 0 : v.front();
    case GW_HWNDLAST: return v.empty() ? 0 : v.back();
    // The end test comes first because `it + 1` is not valid when the handle was not found in its
    // parent's list.
    case GW_HWNDNEXT: return (it == v.end() || it + 1 == v.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == v.end() || it == v.begin()) ? 0 : *(it - 1);
    default: return 0;
    }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : S().desktop, GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

static bool TextMatches(const std::string& a, LPCSTR b) { return !b || a == b; }

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    Window* d = W(S().desktop);
    if (!d) return 0;
    for (HWND c : d->children) {
        Window* w = W(c);
        if (!w || w->destroying) continue;
        if (className && !IS_INTRESOURCE(className) && strcasecmp(w->cls->name.c_str(), className) != 0) continue;
        if (!TextMatches(w->text, windowName)) continue;
        return c;
    }
    return 0;
}

// Enumeration works on a snapshot, so windows may be destroyed meanwhile.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    Window* d = W(S().desktop);
    if (!d || !proc) return FALSE;
    std::vector<HWND> list = d->children;
    for (HWND h : list)
        if (W(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

static bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    Window* p = W(parent);
    if (!p) return true;
    // Each level walks its own copy of the child list, since the callback may create, destroy or
    // reorder windows. Handles are looked up again before use.
    std::vector<HWND> list = p->children;
    for (HWND h : list) {
        if (!W(h)) continue;
        if (!proc(h, lParam)) return false;
        // A window is reported before its children, and one refusal ends the whole walk. If the
        // callback destroyed h, the nested call finds no window and the walk goes on.
        if (!EnumDescendants(h, proc, lParam)) return false;
    }
    return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc) return FALSE;
    return EnumDescendants(parent, proc, lParam) ? TRUE : FALSE;
}

BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam)
{
    Window* d = W(S().desktop);
    if (!d || !proc) return FALSE;
    std::vector<HWND> list = d->children;
    for (HWND h : list) {
        Window* w = W(h);
        if (w && w->task == task && !proc(h, lParam)) return FALSE;
    }
    return TRUE;
}

HTASK GetWindowTask(HWND hwnd)
{
    Window* w = W(hwnd);
    return w ? w->task : 0;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = W(hwnd);
    return w ? w->id : 0;
}

HWND GetDlgItem(HWND dialog, int id)
{
    Window* d = W(dialog);
    if (!d) return 0;
    for (HWND c : d->children) {
        Window* w = W(c);
        // The wanted id is cut to 16 bits, so -1 looks for 65535. Only direct children are
        // compared.
        if (w && w->id == static_cast<WORD>(id)) return c;
    }
    return 0;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data)
{
    Window* w = W(hwnd);
    if (!w || !name) return FALSE;
    // An integer name becomes text, so 5 and the string "#5" name the same property. Upper-casing
    // makes names case-insensitive. PropKey must build the same key, or GetProp and RemoveProp
    // would miss what is stored here.
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(RESOURCE_ID(name)) : std::string(name);
    for (auto& c : key) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    w->props[key] = data;
    return TRUE;
}

static std::string PropKey(LPCSTR name)
{
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(RESOURCE_ID(name)) : std::string(name);
    for (auto& c : key) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return key;
}

HANDLE GetProp(HWND hwnd, LPCSTR name)
{
    Window* w = W(hwnd);
    if (!w || !name) return 0;
    auto it = w->props.find(PropKey(name));
    return it == w->props.end() ? 0 : it->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name)
{
    Window* w = W(hwnd);
    if (!w || !name) return 0;
    auto it = w->props.find(PropKey(name));
    if (it == w->props.end()) return 0;
    // The handle is copied out before the erase, which invalidates the iterator. The caller gets
    // the handle back; it is not freed here.
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) return FALSE;
    // Grow by the frame, caption and menu bar; scroll bars are not counted.
    Rect c = ClientFor(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu != 0, 1000, 1000);
    // The layout of a 1000 x 1000 sample window gives the border widths. If its client were (4,
    // 23)-(996, 996), a rect of (0, 0)-(100, 100) would grow to (-4, -23)-(104, 104).
    rect->left = static_cast<std::int16_t>(rect->left - c.left);
    rect->top = static_cast<std::int16_t>(rect->top - c.top);
    rect->right = static_cast<std::int16_t>(rect->right + (1000 - c.right));
    rect->bottom = static_cast<std::int16_t>(rect->bottom + (1000 - c.bottom));
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, PtrToLParam(text)); }

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                        PtrToLParam(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }
