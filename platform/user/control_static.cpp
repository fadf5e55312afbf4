// STATIC: left, centred and right text (a '&' underlines the mnemonic unless
// SS_NOPREFIX), icons named by the control's text ("#id" for a number),
// filled rectangles and frames in black, grey or white.
#include <cstdlib>
#include <map>

#include "platform/user/dialog_state.h"
#include "platform/user/draw_util.h"

namespace ts::user {

namespace {

std::map<HWND, HICON>& Icons()
{
    static std::map<HWND, HICON> m;
    return m;
}

// The low four bits hold one kind, not separate flags, so they are compared as a number. Flags
// such as SS_NOPREFIX lie above them.
DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }

// The icon comes from the module that owns the window. The text "#32514" is read as the number
// 32514, other text is used as a resource name, and an empty or missing name gives 0.
HICON LoadNamedIcon(HWND hwnd, const char* name)
{
    if (!name || !*name) return 0;
    HINSTANCE h = static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE));
    if (name[0] == '#') return LoadIcon(h, MAKEINTRESOURCE(static_cast<WORD>(std::atoi(name + 1))));
    return LoadIcon(h, name);
}

// Rectangles and frames use fixed colours and never ask the parent; icons and text first fill
// their background with the parent's brush, or the window colour when it gives none. That fill is
// needed because WM_ERASEBKGND reports the erasing as done.
void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    Rect r{rc.left, rc.top, rc.right, rc.bottom};
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    DWORD type = style & 0x0F;
    COLORREF black = RGB(0, 0, 0), grey = GetSysColor(COLOR_BTNSHADOW), white = RGB(255, 255, 255);
    switch (type) {
    case SS_BLACKRECT: FillSolid(hdc, r, black); break;
    case SS_GRAYRECT: FillSolid(hdc, r, grey); break;
    case SS_WHITERECT: FillSolid(hdc, r, white); break;
    case SS_BLACKFRAME: FrameSolid(hdc, r, black); break;
    case SS_GRAYFRAME: FrameSolid(hdc, r, grey); break;
    case SS_WHITEFRAME: FrameSolid(hdc, r, white); break;
    case SS_ICON: {
        HBRUSH b = ParentBrush(hwnd, hdc, CTLCOLOR_STATIC);
        if (b) FillRect(hdc, &rc, b);
        else FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
        if (HICON icon = Icons()[hwnd]) DrawIcon(hdc, 0, 0, icon);
        break;
    }
    default: {
        HBRUSH b = ParentBrush(hwnd, hdc, CTLCOLOR_STATIC);
        if (b) FillRect(hdc, &rc, b);
        else FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
        char text[512];
        // At most 511 characters are fetched and drawn; the last byte is for the terminator.
        GetWindowText(hwnd, text, sizeof text);
        UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        // Left, centred and right text wraps at words; the kinds that fall through to here beside
        // them stay on one line.
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) format |= DT_WORDBREAK;
        else format |= DT_SINGLELINE;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        COLORREF ink = IsWindowEnabled(hwnd) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
        DrawLabel(hdc, r, text, ink, format);
        break;
    }
    }
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Goes on to DefWindowProc, which keeps the window text that Paint later draws and returns the
    // TRUE that lets creation continue.
    case WM_NCCREATE: Icons()[hwnd] = 0; break;
    case WM_CREATE:
        if (TypeOf(hwnd) == SS_ICON) {
            // The icon's name is taken from the creation data, and the control then takes the size
            // of a system icon whatever size it was created with. If no icon loads, it keeps its
            // own size.
            auto* cs = LParamToPtr<CREATESTRUCT>(lParam);
            HICON icon = LoadNamedIcon(hwnd, cs ? cs->lpszName : nullptr);
            Icons()[hwnd] = icon;
            if (icon) SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_NCDESTROY: Icons().erase(hwnd); break;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_GETICON: return Icons()[hwnd];
    case STM_SETICON: {
        // The previous icon is handed back to the caller, not destroyed.
        HICON old = Icons()[hwnd];
        Icons()[hwnd] = wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling stores the new text first, so the repaint asked for afterwards
        // shows it.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace ts::user
