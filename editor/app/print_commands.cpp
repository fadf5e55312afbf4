// Printing and printer setup through the print server "PRINT.EXE", over the
// print conversation: the server is started minimised and found by a
// broadcast initiate (application "Print", topic "DDE_PRINT DDE_DEVICE");
// Print pokes item "DDE_PRINT" with the 11-byte print block, Printer Setup
// executes the atom "[DDE_DEVICE]"; the server's acknowledgement ends the
// request and the conversation. While a request is outstanding both menu
// items are greyed and the focus goes to the server.
//
// The print block names a copy of the document's picture, kept with the
// block until the reply, so a document changed or closed meanwhile cannot
// take the pixels from under the server. The atoms of a request live until
// its reply. When no server can be started or none answers, the user is
// told and nothing stays outstanding; a server that goes away before it
// answers ends the request the same way.
#include <cstring>
#include <string>

#include "editor/app/command_ids.h"
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "editor/app/outside_libraries.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dde.h"

using namespace tsedit;

namespace {

constexpr const char* kServerProgram = "PRINT.EXE";
constexpr const char* kApplication = "Print";
constexpr const char* kTopic = "DDE_PRINT DDE_DEVICE";
constexpr const char* kPrintItem = "DDE_PRINT";
constexpr const char* kSetupCommand = "[DDE_DEVICE]";
constexpr DWORD kTerminateWaitMs = 3000;
constexpr DWORD kPrintBlockBytes = 11;

std::string AtomText(ATOM a)
{
    char text[260] = {};
    if (a) GlobalGetAtomName(a, text, sizeof text);
    return text;
}

void PutWord(BYTE* p, WORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

WORD WordAt(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }

// The 11-byte print block: flags 0 (the editor frees the block), format 8,
// bits per pixel, the picture's handle, the file-name atom, 0.
HGLOBAL MakePrintBlock(WORD bitsPerPixel, HGLOBAL picture, ATOM name)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, kPrintBlockBytes);
    auto* p = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return 0;
    }
    PutWord(p + 2, 8);
    PutWord(p + 4, bitsPerPixel);
    PutWord(p + 6, WORD(picture));
    PutWord(p + 8, name);
    GlobalUnlock(h);
    return h;
}

// Frees the print block with the picture copy and the atom it names.
void FreePrintBlock(HGLOBAL h)
{
    if (!h) return;
    if (const auto* p = static_cast<const BYTE*>(GlobalLock(h))) {
        HGLOBAL picture = HGLOBAL(WordAt(p + 6));
        ATOM name = ATOM(WordAt(p + 8));
        GlobalUnlock(h);
        if (picture) GlobalFree(picture);
        if (name) GlobalDeleteAtom(name);
    }
    GlobalFree(h);
}

void NoServer(HWND owner)
{
    ShowMessage(owner,
        "印刷サーバー (PRINT.EXE) を起動できないか、応答がありません。\x01"
        "The print server (PRINT.EXE) cannot be started or does not answer.",
        "印刷\x01Print", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool TEditorFrame::ConnectPrintServer()
{
    std::string path = lpszInstallDir && *lpszInstallDir ? std::string(lpszInstallDir) + "\\" + kServerProgram
                                                         : std::string(kServerProgram);
    if (WinExec(path.c_str(), SW_SHOWMINIMIZED) < 32) return false;
    ATOM app = GlobalAddAtom(kApplication), topic = GlobalAddAtom(kTopic);
    wDdeWait = WM_DDE_INITIATE;
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, HWindow, MAKELONG(app, topic));
    wDdeWait = 0;
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    return hDdeServer != 0;
}

void TEditorFrame::EndPrintConversation()
{
    if (hDdeServer && IsWindow(hDdeServer)) {
        PostMessage(hDdeServer, WM_DDE_TERMINATE, 0, 0);
        DWORD start = GetTickCount();
        MSG m;
        while (GetTickCount() - start < kTerminateWaitMs)
            if (PeekMessage(&m, HWindow, WM_DDE_TERMINATE, WM_DDE_TERMINATE, PM_REMOVE)) break;
    }
    hDdeServer = 0;
}

void TEditorFrame::DropPrintRequest()
{
    FreePrintBlock(hDdeData);
    hDdeData = 0;
    if (aDdeItem) GlobalDeleteAtom(aDdeItem);
    aDdeItem = 0;
    wDdeWait = 0;
    bPrinting = 0;
    if (hDdeServer && IsWindow(hDdeServer)) PostMessage(hDdeServer, WM_DDE_TERMINATE, 0, 0);
    hDdeServer = 0;
}

void TEditorFrame::CMPrint(RTMessage)
{
    TDibWindow* doc = ActiveDocument();
    if (hDdeServer || bPrinting || !doc || !doc->Dib || !doc->Dib->hDib) return;
    HGLOBAL picture = DuplicateBlock(doc->Dib->hDib);
    ATOM name = GlobalAddAtom(doc->lpszFileName ? doc->lpszFileName : "");
    HGLOBAL block = picture ? MakePrintBlock(WORD(doc->wBytesPerPixel * 8), picture, name) : 0;
    if (!block) {
        if (picture) GlobalFree(picture);
        if (name) GlobalDeleteAtom(name);
        ShowMessage(
            HWindow, "メモリーが不足しています。\x01Not enough memory.", "印刷\x01Print", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    hDdeData = block;
    if (!ConnectPrintServer()) {
        DropPrintRequest();
        NoServer(HWindow);
        return;
    }
    aDdeItem = GlobalAddAtom(kPrintItem);
    if (!PostMessage(hDdeServer, WM_DDE_POKE, HWindow, MAKELONG(hDdeData, aDdeItem))) {
        DropPrintRequest();
        NoServer(HWindow);
        return;
    }
    wDdeWait = WM_DDE_POKE;
    bPrinting = 1;
    RefreshMenu();
}

void TEditorFrame::CMPrinterSetup(RTMessage)
{
    if (hDdeServer || bPrinting) return;
    if (!ConnectPrintServer()) {
        DropPrintRequest();
        NoServer(HWindow);
        return;
    }
    aDdeItem = GlobalAddAtom(kSetupCommand);
    if (!PostMessage(hDdeServer, WM_DDE_EXECUTE, HWindow, MAKELONG(0, aDdeItem))) {
        DropPrintRequest();
        NoServer(HWindow);
        return;
    }
    wDdeWait = WM_DDE_EXECUTE;
    bPrinting = 1;
    RefreshMenu();
}

void TEditorFrame::WMDdeAck(RTMessage msg)
{
    const HWND from = HWND(msg.WParam);
    const ATOM lo = ATOM(msg.LP.Lo), hi = ATOM(msg.LP.Hi);
    if (wDdeWait == WM_DDE_INITIATE) {
        // Only the first server that names the conversation is kept.
        bool ours = !hDdeServer && AtomText(lo) == kApplication && AtomText(hi) == kTopic;
        if (lo) GlobalDeleteAtom(lo);
        if (hi) GlobalDeleteAtom(hi);
        if (ours)
            hDdeServer = from;
        else
            PostMessage(from, WM_DDE_TERMINATE, HWindow, 0);
        return;
    }
    if ((wDdeWait != WM_DDE_POKE && wDdeWait != WM_DDE_EXECUTE) || from != hDdeServer) return;
    if (hi && hi != aDdeItem) GlobalDeleteAtom(hi);
    if (aDdeItem) GlobalDeleteAtom(aDdeItem);
    aDdeItem = 0;
    FreePrintBlock(hDdeData);
    hDdeData = 0;
    wDdeWait = 0;
    bPrinting = 0;
    EndPrintConversation();
    SetFocus(HWindow);
    RefreshMenu();
}

void TEditorFrame::WMDdeTerminate(RTMessage msg)
{
    // A server that ends the conversation before it answered takes the
    // request with it; any other terminate is a stray.
    if (bPrinting && hDdeServer && HWND(msg.WParam) == hDdeServer) {
        hDdeServer = 0;
        DropPrintRequest();
        RefreshMenu();
    }
}

void TEditorFrame::WMSetFocus(RTMessage msg)
{
    if (bPrinting && hDdeServer && IsWindow(hDdeServer)) {
        SetFocus(hDdeServer);
        return;
    }
    if (bPrinting) {
        DropPrintRequest();
        RefreshMenu();
    }
    DefWndProc(msg);
}
