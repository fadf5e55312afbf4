// PATFIL.DLL: Fill with the background colour or the pattern picture, through the function
// libraries' calling protocol (entry at ordinal 2).
#include <memory>

#include "editor/plugins/common/plugin_library.h"
#include "editor/plugins/functions/pattern_fill_job.h"

namespace {

std::unique_ptr<ts::plugin::PluginJob> MakeJob(WORD) { return std::make_unique<ts::plugin::PatternFillJob>(); }

} // namespace

TS_LIBRARY("PATFIL", ts::plugin::kLibraryExports<MakeJob>, nullptr, ts::plugin::LibraryExit)
