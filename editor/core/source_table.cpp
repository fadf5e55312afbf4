/*
 * Turns the colours stored behind an image header into a full table, limited by the block's size,
 * and such a table into one byte per index.
 */
#include "editor/core/source_table.h"

#include <algorithm>
#include <cstring>

namespace ts::dib {

Table256 ExpandTable(const BYTE* block, DWORD blockSize, const BITMAPINFOHEADER& header)
{
    Table256 t{};
    // Without this test the unsigned subtraction below would wrap for a block shorter than its
    // header.
    if (blockSize < kInfoHeaderSize) return t;
    DWORD entries = std::min<DWORD>({header.biClrUsed, 256, (blockSize - kInfoHeaderSize) / 4});
    std::memcpy(t.data(), block + kInfoHeaderSize, entries * 4);
    return t;
}

std::array<BYTE, 256> BlueLevels(const Table256& table)
{
    std::array<BYTE, 256> levels{};
    for (int i = 0; i < 256; ++i) levels[i] = table[i].rgbBlue;
    return levels;
}

} // namespace ts::dib
