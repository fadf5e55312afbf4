// The caret: one per session, owned by a window; drawn by inverting its
// rectangle (or XORing its bitmap) on the screen, so drawing it twice
// removes it.
#pragma once

#include "platform/user/window_state.h"

namespace ts::user {

void CaretWindowGone(HWND hwnd);
// The harness reads it.
struct CaretInfo {
    HWND hwnd = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    HBITMAP bitmap = 0;
};
CaretInfo CurrentCaret();

} // namespace ts::user
