// jpegenc's side of the ratio dialog: the dialog library (jpegratio) is
// loaded the first time the dialog or its procedure is wanted and freed with
// jpegenc.
#pragma once

#include "platform/kernel/types.h"

namespace ts::jpegenc {

// The module whose resources hold the dialogs (set when the library starts).
void SetRatioDialogInstance(HINSTANCE instance);
// Shows the dialog (see ratio_dialog.h): the level 0-9, kDialogCancelled,
// or kDialogFailed also when the dialog library cannot be loaded.
int ChooseJpegLevel(HWND owner);
// Frees the dialog library (from jpegenc's WEP).
void ReleaseRatioDialog();

} // namespace ts::jpegenc

// jpegenc's export of the dialog procedure (see ratio_dialog.h); FALSE for
// every message when the dialog library cannot be loaded.
BOOL JPEGRATIOPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
