// KVTUTL as a loadable library, exporting its services by ordinal.
#include "editor/outside/kvtutl/brush_tip.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/outside/kvtutl/kvtutl_instance.h"
#include "platform/kernel/module.h"

#include <vector>

namespace {

// Builds a logical palette in a temporary buffer, with entry i keeping the index of table[i] so
// that pixel indices mean the same in both. CreatePalette copies the entries, so the buffer can go
// on return.
HPALETTE MakePalette(const RGBQUAD* table, int entries)
{
    // LOGPALETTE already contains one entry, so this is one entry larger than needed.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::size_t(entries));
    auto* pal = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = WORD(entries);
    for (int i = 0; i < entries; ++i)
        pal->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return CreatePalette(pal);
}

// The instance is stored before the class is registered because Wep reads it back to unregister
// the same class. A failed registration makes the result 0.
int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    ts::kvtutl::ModuleInstance() = instance;
    ts::kvtutl::SetPaletteMaker(&MakePalette);
    return ts::kvtutl::RegisterTipView(instance) ? 1 : 0;
}

int Wep(int)
{
    ts::kvtutl::UnregisterTipView(ts::kvtutl::ModuleInstance());
    return 1;
}

} // namespace

// The casts drop the function types, so a changed signature still compiles here while callers by
// ordinal keep passing the old arguments. KvtLineRect alone goes by name, with ordinal 0.
static const ts::ModuleExport kExports[] = {
    {nullptr, 4, reinterpret_cast<void*>(&KvtRowPointer)},
    {nullptr, 8, reinterpret_cast<void*>(&KvtColorTableSize)},
    {nullptr, 35, reinterpret_cast<void*>(&KvtToleranceDialog)},
    {nullptr, 36, reinterpret_cast<void*>(&KvtGrowRegion)},
    {nullptr, 44, reinterpret_cast<void*>(&KvtDeviceColor)},
    {nullptr, 46, reinterpret_cast<void*>(&KvtConvertDepth)},
    {nullptr, 47, reinterpret_cast<void*>(&KvtDuplicateBlock)},
    {nullptr, 49, reinterpret_cast<void*>(&KvtPutPixel)},
    {nullptr, 50, reinterpret_cast<void*>(&KvtGetPixel)},
    {nullptr, 58, reinterpret_cast<void*>(&KvtBlendPixel)},
    {nullptr, 59, reinterpret_cast<void*>(&KvtDrawLine)},
    {nullptr, 62, reinterpret_cast<void*>(&KvtBeginStroke)},
    {nullptr, 63, reinterpret_cast<void*>(&KvtEndStroke)},
    {nullptr, 69, reinterpret_cast<void*>(&KvtBrushDialog)},
    {nullptr, 70, reinterpret_cast<void*>(&KvtFreeTip)},
    {nullptr, 71, reinterpret_cast<void*>(&KvtDefaultTip)},
    // The rectangle a line touches, for the painting tools that paste it.
    {"KVTLINERECT", 0, reinterpret_cast<void*>(&KvtLineRect)},
};
TS_LIBRARY("KVTUTL", kExports, &LibMain, &Wep)
