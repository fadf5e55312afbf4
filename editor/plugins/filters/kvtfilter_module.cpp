// KVTFILTR: the suite's filter pack, registered through Add Function as one
// group of the Filter menu (its string resources say where and which items).
// Item j of the group (the command's last two digits) is the filter.
#include <memory>

#include "editor/plugins/common/number_dialog.h"
#include "editor/plugins/common/plugin_job.h"
#include "editor/plugins/filters/filter_jobs.h"
#include "platform/kernel/module.h"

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

std::int16_t Entry(HWND dialog, UINT message, HGLOBAL block, WORD word, void FAR* pointer)
{
    return ts::plugin::RunPluginMessage(MakeJob, dialog, message, block, word, pointer);
}

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    ts::plugin::SetDialogModule(instance);
    return 1;
}

int WEP(int) { return 1; }

const ts::ModuleExport kExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&Entry)},
    {"WEP", 3, reinterpret_cast<void*>(&WEP)},
};

} // namespace

TS_LIBRARY("KVTFILTR", kExports, LibMain, WEP)
