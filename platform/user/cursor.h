// Cursors and icons: the system's own (arrow, hourglass, I-beam, cross,
// four-arrow move, the sizing arrows) and the programs' from their resources.
#pragma once

#include <string>
#include <vector>

#include "platform/user/window_state.h"

namespace ts::user {

struct CursorShape {
    WORD id = 0;            // the resource or system id (32512 ... for the system's)
    std::string name;       // a resource name, when named
    HINSTANCE module = 0;   // 0 for the system's
    bool icon = false;
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<std::uint8_t> andMask;   // 1 keeps the screen pixel
    std::vector<std::uint32_t> xorColor; // 0x00RRGGBB
};

const CursorShape* CursorOf(HCURSOR cursor);
// The cursor the user sees now (null when hidden or none is set).
const CursorShape* CurrentCursorShape();
HCURSOR CurrentCursor();

} // namespace ts::user
