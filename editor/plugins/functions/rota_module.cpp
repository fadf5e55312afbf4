// ROTA.DLL: Rotation by quarter and half turns, a typed angle or the rotation tool's line, through the function
// libraries' calling protocol (entry at ordinal 2).
#include <memory>

#include "editor/plugins/common/plugin_library.h"
#include "editor/plugins/functions/geometry_jobs.h"

namespace {

std::unique_ptr<ts::plugin::PluginJob> MakeJob(WORD value) { return std::make_unique<ts::plugin::RotateJob>(value); }

} // namespace

TS_LIBRARY("ROTA", ts::plugin::kLibraryExports<MakeJob>, ts::plugin::LibraryMain, ts::plugin::LibraryExit)
