// The print server's printer setup dialog "PRINTSETUP": combo box 101 the
// paper, radios 201/202 portrait or landscape, 203/204 fitted to the page or
// at the picture's own size, edit 105 the copies (1-99). OK stores the
// settings in PRINT.INI; Cancel leaves them.
#pragma once

#include "outside/print/print_settings.h"
#include "platform/kernel/types.h"

namespace printsrv {

constexpr int kPaperCombo = 101;
constexpr int kCopiesEdit = 105;
constexpr int kPortrait = 201, kLandscape = 202, kFitPage = 203, kActualSize = 204;

// True when the user chose OK (the settings changed and were stored).
bool RunSetupDialog(HINSTANCE instance, HWND owner, PrintSettings& settings);
// The same dialog before a print, captioned "印刷" with OK labelled "印刷":
// true when the user chose to print (the settings are stored too).
bool RunPrintDialog(HINSTANCE instance, HWND owner, PrintSettings& settings);

} // namespace printsrv
