// BLEND.DLL: The gradient tool's blend from the foreground to the background colour, through the function
// libraries' calling protocol (entry at ordinal 2).
#include <memory>

#include "editor/plugins/common/plugin_job.h"
#include "editor/plugins/functions/blend_job.h"
#include "platform/kernel/module.h"

namespace {

std::unique_ptr<ts::plugin::PluginJob> MakeJob(WORD) { return std::make_unique<ts::plugin::BlendJob>(); }

std::int16_t Entry(HWND dialog, UINT message, HGLOBAL block, WORD word, void FAR* pointer)
{
    return ts::plugin::RunPluginMessage(MakeJob, dialog, message, block, word, pointer);
}

int WEP(int) { return 1; }

const ts::ModuleExport kExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&Entry)},
    {"WEP", 3, reinterpret_cast<void*>(&WEP)},
};

} // namespace

TS_LIBRARY("BLEND", kExports, nullptr, WEP)
