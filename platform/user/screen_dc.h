// Device contexts of windows on the screen.
#pragma once

#include "platform/gdi/surface_dc.h"
#include "platform/user/window_state.h"

namespace ts::user {

// A region of the graphics engine holding the same pixels; the caller
// deletes it.
HRGN MakeRegion(const RectSet& set);
// A DC on the screen with its origin at (ox, oy), drawing only inside `clip`
// (screen coordinates).
HDC ScreenDC(int ox, int oy, const RectSet& clip);
void ReleaseScreenDC(HDC hdc);

constexpr COLORREF kDesktopColor = RGB(0, 128, 128);

} // namespace ts::user
