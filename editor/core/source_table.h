// The colour table of an indexed source as 256 entries, so that every index
// a file can hold finds one: indexes past the stored table are black.
#pragma once

#include <array>

#include "editor/core/dib_format.h"

namespace ts::dib {

using Table256 = std::array<RGBQUAD, 256>;

Table256 ExpandTable(const BYTE* block, DWORD blockSize, const BITMAPINFOHEADER& header);

// The grey level an 8-bit destination takes for each index: the entry's blue.
std::array<BYTE, 256> BlueLevels(const Table256& table);

} // namespace ts::dib
