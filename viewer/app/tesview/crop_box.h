// The crop box drawn, moved and resized with the mouse.
#pragma once

#include "platform/win16.h"

namespace tesview {

struct Viewer;
struct Libraries;
struct DisplayState;
struct CropState;

// A left press at client point (x, y): draws a new box or drags the
// existing one's edge or inside until the button goes up.
void TrackBox(HWND hwnd, Viewer& v, int x, int y);
// Erases the frame and drops the box.
void EraseBox(HWND hwnd, const Libraries& lib, const DisplayState& display, CropState& crop);

} // namespace tesview
