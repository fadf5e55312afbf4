/*
 * Runs a function library on a document and brings back what it produced. CallLibrary packs the
 * document's state into a global block, loads the library and hands its entry to RunProtocol,
 * which alternates message handling with work steps until the library finishes or the user
 * cancels. The block is then read back for the changed selection and mask, and freed. RunProtocol
 * and the dialog procedure share one per-thread flag that keeps the loop going.
 */
#include "editor/app/plugin_call.h"

#include <cstring>

#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "platform/kernel/module.h"
#include "platform/user/dialogs.h"

namespace tsedit {

namespace {

using ts::plugin::Block;

constexpr int kPercentText = 100;
constexpr WPARAM kCompleted = 1, kCancel = 2, kShowPercent = 300;

// The progress dialog of the call running on this task.
struct Progress {
    bool running = false;
};
// The dialog procedure receives no context of its own, so the flag by which it ends RunProtocol's
// loop lives here, one for each thread.
thread_local Progress g_progress;

BOOL InProcessProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    switch (wParam) {
    case kShowPercent: SetDlgItemInt(dialog, kPercentText, UINT(lParam), FALSE); return TRUE;
    case kCompleted:
        SetDlgItemInt(dialog, kPercentText, UINT(lParam), FALSE);
        g_progress.running = false;
        return TRUE;
    // The Cancel button and RunProtocol's own failure message both arrive here. The loop ends, and
    // the end call learns from the last step's result whether the work was complete.
    case kCancel: g_progress.running = false; return TRUE;
    default: return FALSE;
    }
}

bool Intersect(const RECT& a, const RECT& b, RECT& out) { return IntersectRect(&out, &a, &b) != 0; }

// The document's mask, all selected, when nothing is: the flip and the
// rotations always work through one.
bool WholeMask(TDibWindow& doc)
{
    TDib& mask = *doc.MaskDib;
    const LONG w = doc.Dib->Header.biWidth, h = doc.Dib->Header.biHeight;
    // An existing mask is reused only if it is 8 bits deep and exactly the picture's size;
    // otherwise it is replaced before the rows are filled.
    if (!mask.hDib || mask.Header.biWidth != w || mask.Header.biHeight != h || mask.Header.biBitCount != 8) {
        mask.Clear();
        if (!mask.Allocate(8, DWORD(w), DWORD(h))) return false;
    }
    for (LONG y = 0; y < h; ++y) {
        BYTE* row = mask.GetLinePointer(DWORD(y));
        if (row) std::memset(row, 255, std::size_t(w));
        GlobalUnlock(mask.hDib);
    }
    return true;
}

HGLOBAL MakeBlock(TEditorFrame& frame, TDibWindow& doc, const PluginCall& call)
{
    Block b;
    b.frame = frame.HWindow;
    b.document = doc.HWindow;
    b.value = call.value;
    b.image = doc.Dib->hDib;
    RECT box;
    // The selection is clipped to the picture. If nothing of it is left, the rectangle becomes the
    // whole picture.
    const bool selected = Intersect(doc.rcMask, doc.rcImage, box);
    if (!selected) box = doc.rcImage;
    if (call.form == BlockForm::FlipRotate) {
        // WholeMask may allocate a new mask, so the handle is read only after it has run.
        if (!selected && !WholeMask(doc)) return 0;
        b.mask = doc.MaskDib->hDib;
    } else {
        b.mask = selected ? doc.MaskDib->hDib : 0;
    }
    b.rect = {box.left, box.top, box.right, box.bottom};
    b.bytesPerPixel = doc.wBytesPerPixel;
    for (int i = 0; i < call.quadPoints && i < 3; ++i)
        b.quad[i] = {TDibWindow::Para.ptQuad[i].x, TDibWindow::Para.ptQuad[i].y};
    b.fore = doc.dwForeColor;
    b.back = doc.dwBackColor;
    std::memcpy(b.ini, frame.szIniFile, sizeof b.ini - 1);
    b.pattern = call.pattern;
    const HGLOBAL block = GlobalAlloc(GHND, ts::plugin::kBlockBytes);
    // GHND gives movable, zeroed memory. If the block cannot be filled it is freed here, and the 0
    // tells CallLibrary to stop before loading anything.
    if (block && !ts::plugin::WriteBlock(block, b)) {
        GlobalFree(block);
        return 0;
    }
    return block;
}

// The protocol: start, steps while the dialog runs, end. The result word.
WORD RunProtocol(TEditorFrame& frame, ts::plugin::PluginEntryProc entry, HGLOBAL block)
{
    // The frame takes no input while messages are dispatched below, so the user cannot start
    // another command on the document in the middle of a step.
    EnableWindow(frame.HWindow, FALSE);
    const HWND dialog =
        CreateDialog(frame.GetInstance(), ResourceName("INPROCESS").c_str(), frame.HWindow, InProcessProc);
    WORD scratch = 0;
    std::int16_t r = entry(dialog, ts::plugin::kStart, block, dialog, &scratch);
    if (r == ts::plugin::kShowProgress) {
        if (dialog) ShowWindow(dialog, SW_SHOW);
        r = 0;
    }
    // Without a dialog there is nobody to clear the flag, so the loop is skipped and only the end
    // call follows.
    g_progress.running = dialog != 0;
    WORD step = 0;
    while (g_progress.running) {
        MSG msg;
        // Waiting messages go first and a step runs only when the queue is empty. An idle pass
        // posts the last percentage and runs the next step; the following passes show that
        // percentage and handle any Cancel before another step starts.
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit message was taken out of the queue here, so it is posted again for the
                // program's main loop.
                PostQuitMessage(int(msg.wParam));
                g_progress.running = false;
            } else if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        if (r == ts::plugin::kFailed) {
            PostMessage(dialog, WM_COMMAND, kCancel, 0);
        } else if (r == ts::plugin::kDone) {
            // Completion also goes through the dialog: the step that returns kDone is followed by
            // one more idle pass, whose message shows the final figure and clears the flag.
            PostMessage(dialog, WM_COMMAND, kCompleted, ts::plugin::kDone);
        } else {
            PostMessage(dialog, WM_COMMAND, kShowPercent, LPARAM(r));
            r = entry(dialog, ts::plugin::kStep, block, step++, nullptr);
        }
    }
    if (dialog) DestroyWindow(dialog);
    WORD result = 0;
    // The end call is made on every route, with 1 only if the last result was kDone, and it
    // supplies the image handle.
    entry(dialog, ts::plugin::kEnd, block, r == ts::plugin::kDone ? 1 : 0, &result);
    EnableWindow(frame.HWindow, TRUE);
    SetFocus(frame.HWindow);
    return result;
}

} // namespace

// For example "C:\EDIT" and "INVERT.DLL" give "C:\EDIT\INVERT.DLL"; a directory already ending in
// a backslash gets no second one.
std::string FunctionLibraryPath(LPCSTR installDir, const std::string& name)
{
    if (installDir == nullptr || *installDir == '\0') return name;
    std::string dir = installDir;
    if (dir.back() != '\\') dir += '\\';
    return dir + name;
}

PluginResult CallLibrary(TEditorFrame& frame, TDibWindow& doc, const PluginCall& call)
{
    PluginResult out;
    const HGLOBAL block = MakeBlock(frame, doc, call);
    if (!block) return out;
    const HINSTANCE lib = LoadLibrary(call.library.c_str());
    if (lib < 32) {
        ShowMessage(frame.HWindow, "DLLの読込に失敗しました。\x01The library could not be loaded.",
            "エラ－\x01"
            "Error",
            MB_OK | MB_ICONHAND);
        GlobalFree(block);
        return out;
    }
    const auto entry = ts::ProcAs<ts::plugin::PluginEntryProc>(GetProcAddress(lib, MAKEINTRESOURCE(2)));
    WORD result = 0;
    if (!entry)
        ShowMessage(frame.HWindow, "機能が実行できません。\x01The library has no function to run.",
            "エラ－\x01"
            "Error",
            MB_OK);
    else
        result = RunProtocol(frame, entry, block);
    FreeLibrary(lib);
    Block back;
    if (ts::plugin::ReadBlock(block, back)) {
        // A plain call takes the rectangle back even without a new image, a flip or rotation only
        // with one. An empty selection stays empty, although the block carried the whole picture's
        // rectangle.
        const bool takeBack = call.form == BlockForm::Plain || result != 0;
        if (takeBack && !IsRectEmpty(&doc.rcMask))
            doc.rcMask = {back.rect.left, back.rect.top, back.rect.right, back.rect.bottom};
        // A mask is passed on only if the library put a different handle in the block; the
        // document's own mask must not reach the caller as one it has to own.
        if (call.form == BlockForm::FlipRotate && result != 0 && back.mask != doc.MaskDib->hDib) out.mask = back.mask;
    }
    GlobalFree(block);
    out.image = result;
    return out;
}

} // namespace tsedit
