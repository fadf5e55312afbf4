// KVTUTL: the editor's pixel services on packed-DIB blocks.
#pragma once

#include "editor/core/dib_format.h"
#include "platform/kernel/types.h"

// Ordinal 8: bytes of the colour table behind the 40-byte header (pixels
// start at header + 40 + result): biClrUsed entries, or 2, 16, 256 by bit
// count when it is 0, none above 8 bits.
UINT KvtColorTableSize(const BITMAPINFOHEADER FAR* header);

// Ordinal 47: a new block of the same size and contents, or 0.
HGLOBAL KvtDuplicateBlock(HGLOBAL h);

// Ordinal 46: a new packed DIB of the rectangle (empty or null = the whole
// image) at 1, 4, 8 or 24 bits, dithered where the depth needs it, or 0.
// For depths of 8 or fewer a palette of the new table is stored through
// `palette` (when it is not null); the caller owns both.
HGLOBAL KvtConvertDepth(HGLOBAL hDib, int bits, RECT FAR* rect, HPALETTE FAR* palette);

namespace ts::kvtutl {

// The depth conversion without the palette object: the new block alone, its
// colour table holding the palette.
HGLOBAL ConvertDepthBlock(HGLOBAL hDib, int bits, const RECT* rect);

// Makes the palette object of a block's table; installed by the library
// start when the graphics engine is there. Without it no palette is made.
using PaletteMaker = HPALETTE (*)(const RGBQUAD* table, int entries);
void SetPaletteMaker(PaletteMaker maker);

} // namespace ts::kvtutl
