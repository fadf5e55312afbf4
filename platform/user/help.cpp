// WinHelp: the log of requests and our help window.
#include <cstdio>
#include <sstream>

#include "platform/user/draw_util.h"
#include "platform/user/help.h"
#include "platform/user/window_state.h"

namespace ts::user {

namespace {

const char* kHelpClass = "TsHelp";

struct HelpState {
    std::vector<HelpRequest> log;
    HWND window = 0;
    std::string text;
};

HelpState& H()
{
    static HelpState h;
    return h;
}

LRESULT HelpProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        DrawLabel(hdc, Rect{r.left + 8, r.top + 8, r.right - 8, r.bottom - 8}, H().text, RGB(0, 0, 0),
                  DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        if (H().window == hwnd) H().window = 0;
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool EnsureClass()
{
    WNDCLASS have;
    if (GetClassInfo(0, kHelpClass, &have)) return true;
    WNDCLASS wc{};
    wc.lpfnWndProc = HelpProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kHelpClass;
    return RegisterClass(&wc) != 0;
}

// The help text of a help file: "X.HLP" -> "X.TXT".
bool ReadHelpText(const std::string& helpFile, std::string& text)
{
    std::string dos = helpFile;
    std::size_t dot = dos.find_last_of('.');
    std::size_t slash = dos.find_last_of("\\:");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) dos.erase(dot);
    dos += ".TXT";
    // Through the platform's files: a FIFO or a device in its place is no
    // help file, and a huge file is not read whole.
    constexpr LONG kMaxHelpBytes = 4 << 20;
    const HFILE h = _lopen(dos.c_str(), OF_READ);
    if (h == HFILE_ERROR) return false;
    const LONG size = _llseek(h, 0, SEEK_END_);
    bool ok = size >= 0 && size <= kMaxHelpBytes && _llseek(h, 0, SEEK_BEGIN) == 0;
    if (ok) {
        text.assign(static_cast<std::size_t>(size), '\0');
        ok = _hread(h, text.data(), size) == size;
    }
    _lclose(h);
    return ok;
}

// The lines of topic `context`, or the whole text when it has no such topic.
std::string Topic(const std::string& text, DWORD context, bool wantTopic)
{
    if (!wantTopic) return text;
    std::istringstream in(text);
    std::string line, out;
    bool inside = false, found = false;
    for (; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            std::string n = line.substr(1, line.size() - 2);
            DWORD v = static_cast<DWORD>(std::strtoul(n.c_str(), nullptr, 0));
            inside = v == context;
            found = found || inside;
            continue;
        }
        if (inside) out += line + "\n";
    }
    return found ? out : text;
}

void Show(HWND owner, const std::string& caption, const std::string& text)
{
    if (!GetCurrentTask() || !EnsureClass()) return;
    H().text = text;
    if (!H().window || !IsWindow(H().window)) {
        H().window = CreateWindow(kHelpClass, caption.c_str(), WS_OVERLAPPEDWINDOW, S().screenW / 2, 40, S().screenW / 2 - 40,
                                  S().screenH / 2, 0, 0, 0, nullptr);
        if (!H().window) return;
        (void)owner;
        ShowWindow(H().window, SW_SHOWNORMAL);
    } else {
        SetWindowText(H().window, caption.c_str());
        InvalidateRect(H().window, nullptr, TRUE);
    }
}

} // namespace

const std::vector<HelpRequest>& HelpRequests() { return H().log; }
HWND HelpWindow() { return H().window && IsWindow(H().window) ? H().window : 0; }
const std::string& HelpWindowText() { return H().text; }

void ResetHelp() { H() = HelpState{}; }

} // namespace ts::user

using namespace ts::user;

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data)
{
    HelpRequest r;
    r.hwnd = hwnd;
    r.file = helpFile ? helpFile : "";
    r.command = command;
    r.data = data;
    if (command == HELP_QUIT) {
        if (HWND w = HelpWindow()) DestroyWindow(w);
        H().log.push_back(r);
        return TRUE;
    }
    bool dbcs = ts::kernel::DbcsEnabled();
    std::string text;
    if (command == HELP_HELPONHELP) {
        text = dbcs ? "ヘルプの使い方: 調べたい項目を選んでください。" : "Using Help: choose the topic you want to read.";
        r.shown = true;
    } else if (ReadHelpText(r.file, text)) {
        text = Topic(text, data, command == HELP_CONTEXT);
        r.shown = true;
    } else {
        text = dbcs ? "ヘルプはインストールされていません。" : "Help is not installed.";
    }
    H().log.push_back(r);
    Show(hwnd, dbcs ? "ヘルプ" : "Help", text);
    return TRUE;
}
