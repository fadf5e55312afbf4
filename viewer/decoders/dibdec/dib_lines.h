// Converters from one stored DIB row to one 24-bit B,G,R line.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

using DibPalette = BYTE[256][3];
using DibLineProc = void (*)(const BYTE* src, BYTE* dst, std::int32_t width, const DibPalette& palette);

// The converter for a bit count of 1, 4, 8, 16, 24 or 32; 16-bit rows are
// 5-5-5 unless r565.
DibLineProc ChooseDibLine(std::uint16_t bitCount, bool r565);
