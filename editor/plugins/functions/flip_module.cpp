// FLIP.DLL: Mirror left to right (420) or top to bottom (421), through the function
// libraries' calling protocol (entry at ordinal 2).
#include <memory>

#include "editor/plugins/common/plugin_library.h"
#include "editor/plugins/functions/geometry_jobs.h"

namespace {

std::unique_ptr<ts::plugin::PluginJob> MakeJob(WORD value)
{
    if (value != ts::plugin::kFlipHorizontal && value != ts::plugin::kFlipVertical) return nullptr;
    return std::make_unique<ts::plugin::FlipJob>(value == ts::plugin::kFlipHorizontal);
}

} // namespace

TS_LIBRARY("FLIP", ts::plugin::kLibraryExports<MakeJob>, ts::plugin::LibraryMain, ts::plugin::LibraryExit)
