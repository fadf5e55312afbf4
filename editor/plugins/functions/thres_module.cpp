// THRES.DLL: Threshold to black and white, at a level the user types, through the function
// libraries' calling protocol (entry at ordinal 2).
#include <memory>

#include "editor/plugins/common/number_dialog.h"
#include "editor/plugins/common/plugin_job.h"
#include "editor/plugins/functions/tone_jobs.h"
#include "platform/kernel/module.h"

namespace {

std::unique_ptr<ts::plugin::PluginJob> MakeJob(WORD value)
{
    (void)value;
    return std::make_unique<ts::plugin::ThresholdJob>();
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

TS_LIBRARY("THRES", kExports, LibMain, WEP)
