// The logical palette of an image's colour table.
#include <gtest/gtest.h>

#include "dib_fixtures.h"

// GetPalette turns the colour table stored behind the image header into a GDI palette, which the
// caller must delete. Depths without a table, and an empty image, give 0.
TEST(TDibPalette, EntriesComeFromTheTable)
{
    struct Case {
        unsigned short bits;
        DWORD clrUsed;  // 0: keep what Allocate set
        UINT entries;
    } cases[] = {{8, 0, 256}, {1, 0, 2}, {4, 0, 16}, {8, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        TDib d(c.bits, 2, 2);
        if (c.clrUsed) d.Header.biClrUsed = c.clrUsed;
        auto* t = reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(GlobalLock(d.hDib)) + 40);
        // RGBQUAD runs blue, green, red, reserved, so the palette entry reads 10, 20, 30, and the
        // 99 must not reach its flags.
        t[1] = RGBQUAD{30, 20, 10, 99};
        GlobalUnlock(d.hDib);
        HPALETTE pal = d.GetPalette();
        ASSERT_NE(pal, 0);
        // One slot more than the largest table, so a palette that is too long would show in the
        // count.
        PALETTEENTRY e[257] = {};
        EXPECT_EQ(GetPaletteEntries(pal, 0, 257, e), c.entries);
        EXPECT_EQ((std::vector<int>{e[1].peRed, e[1].peGreen, e[1].peBlue, e[1].peFlags}), (std::vector<int>{10, 20, 30, 0}));
        DeleteObject(pal);
        d.Clear();
    }
    for (unsigned short bits : {24, 32}) {
        TDib d(bits, 2, 2);
        EXPECT_EQ(d.GetPalette(), 0);
        d.Clear();
    }
    TDib empty;
    EXPECT_EQ(empty.GetPalette(), 0);
}
