// WinHelp: the log of requests and our help window.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

#include "platform/user/draw_util.h"
#include "platform/user/help.h"
#include "platform/user/window_state.h"

namespace ts::user {

namespace {

const char* kHelpClass = "TsHelp";

// One state serves the whole process: WinHelp writes it, and HelpProc reads text and top again at
// each paint, so changing them means invalidating the window too.
struct HelpState {
    std::vector<HelpRequest> log;
    HWND window = 0;
    std::string text;
    int top = 0; // pixels of the text scrolled above the window
};

HelpState& H()
{
    static HelpState h;
    return h;
}

constexpr int kMargin = 8;
constexpr int kLine = 16;

// The text's rectangle at the client's width, before scrolling.
RECT TextRect(HWND hwnd, HDC hdc)
{
    RECT c;
    GetClientRect(hwnd, &c);
    // The rectangle starts with no height; DT_CALCRECT then moves bottom down to the end of the
    // wrapped text. A client 300 wide gives left 8 and right 292.
    RECT r{static_cast<std::int16_t>(c.left + kMargin), static_cast<std::int16_t>(c.top + kMargin),
        static_cast<std::int16_t>(c.right - kMargin), static_cast<std::int16_t>(c.top + kMargin)};
    // DT_CALCRECT measures without drawing. The other flags must stay the same as in WM_PAINT, or
    // the text would wrap differently from what the scroll limit was worked out for.
    DrawText(hdc, H().text.c_str(), static_cast<int>(H().text.size()), &r,
        DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    return r;
}

// How far the text can scroll: what does not fit below the client area.
int ScrollLimit(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    RECT t = TextRect(hwnd, hdc);
    ReleaseDC(hwnd, hdc);
    RECT c;
    GetClientRect(hwnd, &c);
    // Text ending at 508 in a client 300 high gives 508 + 8 - 300 = 216; text that fits gives 0.
    return std::max(0, t.bottom + kMargin - c.bottom);
}

// Clamps the wish to the text's current height and brings the bar into step. The range is set
// without a redraw because the position set right after it redraws the bar.
void ScrollTo(HWND hwnd, int top)
{
    const int limit = ScrollLimit(hwnd);
    top = std::clamp(top, 0, limit);
    SetScrollRange(hwnd, SB_VERT, 0, limit, FALSE);
    SetScrollPos(hwnd, SB_VERT, top, TRUE);
    // WM_SIZE comes here with the old offset: a wider window wraps into fewer lines, so the same
    // offset may now lie past the limit and be pulled back.
    if (top != H().top) {
        H().top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void Scroll(HWND hwnd, WPARAM code, int thumb)
{
    RECT c;
    GetClientRect(hwnd, &c);
    // A page keeps one line in view: a client 200 high moves by 184. A very low window still moves
    // by one line.
    const int page = std::max(kLine, c.bottom - c.top - kLine);
    // The steps below may leave the range; ScrollTo clamps the result.
    int top = H().top;
    switch (code) {
    case SB_LINEUP: top -= kLine; break;
    case SB_LINEDOWN: top += kLine; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = ScrollLimit(hwnd); break;
    case SB_THUMBTRACK:
    // The thumb's position needs no conversion, as ScrollTo sets the range in pixels.
    case SB_THUMBPOSITION: top = thumb; break;
    default: return;
    }
    ScrollTo(hwnd, top);
}

LRESULT HelpProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT t = TextRect(hwnd, hdc);
        // The text is moved up by the scrolled pixels: with top at 32 it starts at 8 - 32 = -24.
        OffsetRect(&t, 0, -H().top);
        DrawLabel(
            hdc, Rect{t.left, t.top, t.right, t.bottom}, H().text, RGB(0, 0, 0), DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SIZE: ScrollTo(hwnd, H().top); return 0;
    case WM_VSCROLL: Scroll(hwnd, wParam, static_cast<std::int16_t>(LOWORD(lParam))); return 0;
    case WM_KEYDOWN: {
        // The keys become scroll bar codes, so both ways share Scroll's steps. None of these codes
        // reads the thumb, hence the 0 passed below.
        static const std::pair<WPARAM, WPARAM> keys[] = {{VK_UP, SB_LINEUP}, {VK_DOWN, SB_LINEDOWN},
            {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP}, {VK_END, SB_BOTTOM}};
        for (const auto& [key, code] : keys)
            if (wParam == key) Scroll(hwnd, code, 0);
        return 0;
    }
    case WM_DESTROY:
        // Only the handle is cleared; the text stays, so HelpWindowText still answers after the
        // window has closed.
        if (H().window == hwnd) H().window = 0;
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// A bilingual topic (the Japanese text, a line holding the byte 0x01, the
// English text) cut to the half the system shows; other texts whole.
std::string Half(const std::string& topic)
{
    const std::size_t mark = topic.find("\n\x01\n");
    if (mark == std::string::npos) return topic;
    // In "JP\n\x01\nEN" the mark is at 2: the Japanese half is the first 3 bytes with their
    // newline, the English one starts at 5, past the three bytes of the mark.
    return ts::kernel::DbcsEnabled() ? topic.substr(0, mark + 1) : topic.substr(mark + 3);
}

// A text of ours in the system's language, in code page 932.
std::string Said(const char* japanese, const char* english)
{
    std::string sjis;
    // When the conversion to code page 932 fails, the English text is used even on a Japanese
    // system.
    return ts::kernel::DbcsEnabled() && text::Utf8ToSjis(japanese, sjis) ? sjis : std::string(english);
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
    // Only a dot after the last backslash or colon starts an extension: "C:\A.B\X" becomes
    // "C:\A.B\X.TXT" and does not lose its directory.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) dos.erase(dot);
    dos += ".TXT";
    // Through the platform's files: a FIFO or a device in its place is no
    // help file, and a huge file is not read whole.
    constexpr LONG kMaxHelpBytes = 4 << 20;
    const HFILE h = _lopen(dos.c_str(), OF_READ);
    if (h == HFILE_ERROR) return false;
    const LONG size = _llseek(h, 0, SEEK_END_);
    // Seeking to the end gave the size, so the position must go back to the start before reading.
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
        // Without its CR the line can end in ']' for the heading test, and the topic gets the bare
        // newlines that Half searches for.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            std::string n = line.substr(1, line.size() - 2);
            // Base 0 takes "[16]" and "[0x10]" as the same number, and a leading 0 as octal. A
            // heading that is no number reads as 0.
            DWORD v = static_cast<DWORD>(std::strtoul(n.c_str(), nullptr, 0));
            inside = v == context;
            // Kept apart from inside, so a topic with a heading but no lines gives an empty text
            // and not the whole file.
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
    // Set before the window is made or shown, since messages sent meanwhile reach HelpProc, which
    // reads both fields.
    H().text = text;
    H().top = 0;
    (void)owner;
    if (!H().window || !IsWindow(H().window)) {
        H().window = CreateWindow(kHelpClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VSCROLL, S().screenW / 2, 40,
            S().screenW / 2 - 40, S().screenH / 2, 0, 0, 0, nullptr);
        if (!H().window) return;
        ShowWindow(H().window, SW_SHOWNORMAL);
    } else {
        SetWindowText(H().window, caption.c_str());
        // Needed because top is already 0: the ScrollTo below sees no change of offset and would
        // not repaint the new text.
        InvalidateRect(H().window, nullptr, TRUE);
    }
    ScrollTo(H().window, 0);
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
    std::string text;
    if (command == HELP_HELPONHELP) {
        text = Said("ヘルプの使い方: 調べたい項目を選んでください。上下の矢印キー、PageUp、PageDown "
                    "またはスクロールバーで先を読めます。",
            "Using Help: choose the topic you want to read. The arrow keys, PageUp, PageDown or the scroll bar "
            "show the rest of a long topic.");
        // Set from the text alone, before Show runs, so it does not tell whether a window could be
        // made.
        r.shown = true;
    } else if (ReadHelpText(r.file, text)) {
        // The topic is picked before the language: each topic has its own mark, and cutting the
        // whole file at the first one would lose other topics.
        text = Half(Topic(text, data, command == HELP_CONTEXT));
        r.shown = true;
    } else {
        text = Said("ヘルプはインストールされていません。", "Help is not installed.");
    }
    H().log.push_back(r);
    Show(hwnd, Said("ヘルプ", "Help"), text);
    return TRUE;
}
