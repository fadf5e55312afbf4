// The drop block handed to WM_DROPFILES.
#pragma once

#include <string>
#include <vector>

#include "platform/user/window_state.h"

namespace ts::user {

HDROP MakeDrop(const std::vector<std::string>& names, POINT pt, bool inClient);

} // namespace ts::user
