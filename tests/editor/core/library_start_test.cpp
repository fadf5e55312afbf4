// The library start without the library's own resources: no brushes or
// cursors of its own, the display facts of the screen, and the system busy
// cursor for long operations.
#include <gtest/gtest.h>

#include "editor/core/library_start.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/user.h"

TEST(LibraryStart, DisplayFactsAndTheBusyCursor)
{
    ts::gdi::InitScreen(640, 480, 8);
    ts::dib::LibraryShared shared;
    ASSERT_EQ(ts::dib::StartTsdib(0, shared), 1);
    EXPECT_EQ(shared.brushes[0], 0);
    // An 8-bit screen has a palette manager.
    EXPECT_EQ(shared.display.devDepth, 8);
    EXPECT_EQ(shared.display.palette, TRUE);
    HDC dc = GetDC(0);
    ASSERT_NE(dc, 0);
    {
        EXPECT_EQ(shared.display.devDepth, std::min(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES), 24));
        EXPECT_EQ(shared.display.palette, (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) ? TRUE : FALSE);
        EXPECT_EQ(shared.display.pixelsPerInch, GetDeviceCaps(dc, LOGPIXELSX));
        ReleaseDC(0, dc);
    }
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    SetCursor(arrow);
    TDib d(8, 4, 4);
    d.InitCursor(const_cast<char*>("x"), 4, 0);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
    EXPECT_NE(TDib::hCur[0], 0);
    EXPECT_EQ(d.MySetCursor(), 1);
    d.ResetCursor();
    EXPECT_EQ(GetCursor(), arrow);
    // The depth conversion hands out palette objects once the library runs.
    HPALETTE pal = 0;
    HGLOBAL grey = KvtConvertDepth(d.hDib, 4, nullptr, &pal);
    EXPECT_NE(grey, 0);
    ASSERT_NE(pal, 0);
    PALETTEENTRY e[16];
    EXPECT_EQ(GetPaletteEntries(pal, 0, 16, e), 16);
    EXPECT_EQ(e[15].peRed, 255);
    DeleteObject(pal);
    GlobalFree(grey);
    d.Clear();
    ts::dib::StopTsdib(shared);
}
