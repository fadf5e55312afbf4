// The palette manager of indexed screens: static colours, foreground and
// background realisation, and colour lookups through a selected palette.
#include <gtest/gtest.h>

#include "platform/gdi/palette.h"
#include "tests/platform/gdi/canvas.h"

namespace {

// Follows logical palettes into the system palette of 8- and 4-bit screens, checking which system
// entry each colour gets. Ramp builds palettes whose colours differ by one step, so an entry's red
// value tells which logical entry landed there. Tests select a palette, realise it, then draw and
// read back the raw pixel value. Later steps of the realisation test depend on the entries taken
// by earlier ones, so their order matters.
HPALETTE Ramp(int n, int base)
{
    std::vector<std::uint8_t> store(4 + static_cast<std::size_t>(n) * 4);
    auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    for (int i = 0; i < n; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(base + i), static_cast<BYTE>(base + i), 77, 0};
    return CreatePalette(lp);
}

// Gives each test a fresh 256-colour screen and a display DC, so no entries realised by an earlier
// test remain.
class EightBitScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ts::gdi::InitScreen(32, 32, 8));
        dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DeleteDC(dc);
        ts::gdi::InitScreen();
    }
    PALETTEENTRY system(int i)
    {
        PALETTEENTRY e{};
        GetSystemPaletteEntries(dc, static_cast<UINT>(i), 1, &e);
        return e;
    }
    HDC dc = 0;
};

TEST_F(EightBitScreen, StaticColoursAtBothEnds)
{
    // Asking for no entries returns the size of the table.
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 0, nullptr), 256u);
    EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), 20);
    const PALETTEENTRY black = system(0), white = system(255), red = system(249);
    EXPECT_EQ(RGB(black.peRed, black.peGreen, black.peBlue), RGB(0, 0, 0));
    EXPECT_EQ(RGB(white.peRed, white.peGreen, white.peBlue), RGB(255, 255, 255));
    EXPECT_EQ(RGB(red.peRed, red.peGreen, red.peBlue), RGB(255, 0, 0));
    // Without a palette of its own a DC draws with the nearest colours.
    EXPECT_EQ(GetNearestColor(dc, RGB(250, 5, 5)), RGB(255, 0, 0));
    SetPixel(dc, 1, 1, RGB(0, 0, 250));
    EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 1, 1), 252u);
}

TEST_F(EightBitScreen, ForegroundRealisationTakesFreeEntriesOnce)
{
    const HPALETTE a = Ramp(100, 20);
    SelectPalette(dc, a, FALSE);
    EXPECT_EQ(RealizePalette(dc), 100u);
    EXPECT_EQ(system(10).peRed, 20);
    EXPECT_EQ(system(109).peRed, 119);
    // Again: nothing changes.
    EXPECT_EQ(RealizePalette(dc), 0u);
    // Drawing with a palette colour gives its system entry.
    SetPixel(dc, 0, 0, PALETTEINDEX(5));
    EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 0, 0), 15u);
    SetPixel(dc, 1, 0, RGB(60, 60, 77));
    EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 1, 0), 50u);
    EXPECT_EQ(GetNearestPaletteIndex(a, RGB(61, 61, 70)), 41u);

    // A second palette in the background shares what matches and takes
    // free entries for the rest.
    const HDC other = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const HPALETTE b = Ramp(50, 100);  // 100..119 already there
    SelectPalette(other, b, TRUE);
    EXPECT_EQ(RealizePalette(other), 30u);
    EXPECT_EQ(system(110).peRed, 120);
    SetPixel(other, 2, 0, PALETTEINDEX(0));
    EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 2, 0), 90u);

    // A background palette that does not fit maps the rest to the nearest.
    const HDC third = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> store(4 + 200 * 4);
    auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 200;
    for (int i = 0; i < 200; ++i) lp->palPalEntry[i] = PALETTEENTRY{1, static_cast<BYTE>(i), 200, 0};
    const HPALETTE c = CreatePalette(lp);
    SelectPalette(third, c, TRUE);
    EXPECT_EQ(RealizePalette(third), 236u - 130u);
    // Entries 0..105 got 140..245; entry 106 (1, 106, 200) shows as the
    // nearest existing colour, entry 105 at 245.
    SetPixel(third, 3, 0, PALETTEINDEX(106));
    EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 3, 0), 245u);
    SetPixel(third, 4, 0, PALETTEINDEX(199));
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 4, 0), RGB(0, 255, 255));

    // Foreground realisation of the last one takes the screen over: the
    // colours it already shows at 140..245 stay where they are, the other
    // 94 take the free entries from the bottom.
    SelectPalette(third, c, FALSE);
    EXPECT_EQ(RealizePalette(third), 94u);
    EXPECT_EQ(system(140).peGreen, 0);
    EXPECT_EQ(system(10).peGreen, 106);
    EXPECT_EQ(system(10).peBlue, 200);

    for (HDC d : {dc, other, third}) SelectPalette(d, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(other);
    DeleteDC(third);
    for (HPALETTE p : {a, b, c}) EXPECT_TRUE(DeleteObject(p));
}

TEST_F(EightBitScreen, RealisingAgainFollowsWhatChangedSince)
{
    // A palette realised again and again maps as a fresh realisation would,
    // whoever changed the system palette or its own entries in between.
    const HPALETTE a = Ramp(100, 20);
    SelectPalette(dc, a, TRUE);
    EXPECT_EQ(RealizePalette(dc), 100u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RealizePalette(dc), 0u);
    SetPixel(dc, 0, 0, PALETTEINDEX(5));
    EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 0, 0), 15u);

    // Another palette takes the screen over in the foreground: its colours
    // (i, i, 77) fill every free entry, A's among them at new places.
    const HDC other = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const HPALETTE b = Ramp(236, 0);
    SelectPalette(other, b, FALSE);
    EXPECT_EQ(RealizePalette(other), 236u);
    EXPECT_EQ(RealizePalette(dc), 0u);
    SetPixel(dc, 1, 0, PALETTEINDEX(5));
    EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 1, 0), 35u);
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 1, 0), RGB(25, 25, 77));

    // Its own entries changed: realised again in the foreground, the new
    // colour shows.
    const PALETTEENTRY set{1, 2, 3, 0};
    SetPaletteEntries(a, 5, 1, &set);
    SelectPalette(dc, a, FALSE);
    EXPECT_GE(RealizePalette(dc), 1u);
    EXPECT_EQ(RealizePalette(dc), 0u);
    SetPixel(dc, 2, 0, PALETTEINDEX(5));
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 2, 0), RGB(1, 2, 3));

    // A new screen: everything is realised from the start again.
    ASSERT_TRUE(ts::gdi::InitScreen(32, 32, 8));
    const HDC fresh = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    SelectPalette(fresh, a, TRUE);
    EXPECT_EQ(RealizePalette(fresh), 100u);
    SetPixel(fresh, 3, 0, PALETTEINDEX(6));
    EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 3, 0), 16u);

    for (HDC d : {dc, other, fresh}) SelectPalette(d, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(other);
    DeleteDC(fresh);
    for (HPALETTE p : {a, b}) EXPECT_TRUE(DeleteObject(p));
}

TEST(Palettes, EntriesAndSizes)
{
    const HPALETTE p = Ramp(8, 0);
    WORD n = 0;
    EXPECT_EQ(GetObject(p, sizeof n, &n), 2);
    EXPECT_EQ(n, 8);
    PALETTEENTRY e[3]{};
    // Only entries 6 and 7 exist from index 6 on, so the count is cut from 3 to 2.
    EXPECT_EQ(GetPaletteEntries(p, 6, 3, e), 2u);
    EXPECT_EQ(e[1].peRed, 7);
    const PALETTEENTRY set{9, 9, 9, 0};
    EXPECT_EQ(SetPaletteEntries(p, 7, 1, &set), 1u);
    GetPaletteEntries(p, 7, 1, e);
    EXPECT_EQ(e[0].peGreen, 9);
    EXPECT_TRUE(ResizePalette(p, 12));
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 12u);
    // The stock palette is shared and refuses changes.
    EXPECT_FALSE(SetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 1, &set));
    EXPECT_EQ(CreatePalette(nullptr), 0);
    DeleteObject(p);
}

TEST(Palettes, FourBitScreenHasSixteenEntriesAndTwoStatic)
{
    ASSERT_TRUE(ts::gdi::InitScreen(16, 16, 4));
    const HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 16);
    EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), 2);
    EXPECT_EQ(GetNearestColor(dc, RGB(0, 0, 250)), RGB(0, 0, 255));
    const HPALETTE p = Ramp(20, 30);
    SelectPalette(dc, p, FALSE);
    // Only entries 0 and 15 are static, so 14 of the 20 colours fit, at 1 to 14. The last is
    // logical entry 13, with red 30 + 13 = 43.
    EXPECT_EQ(RealizePalette(dc), 14u);
    PALETTEENTRY e{};
    GetSystemPaletteEntries(dc, 14, 1, &e);
    EXPECT_EQ(e.peRed, 43);
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(p);
    DeleteDC(dc);
    ts::gdi::InitScreen();
}

TEST(Palettes, StandardColoursOnAFourBitScreenTakeTheEntriesThatShowThem)
{
    // The eight corner colours a viewer dithers to: all of them are VGA
    // colours already, so realising them changes no entry and the window
    // system's navy (4) and teal (6) stay.
    ASSERT_TRUE(ts::gdi::InitScreen(16, 16, 4));
    const HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> store(4 + 8 * 4);
    auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 8;
    for (int i = 0; i < 8; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i & 4 ? 255 : 0), static_cast<BYTE>(i & 2 ? 255 : 0),
            static_cast<BYTE>(i & 1 ? 255 : 0), 0};
    const HPALETTE p = CreatePalette(lp);
    SelectPalette(dc, p, FALSE);
    EXPECT_EQ(RealizePalette(dc), 0u);
    for (const int i : {4, 6}) {
        PALETTEENTRY e{};
        GetSystemPaletteEntries(dc, static_cast<UINT>(i), 1, &e);
        const auto& vga = ts::gdi::StandardColours16()[static_cast<std::size_t>(i)];
        EXPECT_EQ(RGB(e.peRed, e.peGreen, e.peBlue), RGB(vga.r, vga.g, vga.b)) << i;
    }
    // Each palette colour draws as the entry holding it: pure red is 9.
    SetPixel(dc, 2, 2, PALETTEINDEX(4));
    EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 2, 2), 9u);
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(p);
    DeleteDC(dc);
    ts::gdi::InitScreen();
}

} // namespace
