// webpenc's side of the quality dialog: the dialog library (webpquality) is
// loaded the first time the dialog or its procedure is wanted and freed with
// webpenc.
#pragma once

#include "platform/kernel/types.h"

namespace ts::webpenc {

// The module whose resources hold the dialogs (set when the library starts).
void SetQualityDialogInstance(HINSTANCE instance);
// Shows the dialog (see quality_dialog.h): the quality, kDialogCancelled, or
// kDialogFailed also when the dialog library cannot be loaded.
int ChooseWebpQuality(HWND owner);
// Frees the dialog library (from webpenc's WEP).
void ReleaseQualityDialog();

} // namespace ts::webpenc

// webpenc's export of the dialog procedure (see quality_dialog.h); FALSE for
// every message when the dialog library cannot be loaded.
BOOL WEBPQUALITYPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
