// The module's own instance, whose resources hold the ink dialog.
#pragma once

#include "platform/kernel/types.h"

namespace ts::kvtcmyk {

HINSTANCE& ModuleInstance();

} // namespace ts::kvtcmyk
