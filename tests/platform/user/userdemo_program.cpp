// A small program of the window system: a window with a menu, scroll bars
// and a timer. It records what it receives in a log the tests read through
// the exported USERDEMOLOG.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win16.h"

namespace {

// Shared by the whole program: the handlers append one line per event, and the exported functions
// read or empty it.
std::string g_log;  // one program instance runs in the tests
COLORREF g_fill = RGB(255, 255, 255);
HWND g_main = 0;
// WM_VSCROLL and WM_PAINT must both use this factor, or the moved pixels and freshly painted lines
// would not meet.
constexpr int kPixelsPerUnit = 4; // of the vertical scroll bar

// The format may use up to three %d; snprintf ignores surplus arguments and cuts a line at 95
// characters.
void Log(const char* fmt, int a = 0, int b = 0, int c = 0)
{
    char line[96];
    std::snprintf(line, sizeof line, fmt, a, b, c);
    g_log += line;
    g_log += '\n';
}

// The signed 16-bit cast keeps points left of or above the client area negative during a captured
// drag: 0xFFE2 gives -30, not 65506.
int X(LPARAM lp) { return static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lp))); }
int Y(LPARAM lp) { return static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lp))); }

void Command(HWND hwnd, WPARAM id)
{
    Log("COMMAND %d", id);
    switch (id) {
    case 101: g_fill = RGB(255, 0, 0); InvalidateRect(hwnd, nullptr, TRUE); break;
    case 102: g_fill = RGB(0, 0, 255); InvalidateRect(hwnd, nullptr, TRUE); break;
    case 104: {
        // The box runs its own message loop, so DemoProc can be entered again before this returns,
        // and ANSWER follows whatever was logged meanwhile.
        int answer = MessageBox(hwnd, "Save the changes?\rThey are not saved yet.", "User Demo",
                                MB_YESNOCANCEL | MB_ICONQUESTION);
        Log("ANSWER %d", answer);
        break;
    }
    case 105: DestroyWindow(hwnd); break;
    case 106: SetCursor(LoadCursor(0, IDC_WAIT)); break;
    default: break;
    }
}

LRESULT DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        Log("CREATE");
        SetScrollRange(hwnd, SB_VERT, 0, 50, FALSE);
        // An empty range hides the horizontal bar, although the window is created with WS_HSCROLL.
        SetScrollRange(hwnd, SB_HORZ, 0, 0, FALSE);
        // With no callback, the timer arrives as WM_TIMER through the main loop; a failure is
        // logged but does not stop the window's creation.
        if (!SetTimer(hwnd, 1, 200, nullptr)) Log("NO TIMER");
        return 0;
    case WM_COMMAND: Command(hwnd, wParam); return 0;
    case WM_USER + 7: Log("USER 7"); return 0;
    case WM_INITMENU: Log("INITMENU"); return 0;
    case WM_INITMENUPOPUP: Log("INITMENUPOPUP %d", LOWORD(static_cast<DWORD>(lParam))); return 0;
    case WM_TIMER: Log("TIMER %d", wParam); return 0;
    case WM_ACTIVATEAPP: Log("ACTIVATEAPP %d %d", hwnd, wParam); return 0;
    case WM_MOVE: Log("MOVE %d %d", X(lParam), Y(lParam)); return 0;
    case WM_SIZE: Log("SIZE %d %d %d", wParam, X(lParam), Y(lParam)); return 0;
    case WM_VSCROLL: {
        int pos = GetScrollPos(hwnd, SB_VERT);
        if (wParam == SB_LINEDOWN) pos += 1;
        if (wParam == SB_LINEUP) pos -= 1;
        if (wParam == SB_PAGEDOWN) pos += 10;
        if (wParam == SB_PAGEUP) pos -= 10;
        if (wParam == SB_THUMBPOSITION) pos = LOWORD(static_cast<DWORD>(lParam));
        if (wParam == SB_THUMBTRACK) Log("TRACK %d", LOWORD(static_cast<DWORD>(lParam)));
        if (wParam == SB_THUMBTRACK) pos = LOWORD(static_cast<DWORD>(lParam));
        // The content follows the bar at once, as a viewer's does: the
        // pixels move and only the uncovered strip is painted.
        const int old = GetScrollPos(hwnd, SB_VERT);
        if (wParam != SB_ENDSCROLL) SetScrollPos(hwnd, SB_VERT, pos, TRUE);
        // Read back because SetScrollPos keeps the position within the range: a page down at 45
        // asks for 55 but gets 50, so the content moves (45 - 50) * 4 = -20 pixels, which is
        // upwards.
        const int now = GetScrollPos(hwnd, SB_VERT);
        if (now != old) ScrollWindow(hwnd, 0, (old - now) * kPixelsPerUnit, nullptr, nullptr);
        if (wParam != SB_ENDSCROLL && wParam != SB_THUMBTRACK) Log("VSCROLL %d %d", wParam, now);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The capture keeps moves and the release coming here when the pointer leaves the window.
        SetCapture(hwnd);
        Log("DOWN %d %d %d", X(lParam), Y(lParam), wParam);
        return 0;
    case WM_LBUTTONDBLCLK: Log("DBLCLK %d %d", X(lParam), Y(lParam)); return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) Log("DRAG %d %d %d", X(lParam), Y(lParam), wParam);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) ReleaseCapture();
        Log("UP %d %d", X(lParam), Y(lParam));
        return 0;
    case WM_CHAR:
        Log("CHAR %d", wParam);
        if (wParam == '!') {
            // Waits for one message while another is queued before it.
            PostMessage(hwnd, WM_USER + 7, 0, 0);
            MSG m;
            // Blocks inside this handler until WM_USER + 9 arrives. WM_USER + 7 stays queued for
            // the main loop, so GOT 9 is logged before USER 7.
            GetMessage(&m, hwnd, WM_USER + 9, WM_USER + 9);
            Log("GOT %d", m.message - WM_USER);
        }
        if (wParam == '#') {
            // A floating popup: the View menu at client point (100, 100).
            POINT at{100, 100};
            ClientToScreen(hwnd, &at);
            TrackPopupMenu(GetSubMenu(GetMenu(hwnd), 1), TPM_LEFTALIGN, at.x, at.y, 0, hwnd, nullptr);
        }
        return 0;
    case WM_RBUTTONDOWN:
        SetCursor(LoadCursor(static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE)), "Stamp"));
        return 0;
    case WM_DROPFILES: {
        HDROP drop = static_cast<HDROP>(wParam);
        char name[80];
        POINT at;
        DragQueryPoint(drop, &at);
        // Index 0xFFFF asks for the number of files instead of a name.
        Log("DROP %d %d %d", DragQueryFile(drop, 0xFFFF, nullptr, 0), at.x, at.y);
        for (UINT i = 0; i < DragQueryFile(drop, 0xFFFF, nullptr, 0); ++i) {
            DragQueryFile(drop, i, name, sizeof name);
            g_log += name;
            g_log += '\n';
        }
        // Releases the drop handle, so it must follow the last query.
        DragFinish(drop);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        HBRUSH b = CreateSolidBrush(g_fill);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(hdc, &rc, b);
        // The solid brush belongs to this handler and is freed on each paint; the stock black
        // brush below is not.
        DeleteObject(b);
        // A black line every 32 rows of the content, which scrolls.
        const int top = GetScrollPos(hwnd, SB_VERT) * kPixelsPerUnit;
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // Starts at the first visible row whose content row is 31 modulo 32. At position 11, top
        // is 44 and 44 % 32 is 12, so lines fall on rows 19, 51 and so on.
        for (int y = 31 - top % 32; y < rc.bottom; y += 32) {
            RECT line{0, static_cast<std::int16_t>(y), rc.right, static_cast<std::int16_t>(y + 1)};
            FillRect(hdc, &line, black);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(hwnd, 1);
        Log("DESTROY");
        // Makes GetMessage return 0 in DemoMain, which then returns 3 as the exit code.
        PostQuitMessage(3);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int DemoMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    // The command line may move the window right: "userdemo 300".
    int shift = cmdLine ? std::atoi(cmdLine) : 0;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = "MainMenu";
    wc.lpszClassName = "UserDemo";
    WNDCLASS have;
    // Registering an existing class name would fail, so a class that is already there is reused.
    if (!GetClassInfo(instance, "UserDemo", &have) && !RegisterClass(&wc)) return 1;
    g_main = CreateWindow("UserDemo", "User Demo", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 40 + shift, 40, 480, 360,
                          0, 0, instance, nullptr);
    if (!g_main) return 2;
    DragAcceptFiles(g_main, TRUE);
    ShowWindow(g_main, cmdShow);
    UpdateWindow(g_main);
    HACCEL keys = LoadAccelerators(instance, "MainKeys");
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        // A translated key has already been sent as a command; passing it on would also produce a
        // WM_CHAR.
        if (TranslateAccelerator(g_main, keys, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return m.wParam;
}

// The pointer is into g_log itself, so callers must copy the text before the next append or clear.
const char* USERDEMOLOG() { return g_log.c_str(); }
void USERDEMOCLEAR() { g_log.clear(); }

const ts::ModuleExport kExports[] = {
    {"USERDEMOLOG", 1, reinterpret_cast<void*>(&USERDEMOLOG)},
    {"USERDEMOCLEAR", 2, reinterpret_cast<void*>(&USERDEMOCLEAR)},
};

} // namespace

TS_PROGRAM("USERDEMO", kExports, DemoMain)
