// DefWindowProc: what a window does with the messages its procedure leaves.
#include <algorithm>
#include <cstring>

#include "platform/user/cursor.h"
#include "platform/user/menu_state.h"
#include "platform/user/nonclient_layout.h"

using namespace ts::user;

namespace {

// Supplies the standard behaviour for messages a window procedure passes on: text, painting,
// cursors, activation, hit tests and system commands. DefWindowProc finds the Window record and
// switches on the message, sending the larger jobs to the helpers above it. Caption double clicks
// and menu keys become WM_SYSCOMMAND, so a window can intercept them before SysCommand acts. The
// menuLoop flag in the current queue links a key press to its release, to tell Alt pressed alone
// from Alt used with another key.
LRESULT SetCursorDefault(HWND hwnd, WPARAM over, LPARAM lParam)
{
    Window* w = W(hwnd);
    if (!w) return FALSE;
    // A child asks its parent first; a parent that sets the cursor wins.
    if ((w->style & WS_CHILD) && W(w->parent)) {
        if (SendMessage(w->parent, WM_SETCURSOR, over, lParam)) return TRUE;
    }
    // The hit code is read as signed because HTERROR is negative; unsigned, its case would not
    // match.
    short hit = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
    switch (hit) {
    case HTCLIENT:
        // When a child has passed the message up, the handle in wParam is the child's. Answering
        // FALSE then lets the child go on to set its own class cursor.
        if (static_cast<HWND>(over) == hwnd || !W(over)) {
            // With no class cursor the current one stays and the answer is FALSE, leaving the
            // choice to the program.
            if (w->cls->wc.hCursor) SetCursor(w->cls->wc.hCursor);
            return w->cls->wc.hCursor ? TRUE : FALSE;
        }
        return FALSE;
    case HTLEFT:
    case HTRIGHT: SetCursor(LoadCursor(0, IDC_SIZEWE)); return TRUE;
    case HTTOP:
    case HTBOTTOM: SetCursor(LoadCursor(0, IDC_SIZENS)); return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: SetCursor(LoadCursor(0, IDC_SIZENWSE)); return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: SetCursor(LoadCursor(0, IDC_SIZENESW)); return TRUE;
    case HTERROR:
        if (HIWORD(static_cast<DWORD>(lParam)) == WM_LBUTTONDOWN) MessageBeep(0);
        SetCursor(LoadCursor(0, IDC_ARROW));
        return TRUE;
    default: SetCursor(LoadCursor(0, IDC_ARROW)); return TRUE;
    }
}

LRESULT EraseBackground(HWND hwnd, HDC hdc)
{
    Window* w = W(hwnd);
    // Returning 0 tells the caller that the background has not been erased, as when the class has
    // no brush.
    if (!w || !w->cls->wc.hbrBackground) return 0;
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, w->cls->wc.hbrBackground);
    return 1;
}

LRESULT SysCommand(HWND hwnd, WPARAM cmd, LPARAM lParam)
{
    // The low four bits can carry extra detail, such as where the frame was grabbed, so they are
    // masked for the comparison: 0xF012 matches SC_MOVE, 0xF010. TrackMoveSize still gets the full
    // value.
    switch (cmd & 0xFFF0) {
    // Sending WM_CLOSE, not destroying the window here, gives its procedure the chance to ask the
    // user or refuse.
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_MOVE:
    case SC_SIZE:
        TrackMoveSize(hwnd, cmd, static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                      static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam))));
        return 0;
    case SC_MOUSEMENU:
    case SC_KEYMENU:
        if ((cmd & 0xFFF0) == SC_KEYMENU) {
            int ch = static_cast<int>(lParam & 0xFF);
            // Letters are raised to upper case before the menu search: 'f' (102) becomes 'F' (70).
            // A character of 0 comes from Alt or F10 alone.
            EnterMenuLoop(hwnd, true, (ch >= 'a' && ch <= 'z') ? ch - 32 : ch, 0, 0);
        } else {
            EnterMenuLoop(hwnd, false, 0, static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                          static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam))));
        }
        return 0;
    default: return 0;
    }
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = LParamToPtr<CREATESTRUCT>(lParam);
        // A name that is really an integer resource id is no pointer and must not be copied as
        // text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        // The window rectangle (parent coordinates) becomes the standard client rectangle.
        auto* r = LParamToPtr<RECT>(lParam);
        if (!r) return 0;
        // ClientFor works from the size alone, so its result is relative to the window's corner;
        // the offset moves it back into parent coordinates.
        const Rect c = ClientFor(w->style, w->exStyle, w->menu != 0, r->right - r->left, r->bottom - r->top);
        *r = ToRECT(c.offset(r->left, r->top));
        return 0;
    }
    case WM_SETTEXT: {
        const char* t = LParamToPtr<const char>(lParam);
        w->text = t ? t : "";
        // The caption shows the text, so the frame is redrawn with it.
        RedrawFrame(*w);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buf = LParamToPtr<char>(lParam);
        if (!buf || wParam == 0) return 0;
        // wParam counts the terminating zero: "Hello" with room for 4 copies "Hel" and returns 3.
        // The zero-size test above keeps the subtraction from wrapping.
        std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1u);
        std::memcpy(buf, w->text.data(), n);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair validates the update region; without it WM_PAINT
        // would keep coming back.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: return EraseBackground(hwnd, static_cast<HDC>(wParam));
    case WM_SETCURSOR: return SetCursorDefault(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && W(w->parent)) {
            // A nonzero answer from the parent wins, so an outer window can refuse activation for
            // the controls inside it.
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // A minimized window has no client area to type into, so it does not take the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        // The caption shows what this says; MDI children get it from their
        // frame, top-level windows from activation.
        w->ncActive = wParam != 0;
        RedrawFrame(*w);
        return TRUE;
    case WM_NCHITTEST: {
        // Screen coordinates can be negative for a window partly off the screen, so the words are
        // widened with their sign.
        int sx = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
        int sy = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)));
        return HitTest(*w, sx, sy);
    }
    case WM_NCLBUTTONDOWN: return NonClientButtonDown(hwnd, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        // The minimized test comes first: an icon with a maximize box is restored, not maximized.
        if (wParam == HTCAPTION && (w->style & WS_MINIMIZE))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
        else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (wParam == HTSYSMENU && (w->style & WS_SYSMENU))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam != HTCAPTION && wParam != HTSYSMENU)
            return NonClientButtonDown(hwnd, wParam, lParam);  // menus, scroll bars, boxes: a second press
        return 0;
    case WM_SYSCOMMAND: return SysCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (GetKeyState(VK_MENU) < 0)) {
            // From a control or a document window, Alt+F4 closes its top-level window.
            HWND top = (w->style & WS_CHILD) ? TopLevelOf(hwnd) : hwnd;
            // Posted, not sent, so this key message finishes before the window starts to close.
            if (top) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        // Alt or F10 arms the flag and any other key here clears it. In Alt+F, the F clears it, so
        // letting go of Alt afterwards does not open the menu a second time.
        CurrentQueue().menuLoop = wParam == VK_MENU || wParam == VK_F10;
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        // Alt pressed and let go alone, or F10, enters the menu of the window.
        Queue& q = CurrentQueue();
        if ((wParam == VK_MENU || wParam == VK_F10) && q.menuLoop) {
            // Cleared before the send, because the menu command runs inside it and may see further
            // key releases.
            q.menuLoop = false;
            HWND top = (w->style & WS_CHILD) ? TopLevelOf(hwnd) : hwnd;
            SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    }
    case WM_SYSCHAR: {
        CurrentQueue().menuLoop = false;
        if (wParam == VK_RETURN && (w->style & WS_MINIMIZE)) {
            PostMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            return 0;
        }
        // Alt+Esc and Alt+Tab switch between windows and are not menu mnemonics.
        if (wParam == VK_ESCAPE || wParam == VK_TAB) return 0;
        HWND top = (w->style & WS_CHILD) ? TopLevelOf(hwnd) : hwnd;
        // The character goes along in lParam, where SysCommand picks it up as the mnemonic; a
        // child hands it to its top-level window, which has the menu bar.
        SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, wParam);
        return 0;
    }
    case WM_KEYDOWN:
        CurrentQueue().menuLoop = wParam == VK_F10;
        return 0;
    case WM_SHOWWINDOW:
    case WM_CTLCOLOR: return 0;
    case WM_QUERYENDSESSION:
    // TRUE consents: the session may end, and the icon may be opened.
    case WM_QUERYOPEN: return TRUE;
    case WM_GETMINMAXINFO:
    default: return 0;
    }
}
