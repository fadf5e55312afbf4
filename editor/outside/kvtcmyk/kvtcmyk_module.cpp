// KVTCMYK as a loadable library, exporting its conversions and its ink
// settings dialog by ordinal.
#include "editor/outside/kvtcmyk/ink_dialog.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "platform/kernel/module.h"

namespace {

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    ts::kvtcmyk::ModuleInstance() = instance;
    ts::kvtcmyk::LoadSettings();
    return 1;
}

} // namespace

static const ts::ModuleExport kExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&KvtCmykToRgb)},
    {nullptr, 3, reinterpret_cast<void*>(&KvtRgbToCmyk)},
    {nullptr, 4, reinterpret_cast<void*>(&KvtInkDialog)},
};
TS_LIBRARY("KVTCMYK", kExports, &LibMain, nullptr)
