// Checks on the picture blocks the window is handed by the program, the
// function libraries and the plug-ins: a block is adopted only when it is a
// picture of the size and depth the step needs, and never when the window
// holds it already.
#pragma once

#include "editor/window/TDibWindow.h"

namespace ts::window {

// Both hold pictures of the same width, height and depth.
bool SameShape(const TDib* a, const TDib* b);

// h is the block of one of the window's own images.
bool OwnsBlock(const TDibWindow& w, HGLOBAL h);

// `into` adopts h when it is a picture of width x height at `bits` bits per
// pixel; otherwise h is freed and `into` is left as it was.
bool AdoptShaped(TDib& into, HGLOBAL h, LONG width, LONG height, WORD bits);

} // namespace ts::window
