// Binding the decoder, the image store and the display library from the
// program directory, and letting them go.
#pragma once

#include <string>

#include "platform/win16.h"

namespace tesview {

struct Viewer;

// The set-up of window creation: the decoder for the file's extension (and
// the picture's size from it), "img.dll" and "pic.dll". False after showing
// what failed (nothing is shown for a missing store or display library).
bool BindLibraries(HWND hwnd, Viewer& v);
// Frees the pictures, the palette and every library; safe to call twice.
void ReleaseLibraries(Viewer& v);
// A library from the program directory ("enc.dll"); below 32 on failure.
HINSTANCE LoadProgramLibrary(const std::string& programDir, const char* name);
// An entry by name; shows "%s not found." when it is missing.
FARPROC BindEntry(HINSTANCE library, const char* name);

} // namespace tesview
