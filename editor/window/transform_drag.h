// The transform handles' drag rule, table by table: the quadrilateral's
// corners (top-left, top-right, bottom-right, bottom-left) after handle
// `handle` (0..3 the corners, 4..7 the edges' midpoints: top, right,
// bottom, left) of transform tool `tool` (30..34) is dragged to p; false,
// the corners unchanged, when the tool refuses that position. d is the pair
// distance: for skew the box's height (corners 0 and 2) or width (1 and 3),
// for the perspectives top + bottom or left + right of the box.
#pragma once

#include "platform/kernel/types.h"

namespace ts::window {

bool TransformDrag(int tool, int handle, POINT p, int d, const RECT& image, POINT* quad);

} // namespace ts::window
