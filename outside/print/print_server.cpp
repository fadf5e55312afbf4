// "PRINT.EXE", the print server: one small window that answers the print
// conversation (application "Print", topic "DDE_PRINT DDE_DEVICE") of the
// program that started it, and ends with that conversation.
//
// - A poke of item "DDE_PRINT" hands over a shareable block: the flags word
//   (DDE_FRELEASE: the server frees the block), the clipboard format 8, the
//   picture's bits per pixel, the handle of its packed DIB and the atom of
//   its file name. The server shows the print dialog (the setup dialog with
//   a Print button), prints the picture on OK, and acknowledges with the
//   item atom: DDE_FACK once printed, 0 when cancelled or when it failed
//   (with a message).
// - An execute carrying the atom "[DDE_DEVICE]" opens the printer setup and
//   is acknowledged with that atom when it closes.
// - A terminate is answered with one and closes the server.
#include <cstring>
#include <string>

#include "outside/print/print_job.h"
#include "outside/print/setup_dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dde.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

namespace printsrv {

namespace {

constexpr const char* kClass = "PrintServer";
constexpr const char* kCaption = "印刷サーバー";
constexpr const char* kApplication = "Print";
constexpr const char* kTopic = "DDE_PRINT DDE_DEVICE";
constexpr const char* kPrintItem = "DDE_PRINT";
constexpr const char* kSetupCommand = "[DDE_DEVICE]";
constexpr std::size_t kPrintBlockBytes = 11;

struct Server {
    HINSTANCE instance = 0;
    HWND client = 0;
    bool busy = false; // a dialog or a print is running
};

thread_local Server server;

std::string AtomText(ATOM a)
{
    char text[260] = {};
    if (a) GlobalGetAtomName(a, text, sizeof text);
    return text;
}

// An atom of the conversation names the wanted one, or is 0 (any).
bool Matches(ATOM a, const char* wanted) { return a == 0 || AtomText(a) == wanted; }

WORD WordAt(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }

void Report(HWND owner, PrintResult r)
{
    const char* text = nullptr;
    switch (r) {
    case PrintResult::BadPicture: text = "印刷するデータが正しくありません。"; break;
    case PrintResult::NoPrinter: text = "プリンタを開けません。"; break;
    case PrintResult::Failed: text = "印刷できませんでした。"; break;
    default: return;
    }
    MessageBox(owner, Sjis(text).c_str(), Sjis("印刷").c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The print block of a poke: true and the picture's handle and file name
// when it is one.
bool ReadPrintBlock(HGLOBAL block, HGLOBAL& dib, std::string& name, bool& release)
{
    if (!block || GlobalSize(block) < kPrintBlockBytes) return false;
    const auto* p = static_cast<const BYTE*>(GlobalLock(block));
    if (!p) return false;
    const WORD flags = WordAt(p), format = WordAt(p + 2);
    dib = HGLOBAL(WordAt(p + 6));
    name = AtomText(ATOM(WordAt(p + 8)));
    release = (flags & DDE_FRELEASE) != 0;
    GlobalUnlock(block);
    return format == 8;
}

WORD Poke(HWND hwnd, HGLOBAL block, ATOM item)
{
    HGLOBAL dib = 0;
    std::string name;
    bool release = false;
    if (AtomText(item) != kPrintItem || !ReadPrintBlock(block, dib, name, release)) return 0;
    WORD status = 0;
    PrintSettings settings = LoadSettings();
    if (RunPrintDialog(server.instance, hwnd, settings)) {
        PrintResult r = PrintDib(dib, name.c_str(), settings);
        Report(hwnd, r);
        if (r == PrintResult::Printed) status = DDE_FACK;
    }
    if (release) GlobalFree(block);
    return status;
}

void Finish(HWND hwnd)
{
    if (server.client && IsWindow(server.client)) PostMessage(server.client, WM_DDE_TERMINATE, hwnd, 0);
    server.client = 0;
    DestroyWindow(hwnd);
}

LRESULT ServerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND from = HWND(wParam);
    const ATOM lo = ATOM(LOWORD(DWORD(lParam))), hi = ATOM(HIWORD(DWORD(lParam)));
    switch (msg) {
    case WM_DDE_INITIATE:
        if (from != hwnd && !server.client && Matches(lo, kApplication) && Matches(hi, kTopic)) {
            server.client = from;
            SendMessage(from, WM_DDE_ACK, hwnd, MAKELONG(GlobalAddAtom(kApplication), GlobalAddAtom(kTopic)));
        }
        return 0;
    case WM_DDE_POKE:
        if (from != server.client || server.busy) {
            PostMessage(from, WM_DDE_ACK, hwnd, MAKELONG(server.busy ? DDE_FBUSY : 0, hi));
            return 0;
        }
        server.busy = true;
        PostMessage(from, WM_DDE_ACK, hwnd, MAKELONG(Poke(hwnd, HGLOBAL(lo), hi), hi));
        server.busy = false;
        return 0;
    case WM_DDE_EXECUTE: {
        if (from != server.client || server.busy) {
            PostMessage(from, WM_DDE_ACK, hwnd, MAKELONG(server.busy ? DDE_FBUSY : 0, hi));
            return 0;
        }
        WORD status = 0;
        if (AtomText(hi) == kSetupCommand) {
            server.busy = true;
            PrintSettings settings = LoadSettings();
            RunSetupDialog(server.instance, hwnd, settings);
            server.busy = false;
            status = DDE_FACK;
        }
        PostMessage(from, WM_DDE_ACK, hwnd, MAKELONG(status, hi));
        return 0;
    }
    case WM_DDE_TERMINATE:
        // The editor ends the conversation without naming itself.
        if (server.client && (from == server.client || from == 0)) Finish(hwnd);
        return 0;
    case WM_DESTROY:
        if (server.client && IsWindow(server.client)) PostMessage(server.client, WM_DDE_TERMINATE, hwnd, 0);
        server.client = 0;
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int ServerMain(HINSTANCE instance, HINSTANCE, LPSTR, int cmdShow)
{
    server = Server{};
    server.instance = instance;
    WNDCLASS have;
    if (!GetClassInfo(instance, kClass, &have)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = ServerProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kClass;
        if (!RegisterClass(&wc)) return 1;
    }
    HWND hwnd = CreateWindow(kClass, Sjis(kCaption).c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
        CW_USEDEFAULT, CW_USEDEFAULT, 240, 80, 0, 0, instance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, cmdShow);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return int(m.wParam);
}

} // namespace

} // namespace printsrv

TS_PROGRAM_NO_EXPORTS("PRINT", printsrv::ServerMain)
