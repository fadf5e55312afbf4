// The WebP quality dialog: the user types a quality of 0-100 (higher keeps
// more detail in a larger file). It lives in a library of its own,
// webpquality, which webpenc loads the first time the dialog is wanted
// (quality_dialog_binding.h), so that the window system stays out of hosts
// that only encode.
#pragma once

#include "platform/kernel/types.h"

namespace ts::webpenc {

constexpr int kDialogCancelled = -1;
constexpr int kDialogFailed = -2; // the dialog could not be shown

// Shows dialog 1000 (Japanese, with double-byte support) or 1001 (English)
// of `resources` owned by `owner` with the remembered quality, and restores
// the cursor afterwards. Returns the quality, kDialogCancelled or
// kDialogFailed.
int ChooseWebpQuality(HINSTANCE resources, HWND owner);

// The dialog procedure: fills the quality field (256) with the remembered
// quality; OK takes a whole number of 0-100 from it (anything else keeps the
// dialog open, with the field selected after a beep), remembers it and ends
// the dialog with the quality + 1; Cancel ends it with 0. The quality is
// remembered while the library stays loaded.
BOOL QualityDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace ts::webpenc

// webpquality's entries, by name: WEBPQUALITYPROC and CHOOSEWEBPQUALITY.
using QUALITYDIALOGPROC = BOOL (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
using CHOOSEWEBPQUALITYPROC = int (*)(HINSTANCE resources, HWND owner);
