// KVTUTL as a loadable library, exporting its services by ordinal.
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/kernel/module.h"

#include <vector>

namespace {

#if TS_KVTUTL_PALETTES
// LOGPALETTE already contains one entry, so the buffer has room for one more than needed. The
// fields are copied by name because RGBQUAD stores blue first and PALETTEENTRY red first.
HPALETTE MakePalette(const RGBQUAD* table, int entries)
{
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::size_t(entries));
    auto* pal = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = WORD(entries);
    for (int i = 0; i < entries; ++i)
        pal->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return CreatePalette(pal);
}
#endif

// Without the palette build option nothing is installed, and KvtConvertDepth stores 0 as the
// palette.
int LibMain(HINSTANCE, WORD, WORD, LPSTR)
{
#if TS_KVTUTL_PALETTES
    ts::kvtutl::SetPaletteMaker(&MakePalette);
#endif
    return 1;
}

} // namespace

// The names are null, so callers find these by number; the ordinals must stay as kvtutl.h gives
// them.
static const ts::ModuleExport kExports[] = {
    {nullptr, 8, reinterpret_cast<void*>(&KvtColorTableSize)},
    {nullptr, 46, reinterpret_cast<void*>(&KvtConvertDepth)},
    {nullptr, 47, reinterpret_cast<void*>(&KvtDuplicateBlock)},
};
TS_LIBRARY("KVTUTL", kExports, &LibMain, nullptr)
