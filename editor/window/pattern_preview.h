// The preview of a picture in the pattern dialogs: the picture drawn 1:1
// from its top-left corner into a control, cut to it, on white. A picture of
// more colours than the screen shows (and every CMYK picture) is first made
// a copy of the screen's depth through KVTUTL's dithering depth conversion;
// an indexed one the screen can show brings its own palette.
#pragma once

#include "editor/core/TDib.h"

namespace ts::dib {

// What the preview does with a picture of `bits` on a screen of `screenBits`
// (bits per pixel times planes).
enum class PreviewStep { Draw, UsePalette, Convert };
PreviewStep PreviewStepFor(int bits, int screenBits);

// Reads a file for the preview: the picture normalised to a working format
// (so no compressed or packed rows reach the screen); false, and `image`
// empty, when it cannot be read.
bool ReadPreview(const char* path, TDib& image);

// Draws `image` into the client area of `control` (the window's own DC).
// A conversion replaces the image's block, so the next paint is plain.
void DrawPreview(HWND control, TDib& image);

} // namespace ts::dib
