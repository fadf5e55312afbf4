// Converters from one stored TIFF row to one 24-bit B,G,R line.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

using TiffColours = BYTE[256][3];
using TiffLineProc = void (*)(const BYTE* src, BYTE* dst, std::int32_t width, const TiffColours& colours);

// The converter for 1, 8, 16 or 24 bits per pixel.
TiffLineProc ChooseTiffLine(int bits);
