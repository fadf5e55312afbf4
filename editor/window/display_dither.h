// The dithered display copy on 8-bit screens, drawn straight into the
// bitmap's own pixels instead of through a converted block.
#pragma once

#include "platform/gdi/gdi.h"

namespace ts::dib {

// Dithers rectangle r of the colour picture `image` (a packed 24- or 32-bit
// DIB block) into the same rectangle of `ddb`, an 8-bit screen-compatible
// bitmap. Each colour of the dither's table becomes the device index that
// SetDIBits would give it through dc's selected palette, so the pixels are
// those of setting the converted block. False, with nothing written, when
// the bitmap is not such a bitmap or the picture cannot be read.
bool DitherIntoCopy(HDC dc, HBITMAP ddb, HGLOBAL image, const RECT& r);

// Whether `palette` holds the dither's colours, in order.
bool HoldsDitherColours(HPALETTE palette);

} // namespace ts::dib
