// The tsdib library: the image core, its progress dialogs and (later) the
// document window, one shared library "Tsdib.dll" that the editor links and
// that LoadLibrary finds under that name as the same module.
//
// Its start routine makes the module object "DIBD" from the library
// instance (a failing module object fails the load), then the pattern
// brushes, cursors and display facts, and installs the progress dialogs.
// A program that links the library loads it by name once at its start,
// after it has made its application object, and frees it at its end.
#pragma once

#include "editor/core/library_start.h"
#include "platform/owl/module.h"

namespace ts::dib {
// The library's module object, null while the library is not started.
TModule* TsdibModule();
// The brushes and display facts made at the start.
const LibraryShared& TsdibShared();
} // namespace ts::dib
