// KVTCMYK as a loadable library, exporting its conversions by ordinal.
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "platform/kernel/module.h"

static const ts::ModuleExport kExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&KvtCmykToRgb)},
    {nullptr, 3, reinterpret_cast<void*>(&KvtRgbToCmyk)},
};
TS_LIBRARY("KVTCMYK", kExports, nullptr, nullptr)
