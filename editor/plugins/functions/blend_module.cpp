// BLEND.DLL: The gradient tool's blend from the foreground to the background colour, through the function
// libraries' calling protocol (entry at ordinal 2).
#include <memory>

#include "editor/plugins/common/plugin_library.h"
#include "editor/plugins/functions/blend_job.h"

namespace {

std::unique_ptr<ts::plugin::PluginJob> MakeJob(WORD) { return std::make_unique<ts::plugin::BlendJob>(); }

} // namespace

TS_LIBRARY("BLEND", ts::plugin::kLibraryExports<MakeJob>, nullptr, ts::plugin::LibraryExit)
