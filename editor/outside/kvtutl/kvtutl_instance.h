// The module's own instance, whose resources hold KVTUTL's dialogs, and the
// preview control the brush dialog shows its tip in.
#pragma once

#include "platform/kernel/types.h"

namespace ts::kvtutl {

HINSTANCE& ModuleInstance();
// Registers (and drops) the window class "KVTTIPVIEW".
bool RegisterTipView(HINSTANCE instance);
void UnregisterTipView(HINSTANCE instance);

} // namespace ts::kvtutl
