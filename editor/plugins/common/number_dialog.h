// The one setting most function libraries ask for: a whole number in a
// range, typed into field 256 of the library's dialog 1000 (Japanese, with
// double-byte support) or 1001 (English), or of another pair. The last value given is offered
// again while the library stays loaded.
#pragma once

#include "platform/kernel/types.h"

namespace ts::plugin {

struct NumberSetting {
    int value; // offered first, then the last one given
    int low, high; // the range OK accepts
    WORD dialog = 1000; // the Japanese dialog; the English one is the next id
};

// The module whose resources hold the dialogs (set by the library's start).
void SetDialogModule(HINSTANCE module);
// Shows the dialog owned by `owner`; true with the value when OK closed it
// on a number in the range (anything else beeps and keeps the dialog open),
// false when it was cancelled or could not be shown.
bool AskNumber(HWND owner, NumberSetting& setting);

} // namespace ts::plugin
