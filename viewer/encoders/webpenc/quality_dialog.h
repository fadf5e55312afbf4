// The WebP quality dialog: the user types a quality of 0-100 (higher keeps
// more detail in a larger file). Everything the format procedure needs
// from the dialog is this one function.
#pragma once

#include "platform/kernel/types.h"

namespace ts::webpenc {

constexpr int kDialogCancelled = -1;
constexpr int kDialogFailed = -2; // the dialog could not be shown

// The module whose resources hold the dialogs (set when the library starts).
void SetQualityDialogInstance(HINSTANCE instance);

// Shows dialog 1000 (Japanese, with double-byte support) or 1001 (English)
// owned by `owner` with the remembered quality, and restores the cursor
// afterwards. Returns the quality, kDialogCancelled or kDialogFailed.
int ChooseWebpQuality(HWND owner);

} // namespace ts::webpenc

// The dialog procedure: fills the quality field (256) with the remembered
// quality; OK takes a whole number of 0-100 from it (anything else keeps the
// dialog open, with the field selected after a beep), remembers it and ends
// the dialog with the quality + 1; Cancel ends it with 0.
BOOL WEBPQUALITYPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
