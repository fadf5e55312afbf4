// What a function or filter library exports around its jobs: the calling
// protocol's entry at ordinal 2 for the jobs its factory makes, WEP at 3,
// and for a library with settings dialogs a LibMain that gives the dialogs
// the library's own resources. In the library's one source file:
//   TS_LIBRARY("INVERT", ts::plugin::kLibraryExports<MakeJob>, ts::plugin::LibraryMain, ts::plugin::LibraryExit)
#pragma once

#include "editor/plugins/common/plugin_job.h"
#include "platform/kernel/module.h"

namespace ts::plugin {

// The calling protocol's entry of a library whose jobs `Make` creates.
template <JobFactory Make>
std::int16_t LibraryEntry(HWND dialog, UINT message, HGLOBAL block, WORD word, void FAR* pointer)
{
    return RunPluginMessage(Make, dialog, message, block, word, pointer);
}

// LibMain of a library whose jobs open settings dialogs from its resources.
int LibraryMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
// WEP: nothing to undo.
int LibraryExit(int);

template <JobFactory Make>
inline const ModuleExport kLibraryExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&LibraryEntry<Make>)},
    {"WEP", 3, reinterpret_cast<void*>(&LibraryExit)},
};

} // namespace ts::plugin
