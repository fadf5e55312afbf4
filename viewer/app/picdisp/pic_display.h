// The display library ("pic.dll"): device bitmaps at the screen's depth made
// from the image store's lines, drawn into the viewer's window.
//
// A bitmap is filled strip by strip with PicPut from the address ImageLock
// gives (lines ImageLineBytes(width) apart; the library checks that the
// store's block holds the lines asked for). On 24-bit screens the lines go
// in unchanged; on 8-bit screens they are dithered to a 6 x 6 x 6 colour
// cube, on 4-bit screens to the eight corner colours, and the palette of
// PicInitPal holds exactly those colours.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "viewer/decoders/decode_contract.h"

// Results besides DEC_OK: a handle that is not one of ours shows as "No GDI
// area.".
constexpr std::int16_t PIC_NO_BITMAP = DEC_NO_PROC_INSTANCE;

using PICENTRYPROC = std::int16_t (*)(HWND mainWindow);
// A new palette of the display colours; the caller deletes it.
using PICINITPALPROC = HPALETTE (*)();
// A bitmap of width x height compatible with the DC, or -1.
using PICINITPROC = std::int16_t (*)(HDC dc, std::int16_t width, std::int16_t height);
// The same for the store picture whose top line is at `lines` (ImageLock's
// address): on 24-bit screens the bitmap shows the picture's own lines, so
// the picture is held once, PicPut of those lines has nothing to convert and
// PicPut of other lines is refused. The picture must outlive the bitmap.
using PICINITONPROC = std::int16_t (*)(HDC dc, std::int16_t width, std::int16_t height, BYTE FAR* lines);
// 0, or PIC_NO_BITMAP for a handle that is not one of ours.
using PICLOCKPROC = std::int16_t (*)(HDC dc, std::int16_t bitmap);
using PICUNLOCKPROC = std::int16_t (*)(std::int16_t bitmap);
// Converts lines first .. first + count - 1 from the store's address into
// the bitmap and returns a memory DC holding the bitmap, from which those
// lines can be copied to the window at the same place; 0 on failure.
using PICPUTPROC = HDC (*)(std::int16_t bitmap, std::int16_t first, std::int16_t count, BYTE FAR* lines);
// Copies the w x h block at (sx, sy) of the bitmap to (x, y) of the DC
// (logical coordinates, as BitBlt).
using PICREDRAWPROC = std::int16_t (*)(HDC dc, std::int16_t bitmap, std::int16_t x, std::int16_t y, std::int16_t w,
                                       std::int16_t h, std::int16_t sx, std::int16_t sy);
// Redraws the bitmap under the one-pixel frame of the box (left, top, w, h).
using PICREDRAWBOXPROC = std::int16_t (*)(HDC dc, std::int16_t bitmap, std::int16_t left, std::int16_t top,
                                          std::int16_t w, std::int16_t h);
// Selects and realises the palette in the DC: the number of system palette
// entries that changed (non-zero: repaint).
using PICPALETTEPROC = std::int16_t (*)(HDC dc, HPALETTE palette);
using PICQUITPROC = std::int16_t (*)(std::int16_t bitmap);
