// The window-system calls behind the busy cursor and the progress display.
// The library start installs them from the window system; without them the
// image core runs with no cursor change and no owner window, which is what
// the tests of the pixel and file code see.
#pragma once

#include "platform/kernel/types.h"

namespace ts::dib {

struct ProgressHooks {
    HCURSOR (*loadBusyCursor)() = nullptr;    // the system hourglass
    HCURSOR (*setCursor)(HCURSOR) = nullptr;  // returns the previous cursor
    BOOL (*isWindow)(HWND) = nullptr;
    // True when the cancellable progress dialog has gone (the user pressed
    // its cancel button). Until the dialogs are in place the window system
    // (or a test) answers it; unset means never cancelled.
    BOOL (*dialogClosed)() = nullptr;
};

void SetProgressHooks(const ProgressHooks& hooks);
const ProgressHooks& GetProgressHooks();

} // namespace ts::dib
