// The JPEG compression ratio dialog: the user picks one of the ten quality
// levels. Everything the format procedure needs from the dialog is this one
// function.
#pragma once

#include "platform/kernel/types.h"

namespace ts::jpegenc {

constexpr int kDialogCancelled = -1;
constexpr int kDialogFailed = -2;  // the dialog could not be shown

// The module whose resources hold the dialogs (set when the library starts).
void SetRatioDialogInstance(HINSTANCE instance);

// Shows dialog 1000 (Japanese, with double-byte support) or 1001 (English)
// owned by `owner` with the remembered level checked, and restores the
// cursor afterwards. Returns the chosen level 0-9, kDialogCancelled or
// kDialogFailed.
int ChooseJpegLevel(HWND owner);

} // namespace ts::jpegenc

// The dialog procedure: checks the remembered radio button (256-265) at the
// start; a click on a radio button remembers and checks it; OK ends the
// dialog with the checked button's number, Cancel with 0.
BOOL JPEGRATIOPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
