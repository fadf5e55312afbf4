// Window classes: registration, lookup by name (without regard to case) and
// the class words.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/user/window_state.h"

namespace ts::user {

// Keeps the window classes in the session's handle table, where the handle serves as the class
// atom. Registration, removal and GetClassInfo find a class by name through FindClass, which
// ignores the instance, so a name is taken for the whole session. The word and long functions
// start from a window instead and work on the class it shares with its sister windows, so a change
// is seen by them too. A negative index names a field of the stored WNDCLASS, others are byte
// offsets into the class's extra bytes.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance)
{
    WindowClass* found = nullptr;
    S().classes.forEach([&](std::uint16_t, WindowClass& c) {
        if (found) return;
        // A number in place of a string, such as an atom, must not reach strcasecmp; it finds no
        // class.
        if (IS_INTRESOURCE(name)) return;
        if (strcasecmp(c.name.c_str(), name) == 0) found = &c;
    });
    (void)instance;
    return found;
}

} // namespace ts::user

using namespace ts::user;

ATOM RegisterClass(const WNDCLASS FAR* wc)
{
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
    if (FindClass(wc->lpszClassName, wc->hInstance)) return 0;
    // Checked before the sizes are cast to size_t, where a negative count would turn into a huge
    // one.
    if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 1024 || wc->cbWndExtra > 1024) return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    c->instance = wc->hInstance;
    c->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
    // A string name is copied because the caller's buffer may not outlive the call. A numeric id
    // stays in wc.
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
    c->wc.lpszClassName = nullptr;  // the copy in `name` is the one to use
    return S().classes.add(std::move(c));
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE h)
{
    WindowClass* c = FindClass(className, h);
    if (!c) return FALSE;
    bool inUse = false;
    // Windows hold a plain pointer to their class, so removing one in use would leave them
    // dangling.
    S().windows.forEach([&](std::uint16_t, Window& w) { inUse = inUse || w.cls == c; });
    if (inUse) return FALSE;
    ATOM atom = 0;
    // FindClass gives the object but remove needs its handle, so it is looked up by address.
    S().classes.forEach([&](std::uint16_t a, WindowClass& k) {
        if (&k == c) atom = a;
    });
    S().classes.remove(atom);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE h, LPCSTR className, LPWNDCLASS out)
{
    WindowClass* c = FindClass(className, h);
    if (!c || !out) return FALSE;
    *out = c->wc;
    // Both strings point into the class itself and become invalid once it is unregistered.
    out->lpszClassName = c->name.c_str();
    if (!c->menuName.empty()) out->lpszMenuName = c->menuName.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    Window* w = W(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    // One byte is kept for the NUL: "BUTTON" with size 5 gives "BUTT" and returns 4.
    int n = static_cast<int>(std::min<std::size_t>(w->cls->name.size(), static_cast<std::size_t>(size - 1)));
    std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

WORD GetClassWord(HWND hwnd, int index)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    const WNDCLASS& wc = w->cls->wc;
    switch (index) {
    case GCW_HBRBACKGROUND: return wc.hbrBackground;
    case GCW_HCURSOR: return wc.hCursor;
    case GCW_HICON: return wc.hIcon;
    case GCW_STYLE: return wc.style;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(wc.cbWndExtra);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(wc.cbClsExtra);
    default: {
        WORD v = 0;
        // The whole word must fit: with 4 extra bytes, offsets 0 to 2 are read and 3 gives 0.
        if (index >= 0 && static_cast<std::size_t>(index) + 2 <= w->cls->extra.size())
            std::memcpy(&v, w->cls->extra.data() + index, 2);
        return v;
    }
    }
}

WORD SetClassWord(HWND hwnd, int index, WORD value)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    WORD old = GetClassWord(hwnd, index);
    WNDCLASS& wc = w->cls->wc;
    switch (index) {
    case GCW_HBRBACKGROUND: wc.hbrBackground = value; break;
    case GCW_HCURSOR: wc.hCursor = value; break;
    case GCW_HICON: wc.hIcon = value; break;
    case GCW_STYLE: wc.style = value; break;
    // The two size fields can be read but not set: their indexes are negative, so they end here
    // and return 0.
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + 2 <= w->cls->extra.size())
            std::memcpy(w->cls->extra.data() + index, &value, 2);
        else
            return 0;
    }
    return old;
}

LONG GetClassLong(HWND hwnd, int index)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    LONG v = 0;
    // Where four bytes do not fit, the word function takes over. With 4 extra bytes, offset 0
    // reads a long, while offset 2 reads the last word, widened with zeros.
    if (index >= 0 && static_cast<std::size_t>(index) + 4 <= w->cls->extra.size())
        std::memcpy(&v, w->cls->extra.data() + index, 4);
    else
        v = GetClassWord(hwnd, index);
    return v;
}

LONG SetClassLong(HWND hwnd, int index, LONG value)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    LONG old = GetClassLong(hwnd, index);
    if (index >= 0 && static_cast<std::size_t>(index) + 4 <= w->cls->extra.size())
        std::memcpy(w->cls->extra.data() + index, &value, 4);
    else
        SetClassWord(hwnd, index, static_cast<WORD>(value));
    return old;
}
