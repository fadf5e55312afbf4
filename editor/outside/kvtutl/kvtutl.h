// KVTUTL: the editor's pixel services on packed-DIB blocks: pixel access,
// blending, strokes and their dither, region growing, lines, brush tips,
// depth conversion and block duplication.
//
// Packed values follow the image's depth: the grey level (1 byte per pixel);
// a COLORREF, red bits 0-7 (3 bytes, stored B, G, R); inks with cyan in bits
// 0-7 ... black in bits 24-31 (4 bytes, stored K, Y, M, C). A locked DIB is
// a pointer to the 40-byte header of a locked packed-DIB block: colour table
// behind it, rows bottom-up, each padded to 4 bytes.
#pragma once

#include <cstddef>
#include <vector>

#include "common/imaging/dib_format.h"
#include "platform/kernel/types.h"

// Ordinal 4: the first byte of row `row` (0 = the top row), or null when the
// row is outside the image or the header is not a working image's.
BYTE FAR* KvtRowPointer(const BITMAPINFOHEADER FAR* dib, int row);

// Ordinal 8: bytes of the colour table behind the 40-byte header (pixels
// start at header + 40 + result): biClrUsed entries, or 2, 16, 256 by bit
// count when it is 0, none above 8 bits.
UINT KvtColorTableSize(const BITMAPINFOHEADER FAR* header);

// Ordinal 49: stores the packed value at column p.x of `row` (from ordinal
// 4). FALSE, writing nothing, when the row is null or p.x is outside the
// image.
BOOL KvtPutPixel(const BITMAPINFOHEADER FAR* dib, POINT p, BYTE FAR* row, WORD reserved, DWORD value);

// Ordinal 50: the packed value at column p.x of `row` (the row pointer
// decides which image is read). `error` (when not null) becomes 1 and the
// result 0 when the row is null or p.x is outside the image, else 0.
DWORD KvtGetPixel(const BITMAPINFOHEADER FAR* dib, POINT p, const BYTE FAR* row, WORD reserved, WORD FAR* error);

// Ordinal 58: the paint colour laid over the current value. Each of the
// pixel's bytes (1, 3 or 4; bytes above them are 0) becomes
//   (cur x (65025 - w) + paint x w + 32512) / 65025,  w = strength x coverage,
// the weighted mean rounded to nearest: the paint itself at strength and
// coverage 255, the current value when either is 0. CMYK blends ink by ink.
DWORD KvtBlendPixel(DWORD current, DWORD paint, BYTE strength, BYTE coverage, WORD bytesPerPixel);

// Ordinal 62: starts a stroke. Stores a stroke handle and a pointer to the
// stroke's 8 x 8 threshold table: entry y x 8 + x (positions mod 8) is the
// ordered-dither offset 1..253 of that position, the same table ordinal 44
// and the display conversion (46) dither with. Both stay valid until
// ordinal 63. FALSE (handle 0, table null) when no stroke can be started.
BOOL KvtBeginStroke(WORD FAR* stroke, const BYTE FAR* FAR* threshold);
// Ordinal 63: ends the stroke; unknown handles are ignored.
void KvtEndStroke(WORD stroke);

// Ordinal 44: the colour one changed pixel is drawn with. `low` holds byte 0
// of the packed value and byte 3 << 8, `high` byte 2 and byte 1 << 8. On
// displays of 8 bits or fewer (*depth) the colour is the ordered-dither
// colour of position (x, y) that ordinal 46 gives the same pixel when it
// converts the picture to that depth (the table, or the standard one when it
// is null, supplies the offsets); deeper displays get the colour itself.
// CMYK pixels are converted through the ink model first.
COLORREF KvtDeviceColor(
    HDC dc, WORD bytesPerPixel, WORD low, WORD high, int x, int y, const WORD FAR* depth, const BYTE FAR* threshold);

// Ordinal 35: the modal dialog of the colour tolerance (0..255) shared by
// the wand and the bucket; edits *tolerance in place. TRUE on OK.
BOOL KvtToleranceDialog(HWND owner, WORD FAR* tolerance);

// Ordinal 36: the pixels 4-connected to `seed` whose colour differs from the
// seed's by at most `tolerance` in every byte (grey level, red, green, blue
// or each ink), inside `limit` cut to the image (an empty limit = the whole
// image), as a region in image coordinates. When *region is a region it
// takes the result; when it is 0 a new one is made. The caller owns it.
// FALSE (the region untouched) for a seed outside the limit or the image,
// or a block that is not a working image.
BOOL KvtGrowRegion(HWND owner, HGLOBAL dib, WORD reserved, POINT seed, WORD tolerance, RECT limit, HRGN FAR* region);

// The rectangle a line from a to b with pen width `penWidth` touches, in an
// image of width x height: the box of the two points (right and bottom at
// the larger coordinate), grown by the width (cut to 1..10) on every side
// and cut to the image. Ordinal 59 returns exactly this rectangle, and the
// painting tools paste it back through the same call.
RECT KvtLineRect(POINT a, POINT b, int penWidth, int width, int height);
// The pen width lines are drawn with: 1..10.
int KvtPenWidth(int penWidth);

// Ordinal 59: a new packed DIB of the image's depth holding the image's
// pixels of KvtLineRect(start, end, pen width) with the line drawn in: pixels
// within half the width of the segment (round ends; width 1 is the one-pixel
// line from start to end inclusive) take the pen colour (a packed value),
// through the 8-bit mask when one is given (blended by its value, as a
// coverage). 0 when the rectangle is empty or a block is not usable.
HGLOBAL KvtDrawLine(HGLOBAL dib, POINT start, POINT end, LOGPEN pen, HGLOBAL mask);

// Ordinal 69: the modal brush dialog over the window's 185-byte block
// (brush_tip.h) and the tip *tip (a default tip is made when it is 0). On OK
// the tip takes the edited settings (in place, or a new tip replaces it)
// and the block's values are updated; TRUE then, FALSE on Cancel or when
// the block or the tip cannot be used.
BOOL KvtBrushDialog(HWND owner, HGLOBAL block, WORD FAR* tip);

// Ordinal 46: a new packed DIB of the rectangle (empty or null = the whole
// image) at 1, 4, 8 or 24 bits, or 0. Indexed depths take the fixed palettes
// and the ordered dither of dither_target.h, phased by the picture's own
// coordinates, so a rectangle matches the same part of the whole picture
// and ordinal 44 gives each pixel the same colour.
// For depths of 8 or fewer a palette of the new table is stored through
// `palette` (when it is not null); the caller owns both.
HGLOBAL KvtConvertDepth(HGLOBAL hDib, int bits, RECT FAR* rect, HPALETTE FAR* palette);

// Ordinal 47: a new block of the same size and contents, or 0.
HGLOBAL KvtDuplicateBlock(HGLOBAL h);

namespace ts::kvtutl {

// The depth conversion without the palette object: the new block alone, its
// colour table holding the palette.
HGLOBAL ConvertDepthBlock(HGLOBAL hDib, int bits, const RECT* rect);

// The 8-bit conversion of a colour (24- or 32-bit) image's rectangle written
// straight into the caller's rows: rectangle row y at top + y * stride, each
// index i of DitherColours() stored as map[i] (as is without a map). The
// same indices as ConvertDepthBlock's. False, writing nothing, for a grey
// or unreadable image or a rectangle not inside the image.
bool DitherInto(HGLOBAL hDib, const RECT& rect, const BYTE* map, BYTE* top, std::ptrdiff_t stride);
// The colour table of 8-bit conversions of colour images, and a palette
// object of it made as KvtConvertDepth makes one (0 without a maker).
std::vector<RGBQUAD> DitherColours();
HPALETTE MakeDitherPalette();

// Makes the palette object of a block's table; installed by the library
// start when the graphics engine is there. Without it no palette is made.
using PaletteMaker = HPALETTE (*)(const RGBQUAD* table, int entries);
void SetPaletteMaker(PaletteMaker maker);

} // namespace ts::kvtutl
