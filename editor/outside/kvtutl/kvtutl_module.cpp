// KVTUTL as a loadable library, exporting its services by ordinal.
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/kernel/module.h"

static const ts::ModuleExport kExports[] = {
    {nullptr, 8, reinterpret_cast<void*>(&KvtColorTableSize)},
    {nullptr, 46, reinterpret_cast<void*>(&KvtConvertDepth)},
    {nullptr, 47, reinterpret_cast<void*>(&KvtDuplicateBlock)},
};
TS_LIBRARY("KVTUTL", kExports, nullptr, nullptr)
