// Painting pictures the dialogs compute (the colour field, the text
// preview) into a control.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"

namespace ts::kvtart {

// Draws width x height pixels of blue, green, red (top row first, 3 x width
// bytes a row) stretched over `to`.
void PaintPixels(HDC dc, const RECT& to, int width, int height, const std::vector<BYTE>& bgr);

HINSTANCE& ModuleInstance();

// The controls of the dialogs, registered when the library loads.
bool RegisterColourView(HINSTANCE instance);
bool RegisterTextView(HINSTANCE instance);
void UnregisterViews(HINSTANCE instance);

} // namespace ts::kvtart
