// INVERT.DLL: Colour inversion, through the function
// libraries' calling protocol (entry at ordinal 2).
#include <memory>

#include "editor/plugins/common/plugin_library.h"
#include "editor/plugins/functions/tone_jobs.h"

namespace {

std::unique_ptr<ts::plugin::PluginJob> MakeJob(WORD value)
{
    (void)value;
    return std::make_unique<ts::plugin::InvertJob>();
}

} // namespace

TS_LIBRARY("INVERT", ts::plugin::kLibraryExports<MakeJob>, ts::plugin::LibraryMain, ts::plugin::LibraryExit)
