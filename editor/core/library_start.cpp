/*
 * Sets up what the library shares at load and takes it down again. StartTsdib fills the caller's
 * LibraryShared and the static TDib::hCur, then installs the progress hooks and the palette maker;
 * StopTsdib deletes the brushes and withdraws both.
 */
#include "editor/core/library_start.h"

#include <algorithm>

#include "editor/core/busy_cursor.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace ts::dib {
namespace {

HCURSOR SystemBusyCursor() { return LoadCursor(0, IDC_WAIT); }
HCURSOR ShowCursorShape(HCURSOR c) { return SetCursor(c); }
BOOL WindowExists(HWND h) { return IsWindow(h); }

DisplayFacts ReadDisplay()
{
    DisplayFacts facts;
    HDC dc = GetDC(0);
    if (!dc) return facts;
    // A 32-bit display with one plane counts as 24.
    facts.devDepth = std::min(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES), 24);
    facts.palette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) ? TRUE : FALSE;
    facts.pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(0, dc);
    return facts;
}

} // namespace

int StartTsdib(HINSTANCE instance, LibraryShared& shared)
{
    for (WORD i = 0; i < 4; ++i) {
        HBITMAP bmp = LoadBitmap(instance, MAKEINTRESOURCE(WORD(100 + i)));
        shared.brushes[i] = bmp ? CreatePatternBrush(bmp) : 0;
        if (bmp) DeleteObject(bmp);
        // Entry 0 lasts only until the first progress display, which puts the busy cursor there.
        TDib::hCur[i] = LoadCursor(instance, MAKEINTRESOURCE(WORD(100 + i)));
    }
    shared.display = ReadDisplay();
    // This replaces the whole set of hooks, including any installed earlier.
    SetProgressHooks({&SystemBusyCursor, &ShowCursorShape, &WindowExists});
    // The editor calls the depth conversion directly: give it palette objects.
    kvtutl::SetPaletteMaker(&PaletteOfTable);
    // The ink conversions follow the black generation the user last set.
    kvtcmyk::LoadSettings();
    return 1;
}

void StopTsdib(LibraryShared& shared)
{
    for (HBRUSH& b : shared.brushes) {
        if (b) DeleteObject(b);
        // Zeroed so that a second stop deletes nothing twice.
        b = 0;
    }
    SetProgressHooks({});
    kvtutl::SetPaletteMaker(nullptr);
}

} // namespace ts::dib
