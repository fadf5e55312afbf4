// KVTART as a loadable library, exporting the text tool's dialog, the
// release of its block and the colour dialog by ordinal.
#include "editor/outside/kvtart/colour_view.h"
#include "editor/outside/kvtart/kvtart.h"
#include "platform/kernel/module.h"

namespace {

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    ts::kvtart::ModuleInstance() = instance;
    return ts::kvtart::RegisterColourView(instance) && ts::kvtart::RegisterTextView(instance) ? 1 : 0;
}

int Wep(int)
{
    ts::kvtart::UnregisterViews(ts::kvtart::ModuleInstance());
    return 1;
}

} // namespace

static const ts::ModuleExport kExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&KvtTextDialog)},
    {nullptr, 9, reinterpret_cast<void*>(&KvtFreeText)},
    {nullptr, 12, reinterpret_cast<void*>(&KvtColorDialog)},
};
TS_LIBRARY("KVTART", kExports, &LibMain, &Wep)
