// The JPEG compression ratio dialog: the user picks one of the ten quality
// levels. It lives in a library of its own, jpegratio, which jpegenc loads
// the first time the dialog is wanted (ratio_dialog_binding.h), so that the
// window system stays out of hosts that only encode.
#pragma once

#include "platform/kernel/types.h"

namespace ts::jpegenc {

constexpr int kDialogCancelled = -1;
constexpr int kDialogFailed = -2;  // the dialog could not be shown

// Shows dialog 1000 (Japanese, with double-byte support) or 1001 (English)
// of `resources` owned by `owner` with the remembered level checked, and
// restores the cursor afterwards. Returns the chosen level 0-9,
// kDialogCancelled or kDialogFailed.
int ChooseJpegLevel(HINSTANCE resources, HWND owner);

// The dialog procedure: checks the remembered radio button (256-265) at the
// start; a click on a radio button remembers and checks it; OK ends the
// dialog with the checked button's number, Cancel with 0. The level is
// remembered while the library stays loaded.
BOOL RatioDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace ts::jpegenc

// jpegratio's entries, by name: JPEGRATIOPROC and CHOOSEJPEGLEVEL.
using RATIODIALOGPROC = BOOL (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
using CHOOSEJPEGLEVELPROC = int (*)(HINSTANCE resources, HWND owner);
