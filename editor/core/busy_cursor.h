// The window-system calls behind the busy cursor and the progress display.
// The library start installs them from the window system; without them the
// image core runs with no cursor change and no owner window, which is what
// the tests of the pixel and file code see.
#pragma once

#include "platform/kernel/types.h"

class TWaitDlg;

namespace ts::dib {

// The three progress dialogs.
enum class WaitKind {
    Counted,      // percentage and operation text ("DIBPROCESS2")
    Cancellable,  // the same with a cancel button ("DIBPROCESS")
    TextOnly,     // the operation text alone ("DIBPROCESS3")
};

struct ProgressHooks {
    HCURSOR (*loadBusyCursor)() = nullptr;    // the system hourglass
    HCURSOR (*setCursor)(HCURSOR) = nullptr;  // returns the previous cursor
    BOOL (*isWindow)(HWND) = nullptr;
    // Stands in for the cancellable dialog where there is none (tests of
    // the pixel code): true when the user has cancelled. Unset means never.
    BOOL (*dialogClosed)() = nullptr;

    // The dialogs, installed by the tsdib library. openDialog makes the
    // modeless dialog of that kind owned by TDib::Parent and returns its
    // window, or 0 when it could not be made; *counter is the counting
    // object (null for the text-only one).
    HWND (*openDialog)(WaitKind kind, char* text, DWORD total, TWaitDlg** counter) = nullptr;
    // True while `dialog` is still one of our progress dialogs (cancelling
    // one destroys its window and its object).
    BOOL (*dialogAlive)(HWND dialog) = nullptr;
    void (*advanceDialog)(HWND dialog, DWORD n) = nullptr;  // SetCount(n); nothing for text only
    void (*closeDialog)(HWND dialog) = nullptr;
    // Dispatches every waiting message, the dialog's keys through it.
    void (*pumpMessages)(HWND dialog) = nullptr;
    BOOL (*enableWindow)(HWND, BOOL) = nullptr;
    HWND (*setCapture)(HWND) = nullptr;
    void (*releaseCapture)() = nullptr;
};

void SetProgressHooks(const ProgressHooks& hooks);
const ProgressHooks& GetProgressHooks();

} // namespace ts::dib
