// Building the shown picture: decoding the file, or scaling a stored
// picture, into a new display image and bitmap, each strip drawn at once.
#pragma once

#include "platform/win16.h"

namespace tesview {

struct Viewer;

// The paint with the rebuild flag: fills the painted area white with
// "Drawing...", then decodes, rescales or redraws the kept picture. A failed
// or stopped decode destroys the window.
void BuildPicture(HWND hwnd, HDC dc, const RECT& painted, Viewer& v);

// The decoder contract's callback: stores the strip, draws it, and stops
// (DEC_CANCELLED) on Esc or a click in the window.
std::int16_t DECODEPUT(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                       std::int16_t lineBytes, BYTE FAR* bits);

} // namespace tesview
