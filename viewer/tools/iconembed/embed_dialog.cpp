/*
 * Shows the dialog and, from inside a button's command, loops over the JPEG files of the current
 * directory. That loop pumps messages itself, so DialogProc is entered again while Run is still on
 * the stack. The running flag keeps such a nested call from starting a second run or changing the
 * directory, and turns Cancel into a request to stop, which PumpMessages reports and Run obeys.
 */
#include "viewer/tools/iconembed/embed_dialog.h"

#include <string>
#include <vector>

#include "platform/user/dialogs.h"
#include "viewer/tools/iconembed/directory_choice.h"
#include "viewer/tools/iconembed/embed_file.h"
#include "viewer/tools/iconembed/embed_libraries.h"

namespace iconembed {
namespace {

bool IsJpegName(const std::string& name)
{
    // The dot must stand exactly four from the end: "A.JPG" has 5 - 1 = 4 and passes, while
    // "A.JPEG" has 5 and is refused.
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot != 4) return false;
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    return lower(name[dot + 1]) == 'j' && lower(name[dot + 2]) == 'p' && lower(name[dot + 3]) == 'g';
}

// The JPEG files of the current directory, in search order, taken before
// the run starts, so that files the run writes are never met.
std::vector<std::string> JpegFiles()
{
    std::vector<std::string> names;
    DOSFIND f{};
    if (DosFindFirst("*.*", 0, &f) != 0) return names;
    do {
        if (IsJpegName(f.longName)) names.push_back(f.longName);
    } while (DosFindNext(&f) == 0);
    DosFindClose(&f);
    return names;
}

void ShowCurrentDirectory(HWND dialog)
{
    char dir[260] = {};
    DosGetCurDir(0, dir, sizeof dir);
    // DosGetDrive counts from 1, so 3 gives 'C'. The directory comes without drive and leading
    // backslash, so both are put in front.
    std::string shown = std::string(1, static_cast<char>('A' + DosGetDrive() - 1)) + ":\\" + dir;
    SetDlgItemText(dialog, kCurrentText, shown.c_str());
}

void EnableButtons(HWND dialog, bool on)
{
    for (int id : {kChangeButton, kEmbedButton, kDeleteButton}) EnableWindow(GetDlgItem(dialog, id), on);
}

void Run(HWND dialog, FileAction action)
{
    Embedder& e = TaskEmbedder();
    e.running = true;
    e.stop = false;
    e.diskFull = false;
    EnableButtons(dialog, false);
    SetDlgItemText(dialog, IDCANCEL, Sjis("中止").c_str());
    for (const std::string& name : JpegFiles()) {
        if (!PumpMessages()) break;
        // The outcome is not looked at: a file that fails does not end the run, only the stop flag
        // does.
        ProcessFile(action, name);
        if (e.stop) break;
    }
    SetDlgItemText(dialog, IDCANCEL, Sjis("ｷｬﾝｾﾙ").c_str());
    EnableButtons(dialog, true);
    e.running = false;
    e.stop = false;
}

void Centre(HWND dialog)
{
    RECT r;
    GetWindowRect(dialog, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, FALSE);
}

BOOL DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    Embedder& e = TaskEmbedder();
    switch (msg) {
    case WM_INITDIALOG:
        // Stored first, because PumpMessages needs the handle for IsDialogMessage and ShowError
        // uses it as the owner.
        e.dialog = dialog;
        Centre(dialog);
        ShowCurrentDirectory(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case kChangeButton:
            if (!e.running && ChooseDirectory(dialog)) ShowCurrentDirectory(dialog);
            return TRUE;
        case kEmbedButton:
        case kDeleteButton:
            if (!e.running) Run(dialog, wParam == kEmbedButton ? FileAction::Embed : FileAction::Remove);
            return TRUE;
        case IDCANCEL:
            if (e.running) {
                e.stop = true;
            } else {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

bool PumpMessages()
{
    Embedder& e = TaskEmbedder();
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // This loop has taken WM_QUIT out of the queue, so it is posted again for the dialog's
            // own modal loop, which must still see it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            e.stop = true;
            break;
        }
        if (e.dialog && IsDialogMessage(e.dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !e.stop;
}

void RunDialog()
{
    Embedder& e = TaskEmbedder();
    DialogBox(e.instance, MAKEINTRESOURCE(kDialog + e.language), 0, DialogProc);
    e.dialog = 0;
}

} // namespace iconembed
