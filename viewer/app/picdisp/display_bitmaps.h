// The display bitmaps of the library: one device bitmap per picture, kept
// selected in a memory DC of its own, and the conversion of store lines into
// it. Shared by every task that loads the library.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi.h"
#include "viewer/app/picdisp/display_colours.h"

namespace picdisp {

// How lines reach a bitmap of some depth.
enum class Reduction { None, Cube6, Cube2 };
Reduction ReductionFor(int bitsPerPixel);

struct DisplayBitmap {
    HBITMAP bitmap = 0;
    HDC memory = 0;
    std::int32_t width = 0, height = 0;
    Reduction reduction = Reduction::None;
    int locks = 0;
    std::vector<BYTE> header;  // BITMAPINFO of a strip, with its colour table
    std::vector<BYTE> indices;  // dithered lines of one chunk
    const BYTE* shared = nullptr; // the store lines the bitmap draws on itself, if any
};

std::mutex& BitmapsLock();

// The caller holds BitmapsLock for these.
// A bitmap compatible with `dc` (0 when it cannot be had).
HBITMAP AddBitmap(HDC dc, std::int32_t width, std::int32_t height);
// The same for the store picture at `lines` (its top line): on a 24-bit
// screen the bitmap draws on those lines themselves, so the picture is held
// once and nothing is converted; on others, or when the store's block does
// not hold the picture, a bitmap of its own as AddBitmap.
HBITMAP AddBitmapOn(HDC dc, std::int32_t width, std::int32_t height, BYTE* lines);
DisplayBitmap* FindBitmapRecord(HBITMAP bitmap);
bool RemoveBitmap(HBITMAP bitmap);
void RemoveAllBitmaps();

// Converts lines first .. first + count - 1 (clipped to the bitmap) from the
// store's address; false when the store's block does not hold them. A bitmap
// on the store's lines already shows them (true) and takes no other lines
// (false: they would be written into the picture it shares).
bool PutLines(DisplayBitmap& b, std::int32_t first, std::int32_t count, const BYTE* lines);

// The palette selected into the memory DCs of indexed bitmaps (one per
// reduction, made on first use, deleted with DeleteDisplayPalettes).
HPALETTE DisplayPalette(Reduction r);
void DeleteDisplayPalettes();
// A new palette of a reduction's colours.
HPALETTE MakePalette(Reduction r);

} // namespace picdisp
