// KVTFLTIO as a loadable library, exporting import and export by ordinal.
#include "editor/outside/kvtfltio/kvtfltio.h"
#include "platform/kernel/module.h"

namespace ts::kvtfltio {
HINSTANCE& ModuleInstance();
}

namespace {

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    ts::kvtfltio::ModuleInstance() = instance;
    return 1;
}

} // namespace

static const ts::ModuleExport kExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&KvtImport)},
    {nullptr, 3, reinterpret_cast<void*>(&KvtExport)},
};
TS_LIBRARY("KVTFLTIO", kExports, &LibMain, nullptr)
