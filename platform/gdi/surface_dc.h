// What the window system, the backends and the harness need of the graphics
// engine beyond the classic calls: the screen, device contexts on any
// surface, the virtual printer, screenshots and pixel read-back.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace ts::gdi {

// Creates (or re-creates, cleared to black) the screen: depth 24 (the
// default), 8 or 4 with a system palette. Sets the screen metrics
// (SM_CXSCREEN, SM_CYSCREEN). False for an unsupported size or depth.
bool InitScreen(int width = 1024, int height = 768, int bitsPerPixel = 24);
// The screen, created with the defaults on first use.
Surface& Screen();

// A DC drawing on `surface` with device point (0, 0) at surface point
// (originX, originY), clipped to `visible` (surface coordinates; a copy is
// kept; 0 means the whole surface). Window DCs are made this way on the
// screen. Release it with ReleaseSurfaceDC (DeleteDC does the same).
HDC CreateSurfaceDC(Surface* surface, int originX, int originY, HRGN visible);
// Moves an existing surface DC and replaces its visible region (copied; 0 =
// whole surface). The DC's clip region, mapping and objects stay.
bool SetSurfaceDCOrigin(HDC hdc, int originX, int originY);
bool SetSurfaceDCVisible(HDC hdc, HRGN visible);
// Puts a DC back to its defaults (objects, mapping, colours, modes, clip
// region), as for a DC handed out again; the surface, origin and visible
// region stay.
bool ResetSurfaceDC(HDC hdc);
bool ReleaseSurfaceDC(HDC hdc);
// The surface a DC draws on (the selected bitmap's for memory DCs), or null.
Surface* SurfaceOfDC(HDC hdc);
// The surface of a bitmap, or null.
Surface* SurfaceOfBitmap(HBITMAP bmp);

// A 24-bit bitmap drawing on the caller's pixels: rows top-down,
// StrideFor(width, 24) bytes apart (the rows of a 24-bit DIB turned top
// down). The memory must outlive the bitmap; what is drawn into the bitmap
// lands in it, and what it holds shows wherever the bitmap is copied. 0 for
// a size out of range.
HBITMAP CreateBitmapOnPixels(std::uint8_t* pixels, int width, int height);

// A screen-compatible bitmap from a packed DIB of `size` bytes (header,
// colour table, rows), as bitmap resources and CF_DIB blocks hold them;
// 0 when the block is short or its header is not one the engine takes.
HBITMAP CreateBitmapFromPackedDib(const void* data, std::size_t size);

// The virtual printer. CreateDC with a driver other than "DISPLAY" opens a
// page of these settings, 24 bits, cleared to white.
struct PrinterSettings {
    int width = 2400;
    int height = 3300;
    int dpi = 300;
    bool bitblt = true;  // RC_BITBLT in RASTERCAPS
};
void SetPrinterSettings(const PrinterSettings& settings);
PrinterSettings GetPrinterSettings();
// Clears the page of a printer DC to white (a new page).
bool ClearPrinterPage(HDC hdc);

// The colour shown at a surface point, or (COLORREF)-1 outside.
COLORREF ReadPixel(const Surface& s, int x, int y);
// Writes the surface as a compressed PNG: 8-bit RGB for colour surfaces, a
// palette image of the colours shown for indexed ones. A file that could
// not be finished is removed.
bool WritePng(const Surface& s, const std::string& hostPath);
// The same PNG in memory.
std::vector<std::uint8_t> EncodePng(const Surface& s);

// The system font: 8 x 16 single-byte and 16 x 16 double-byte cells.
constexpr int kSystemFontHeight = 16;
constexpr int kSystemFontWidth = 8;
// Dialog base units from the system font: MAKELONG(8, 16).
DWORD DialogBaseUnits();
// False when the bitmap font files cannot be read (text then draws nothing).
bool SystemFontAvailable();

// Objects alive (for leak checks in tests), stock objects excluded.
std::size_t GdiObjectCount();

} // namespace ts::gdi
