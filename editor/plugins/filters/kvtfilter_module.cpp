// KVTFILTR: the suite's filter pack, registered through Add Function as one
// group of the Filter menu (its string resources say where and which items).
// Item j of the group (the command's last two digits) is the filter.
#include <memory>

#include "editor/plugins/common/plugin_library.h"
#include "editor/plugins/filters/filter_jobs.h"

namespace {

using ts::plugin::FilterKind;

std::unique_ptr<ts::plugin::PluginJob> MakeJob(WORD value)
{
    switch (static_cast<FilterKind>(value % 100)) {
    case FilterKind::Blur: return std::make_unique<ts::plugin::BlurJob>();
    case FilterKind::Unsharp: return std::make_unique<ts::plugin::UnsharpJob>();
    case FilterKind::Median: return std::make_unique<ts::plugin::MedianJob>();
    case FilterKind::Edges: return std::make_unique<ts::plugin::EdgesJob>();
    case FilterKind::Mosaic: return std::make_unique<ts::plugin::MosaicJob>();
    default: return nullptr;
    }
}

} // namespace

TS_LIBRARY("KVTFILTR", ts::plugin::kLibraryExports<MakeJob>, ts::plugin::LibraryMain, ts::plugin::LibraryExit)
