// The entries of the display library, as the module exports them.
#pragma once

#include "viewer/app/picdisp/pic_display.h"

// The viewer's program directory, palette and bitmap calls all go through these entries by name
// and signature, so a changed parameter list must be matched by the caller's function-pointer
// type.
std::int16_t PicEntry(HWND mainWindow);
HPALETTE PicInitPal();
// The viewer takes -1 as failure; any other result is the bitmap number it hands to the later
// calls.
std::int16_t PicInit(HDC dc, std::int16_t width, std::int16_t height);
std::int16_t PicInitOn(HDC dc, std::int16_t width, std::int16_t height, BYTE FAR* lines);
std::int16_t PicLock(HDC dc, std::int16_t bitmap);
std::int16_t PicUnlock(std::int16_t bitmap);
// The viewer calls this between PicLock and PicUnlock and blits the lines from the returned DC; on
// a zero DC it draws nothing.
HDC PicPut(std::int16_t bitmap, std::int16_t first, std::int16_t count, BYTE FAR* lines);
std::int16_t PicRedraw(HDC dc, std::int16_t bitmap, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                       std::int16_t sx, std::int16_t sy);
std::int16_t PicRedrawBox(HDC dc, std::int16_t bitmap, std::int16_t left, std::int16_t top, std::int16_t w,
                          std::int16_t h);
std::int16_t PicPalette(HDC dc, HPALETTE palette);
std::int16_t PicQuit(std::int16_t bitmap);
int PicExit(int exitType);
