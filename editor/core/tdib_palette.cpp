// The logical palette of an image's colour table.
#include <algorithm>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/core/block_lock.h"
#include "editor/core/source_table.h"

namespace ts::dib {

// Returns 0 for a missing table or a count outside 1 to 256. Otherwise the caller receives a new
// GDI palette and has to delete it.
HPALETTE PaletteOfTable(const RGBQUAD* table, int entries)
{
    if (!table || entries < 1 || entries > 256) return 0;
    // LOGPALETTE already contains one entry, so the buffer has room for one more than needed.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::size_t(entries));
    auto* pal = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = WORD(entries);
    // Copied field by field because RGBQUAD starts with blue and PALETTEENTRY with red.
    for (int i = 0; i < entries; ++i)
        pal->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return CreatePalette(pal);
}

} // namespace ts::dib

HPALETTE TDib::GetPalette()
{
    if (!hDib || Header.biBitCount > 8) return 0;
    ts::dib::BlockLock lock(hDib);
    if (!lock) return 0;
    DWORD entries = Header.biClrUsed ? Header.biClrUsed : ts::dib::DefaultColours(Header.biBitCount);
    entries = std::min<DWORD>(entries, 256);
    if (entries == 0) return 0;
    // ExpandTable always returns 256 entries, so the clamped count cannot read past the table.
    ts::dib::Table256 table = ts::dib::ExpandTable(lock.get(), GlobalSize(hDib), Header);
    return ts::dib::PaletteOfTable(table.data(), int(entries));
}
