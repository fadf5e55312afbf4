// The start of the tsdib library, done once when it is loaded: the four
// pattern brushes of the selection frame (bitmaps 100 to 103), the cursors
// 100 to 103 in TDib::hCur, the display facts the document window keeps,
// and the window system's cursor and window calls for the progress display.
#pragma once

#include "editor/core/TDib.h"

namespace ts::dib {

struct DisplayFacts {
    int devDepth = 24;       // bits per pixel x planes, at most 24
    BOOL palette = FALSE;    // the display has a palette manager
    int pixelsPerInch = 96;  // horizontal, for the resolution of new files
};

struct LibraryShared {
    HBRUSH brushes[4] = {0, 0, 0, 0};
    DisplayFacts display;
};

// 1 when the library may stay loaded. A missing bitmap or cursor leaves its
// brush or cursor 0.
int StartTsdib(HINSTANCE instance, LibraryShared& shared);
// Deletes the brushes and forgets the window-system calls.
void StopTsdib(LibraryShared& shared);

} // namespace ts::dib
