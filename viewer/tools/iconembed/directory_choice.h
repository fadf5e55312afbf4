// Choosing the directory to work on through the file-operation library.
#pragma once

#include "platform/win16.h"

namespace iconembed {

// Asks for a directory and changes to it. False when the user cancelled,
// the library is missing, or the change failed (the messages are shown).
bool ChooseDirectory(HWND owner);

} // namespace iconembed
