// The running brush stroke as the engine keeps it beside BrushParam: the
// tip's fields and its region as a byte mask (made once at the stroke's
// start, so no stamp asks the region), the locked blocks, the box of the
// pixels changed so far, and the brush of the last zoomed square drawn.
// One stroke runs at a time in the program, as the drawing objects in the
// window's statics do.
#pragma once

#include <vector>

#include "editor/window/stamp_core.h"
#include "platform/kernel/types.h"

namespace ts::paint {

struct StrokeState {
    TipView tip;
    std::vector<BYTE> inside;
    Canvas canvas;
    HGLOBAL coverageBlock = 0; // locked for the stroke
    RECT changed{}; // box of the changed pixels (empty = none)
    // The box of the pixels the running stamp changed: on palette screens
    // they are shown together when it ends (ShowStamp).
    RECT stamp{};
    HBRUSH squareBrush = 0; // solid brush of squareColour, zoomed squares
    COLORREF squareColour = 0;
};

StrokeState& CurrentStroke();

} // namespace ts::paint
