// Block transfers: copies, stretches, monochrome rules, pattern operations
// and the cut at the source edge.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/palette.h"
#include "tests/platform/gdi/canvas.h"

using gdi_test::Canvas;
using ts::gdi::Surface;

namespace {

// A memory DC holding a w x h 24-bit bitmap whose pixel (x, y) is
// RGB(x * 10, y * 10, 7).
struct Source {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    // Steps of ten keep neighbouring pixels clearly apart, and each channel fits its byte while w
    // and h are at most 26: column 25 gives 250.
    Source(int w, int h, int bpp = 24)
    {
        dc = CreateCompatibleDC(0);
        bmp = CreateBitmap(w, h, 1, static_cast<UINT>(bpp), nullptr);
        old = SelectObject(dc, bmp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(dc, x, y, RGB(x * 10, y * 10, 7));
    }
    ~Source()
    {
        // The bitmap cannot be deleted while a DC holds it, so the DC's first bitmap goes back in
        // before both are freed.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
};

TEST(Blits, CopyOneToOneWithOffsetsAndClip)
{
    Source src(8, 6);
    Canvas cv(20, 12);
    ASSERT_TRUE(BitBlt(cv.dc, 5, 3, 4, 3, src.dc, 2, 1, SRCCOPY));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool in = x >= 5 && x < 9 && y >= 3 && y < 6;
            // Destination (x, y) shows source (x - 5 + 2, y - 3 + 1). The corner (5, 3) thus shows
            // source (2, 1), which is RGB(20, 10, 7).
            ASSERT_EQ(cv.at(x, y), in ? RGB((x - 3) * 10, (y - 2) * 10, 7) : 0u) << x << "," << y;
        }
    // Clipped to a rectangle of the destination.
    Canvas clipped(20, 12);
    // The copy covers columns 5 to 8 and the clip leaves 6 and 7. Columns 5 and 8 must stay black,
    // and column 6 must still show source column 3, so clipping does not shift the picture.
    IntersectClipRect(clipped.dc, 6, 0, 8, 20);
    BitBlt(clipped.dc, 5, 3, 4, 3, src.dc, 2, 1, SRCCOPY);
    EXPECT_EQ(clipped.at(5, 3), 0u);
    EXPECT_EQ(clipped.at(6, 3), RGB(30, 10, 7));
    EXPECT_EQ(clipped.at(8, 3), 0u);
}

TEST(Blits, SourceIsCutAtItsEdge)
{
    Source src(4, 4);
    Canvas cv(12, 12, 24, 0x55);
    BitBlt(cv.dc, 0, 0, 10, 10, src.dc, 1, 2, SRCCOPY);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Starting at (1, 2), a 4 x 4 source has only 3 columns and 2 rows left. The rest of
            // the 10 x 10 request must keep the 0x55 fill, which tells untouched pixels from ones
            // painted black.
            const bool in = x < 3 && y < 2;
            ASSERT_EQ(cv.at(x, y), in ? RGB((x + 1) * 10, (y + 2) * 10, 7) : 0x555555u) << x << "," << y;
        }
}

TEST(Blits, StretchByWholeFactorsColourOnColour)
{
    Source src(6, 4);
    struct Case {
        // Each extent is a whole multiple or a whole fraction of the source's. For the 3 x 2 case,
        // destination column 1 reads source column 1 * 6 / 3 = 2.
        int dw, dh, sw, sh;
    } cases[] = {{12, 8, 6, 4}, {24, 16, 6, 4}, {3, 2, 6, 4}, {2, 1, 6, 4}, {18, 4, 6, 4}};
    for (const Case& c : cases) {
        Canvas cv(30, 20);
        SetStretchBltMode(cv.dc, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(cv.dc, 1, 2, c.dw, c.dh, src.dc, 0, 0, c.sw, c.sh, SRCCOPY));
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                // Nearest sample: source column floor(x * sw / dw).
                const int sx = x * c.sw / c.dw, sy = y * c.sh / c.dh;
                ASSERT_EQ(cv.at(1 + x, 2 + y), RGB(sx * 10, sy * 10, 7)) << c.dw << "x" << c.dh << " at " << x << "," << y;
            }
        // The pixels just past the right and bottom edges must still be black, so the stretch
        // stops at dw and dh.
        EXPECT_EQ(cv.at(1 + c.dw, 2), 0u);
        EXPECT_EQ(cv.at(1, 2 + c.dh), 0u);
    }
}

TEST(Blits, MonochromeAndColourConversionRules)
{
    // Mono to colour: 0 bits take the text colour, 1 bits the background.
    const HDC mono = CreateCompatibleDC(0);
    // The first byte of a row in memory holds its leftmost pixels, with the high bit first. In
    // 0x00A0 that is the low byte 0xA0, so the four pixels are 1, 0, 1, 0.
    const std::uint16_t rows[2] = {0x00A0, 0x0050};  // 1010.... / 0101....
    const HBITMAP bmp = CreateBitmap(4, 2, 1, 1, rows);
    const HGDIOBJ old = SelectObject(mono, bmp);
    Canvas cv(4, 2);
    SetTextColor(cv.dc, RGB(200, 0, 0));
    SetBkColor(cv.dc, RGB(0, 0, 200));
    BitBlt(cv.dc, 0, 0, 4, 2, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(cv.at(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(cv.at(1, 0), RGB(200, 0, 0));
    EXPECT_EQ(cv.at(0, 1), RGB(200, 0, 0));
    EXPECT_EQ(cv.at(1, 1), RGB(0, 0, 200));

    // Colour to mono: the source DC's background colour becomes white.
    Source src(4, 2);
    // Only pixel (2, 1) of the source has exactly this colour, so just one bit of the monochrome
    // bitmap may be set.
    SetBkColor(src.dc, RGB(20, 10, 7));
    BitBlt(mono, 0, 0, 4, 2, src.dc, 0, 0, SRCCOPY);
    const Surface* m = ts::gdi::SurfaceOfBitmap(bmp);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(ts::gdi::GetPixelValue(*m, x, y), (x == 2 && y == 1) ? 1u : 0u) << x << "," << y;
    SelectObject(mono, old);
    DeleteDC(mono);
    DeleteObject(bmp);
}

TEST(Blits, TernaryOperationsOnPixelValues)
{
    const COLORREF s = RGB(0xC3, 0x5A, 0x0F), d = RGB(0x96, 0x3C, 0xF0), p = RGB(0x11, 0xEE, 0x44);
    // The expected values use C operators on whole colours. The mask 0xFFFFFF drops the top byte
    // that ~ sets, which a pixel read back does not have. For SRCERASE the red channel is 0xC3 &
    // 0x69 = 0x41, where 0x69 is the inverse of 0x96.
    const struct {
        DWORD rop;
        COLORREF want;
    } cases[] = {
        {SRCCOPY, s},
        {SRCPAINT, s | d},
        {SRCAND, s & d},
        {SRCINVERT, s ^ d},
        {SRCERASE, s & (~d & 0xFFFFFF)},
        {NOTSRCCOPY, ~s & 0xFFFFFF},
        {NOTSRCERASE, ~(s | d) & 0xFFFFFF},
        {MERGECOPY, p & s},
        {MERGEPAINT, (~s & 0xFFFFFF) | d},
        {PATCOPY, p},
        {PATPAINT, p | (~s & 0xFFFFFF) | d},
        {PATINVERT, p ^ d},
        {DSTINVERT, ~d & 0xFFFFFF},
        {BLACKNESS, 0},
        {WHITENESS, 0xFFFFFF},
    };
    Canvas src(1, 1);
    SetPixel(src.dc, 0, 0, s);
    for (const auto& c : cases) {
        // A new canvas for each operation makes the destination start as d again, not as the last
        // result.
        Canvas cv(1, 1);
        SetPixel(cv.dc, 0, 0, d);
        const HBRUSH brush = CreateSolidBrush(p);
        const HGDIOBJ old = SelectObject(cv.dc, brush);
        ASSERT_TRUE(BitBlt(cv.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop)) << std::hex << c.rop;
        EXPECT_EQ(cv.at(0, 0), c.want) << std::hex << c.rop;
        // The brush has to leave the DC before it can be deleted.
        SelectObject(cv.dc, old);
        DeleteObject(brush);
    }
}

TEST(Blits, PatternBrushFollowsTheBrushOrigin)
{
    // A pattern with a single white pixel at (0, 0) of the 8 x 8 cell.
    const std::uint16_t rows[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};
    const HBITMAP bmp = CreateBitmap(8, 8, 1, 1, rows);
    const HBRUSH brush = CreatePatternBrush(bmp);
    for (auto [ox, oy] : {std::pair{0, 0}, std::pair{3, 5}, std::pair{7, 1}}) {
        Canvas cv(20, 20);
        // The DC itself sits at (2, 1) of the surface, as a window DC would.
        ts::gdi::SetSurfaceDCOrigin(cv.dc, 2, 1);
        // A monochrome pattern takes its colours from the DC, 1 bits the background and 0 bits the
        // text colour, so the single set bit comes out white.
        SetBkColor(cv.dc, RGB(255, 255, 255));
        SetTextColor(cv.dc, RGB(0, 0, 0));
        SetBrushOrg(cv.dc, ox, oy);
        SelectObject(cv.dc, brush);
        PatBlt(cv.dc, 0, 0, 16, 16, PATCOPY);
        for (int y = 1; y < 17; ++y)
            for (int x = 2; x < 18; ++x) {
                // White recurs every 8 pixels from the DC origin plus the brush origin: for (3, 5)
                // at columns 5 and 13, rows 6 and 14. The mask also wraps negative differences, as
                // -3 & 7 is 5, so the pattern carries on to the left of and above its origin.
                const bool white = ((x - 2 - ox) & 7) == 0 && ((y - 1 - oy) & 7) == 0;
                ASSERT_EQ(cv.at(x, y), white ? RGB(255, 255, 255) : 0u) << ox << "," << oy << " at " << x << "," << y;
            }
        // The brush outlives this canvas, so it is taken out of the DC before the canvas goes.
        SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
    }
    DeleteObject(brush);
    DeleteObject(bmp);
}

TEST(Blits, DstInvertTwiceAndOverlappingCopyWithinOneSurface)
{
    Canvas cv(16, 16, 8);
    cv.noise();
    const auto before = cv.snapshot();
    // Inversion undoes itself, so the second call must bring back every byte. The check in between
    // shows that the first call changed something.
    PatBlt(cv.dc, 2, 3, 9, 7, DSTINVERT);
    EXPECT_NE(cv.snapshot(), before);
    PatBlt(cv.dc, 2, 3, 9, 7, DSTINVERT);
    EXPECT_EQ(cv.snapshot(), before);

    // Scrolling a block down and right by one reads the old pixels.
    Canvas sc(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixel(sc.dc, x, y, RGB(x, y, 0));
    // Source and destination share the pixels from (1, 1) to (5, 5). A plain copy from the top
    // left would read pixels it had already overwritten: (2, 2) would get the value of (0, 0)
    // instead of that of (1, 1).
    BitBlt(sc.dc, 1, 1, 6, 6, sc.dc, 0, 0, SRCCOPY);
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x) ASSERT_EQ(sc.at(x, y), RGB(x - 1, y - 1, 0));
}

TEST(Blits, IndexedBitmapsOfTheScreenCopyIndicesUnchanged)
{
    // This replaces the screen that all tests in the process share; the InitScreen() at the end
    // puts the default one back.
    ASSERT_TRUE(ts::gdi::InitScreen(32, 16, 8));
    const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const HDC mem = CreateCompatibleDC(screen);
    const HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 8);
    const HGDIOBJ old = SelectObject(mem, bmp);
    Surface* s = ts::gdi::SurfaceOfBitmap(bmp);
    // The values 100 to 163 are distinct and fit in 8 bits. They are written as indices, not
    // colours, so a copy that went through a colour match could show up as a changed index.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ts::gdi::SetPixelValue(*s, x, y, static_cast<std::uint32_t>(x * 8 + y + 100));
    BitBlt(screen, 4, 4, 8, 8, mem, 0, 0, SRCCOPY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 4 + x, 4 + y), static_cast<std::uint32_t>(x * 8 + y + 100));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteDC(screen);
    DeleteObject(bmp);
    ts::gdi::InitScreen();
}

TEST(Blits, CopiesWithinOneSurfaceReadThePixelsFromBefore)
{
    // A block copied or stretched within one surface gives what the same
    // block gives from an unchanged twin of it: up, down, mirrored, and with
    // the source partly above or below the surface.
    struct Case {
        int x, y, w, h, sx, sy, sw, sh;
    } cases[] = {
        {0, 0, 12, 9, 3, 4, 12, 9}, // up and left
        {2, 5, 12, 9, 0, 0, 12, 9}, // down and right
        {1, 1, 14, 12, 2, -4, 14, 12}, // from above the surface
        {0, 3, 16, 10, 0, 10, 16, 10}, // from below it
        {15, 2, -12, 9, 1, 4, 12, 9}, // mirrored across
        {0, 0, 16, 14, 4, 3, 6, 5}, // enlarged over its own source
    };
    for (int bpp : {8, 24})
        for (const Case& c : cases) {
            Canvas inPlace(16, 14, bpp), twin(16, 14, bpp), out(16, 14, bpp);
            inPlace.noise(77);
            twin.noise(77);
            out.noise(77);
            SetStretchBltMode(inPlace.dc, COLORONCOLOR);
            SetStretchBltMode(out.dc, COLORONCOLOR);
            ASSERT_TRUE(StretchBlt(inPlace.dc, c.x, c.y, c.w, c.h, inPlace.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
            ASSERT_TRUE(StretchBlt(out.dc, c.x, c.y, c.w, c.h, twin.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
            EXPECT_EQ(inPlace.snapshot(), out.snapshot())
                << bpp << " " << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
        }
}

TEST(Blits, ManyColoursIntoAPaletteBitmapTakeTheNearestEntries)
{
    // 520 different colours in one copy, more than the first colour table
    // of a drawing call holds: each still gets its nearest palette entry.
    Source src(20, 26);
    Canvas cv(20, 26, 8);
    ASSERT_TRUE(BitBlt(cv.dc, 0, 0, 20, 26, src.dc, 0, 0, SRCCOPY));
    const auto& colours = *cv.surface->palette;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 20; ++x) {
            const ts::gdi::Rgb c{static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 7};
            ASSERT_EQ(cv.value(x, y), static_cast<std::uint32_t>(ts::gdi::NearestIndex(colours, c))) << x << "," << y;
        }
}

TEST(Blits, DevicePatternBrushOnAPaletteScreenPaintsItsIndices)
{
    // Entries no palette has realised yet are black in the system palette;
    // a pattern of them must still paint its values, as a blit would.
    for (const int bpp : {8, 4}) {
        ASSERT_TRUE(ts::gdi::InitScreen(32, 32, bpp));
        const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        const HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 8);
        Surface* s = ts::gdi::SurfaceOfBitmap(bmp);
        auto valueAt = [&](int x, int y) { return static_cast<std::uint32_t>((x * 8 + y + 100) % (1 << bpp)); };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ts::gdi::SetPixelValue(*s, x, y, valueAt(x, y));
        const HBRUSH brush = CreatePatternBrush(bmp);
        const RECT r{3, 5, 27, 30};
        FillRect(screen, &r, brush);
        const HGDIOBJ oldBrush = SelectObject(screen, brush);
        PatBlt(screen, 0, 0, 2, 2, PATCOPY);
        SelectObject(screen, oldBrush);
        for (int y = 5; y < 30; ++y)
            for (int x = 3; x < 27; ++x)
                ASSERT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), x, y), valueAt(x & 7, y & 7))
                    << bpp << " bits at " << x << "," << y;
        EXPECT_EQ(ts::gdi::GetPixelValue(ts::gdi::Screen(), 1, 1), valueAt(1, 1)) << bpp;
        // On a 24-bit page the same brush goes through its colours.
        Canvas page(8, 8);
        FillRect(page.dc, &r, brush);
        EXPECT_EQ(page.at(4, 6), ts::gdi::ReadPixel(*s, 4, 6)) << bpp;
        DeleteObject(brush);
        DeleteObject(bmp);
        DeleteDC(screen);
    }
    ts::gdi::InitScreen();
}

TEST(Blits, OppositeExtentsMirror)
{
    Source src(5, 3);
    struct Case {
        const char* what;
        // A negative extent runs backwards from its start, so source x 4 with width -5 covers
        // columns 4 down to 0. When both sides run backwards, the two flips cancel.
        int x, y, w, h, sx, sy, sw, sh;
        bool flipX, flipY;
    } cases[] = {
        {"source backwards", 0, 0, 5, 3, 4, 0, -5, 3, true, false},
        {"destination backwards", 4, 0, -5, 3, 0, 0, 5, 3, true, false},
        {"both backwards", 4, 0, -5, 3, 4, 0, -5, 3, false, false},
        {"upside down", 0, 2, 5, -3, 0, 0, 5, 3, false, true},
    };
    for (const Case& c : cases) {
        Canvas cv(5, 3);
        ASSERT_TRUE(StretchBlt(cv.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY)) << c.what;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const int fx = c.flipX ? 4 - x : x, fy = c.flipY ? 2 - y : y;
                ASSERT_EQ(cv.at(x, y), RGB(fx * 10, fy * 10, 7)) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(Blits, StretchedPixelsSampleTheNearestSourcePixel)
{
    // Destination pixel i of an extent d over s source pixels shows source
    // pixel floor(i * s / d) (counted from the far end when mirrored), for
    // uneven ratios both ways, mirrored extents and a clipped destination.
    struct Case {
        int dx, dw, sw, dy, dh, sh;
    } cases[] = {
        {0, 19, 7, 0, 11, 5}, // enlarged by uneven factors
        {0, 7, 19, 0, 5, 13}, // shrunk
        {0, 13, 13, 0, 9, 9}, // one to one
        {18, -17, 6, 10, -9, 4}, // mirrored both ways
        {-5, 24, 9, -3, 16, 7}, // starting left of and above the canvas
    };
    Source src(20, 14);
    for (const Case& c : cases) {
        Canvas cv(20, 12, 24, 0x55);
        SetStretchBltMode(cv.dc, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(cv.dc, c.dx, c.dy, c.dw, c.dh, src.dc, 1, 2, c.sw, c.sh, SRCCOPY));
        const int adw = std::abs(c.dw), adh = std::abs(c.dh);
        const int left = c.dw < 0 ? c.dx + c.dw + 1 : c.dx, top = c.dh < 0 ? c.dy + c.dh + 1 : c.dy;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                int i = x - left, j = y - top;
                if (i < 0 || i >= adw || j < 0 || j >= adh) {
                    ASSERT_EQ(cv.at(x, y), RGB(0x55, 0x55, 0x55)) << c.dw << " " << x << "," << y;
                    continue;
                }
                if (c.dw < 0) i = adw - 1 - i;
                if (c.dh < 0) j = adh - 1 - j;
                const int sx = 1 + i * c.sw / adw, sy = 2 + j * c.sh / adh;
                ASSERT_EQ(cv.at(x, y), RGB(sx * 10, sy * 10, 7)) << c.dw << " " << x << "," << y;
            }
    }
}

TEST(Blits, HugeStretchShowsTheRightSourcePixels)
{
    // A 6 x 4 source zoomed 1000 times: the canvas sees a window deep inside.
    Source src(6, 4);
    Canvas cv(20, 20);
    // The picture begins 2990 pixels left of the canvas and 1990 above it. Canvas column 0 is
    // therefore in source column 2990 / 1000 = 2, and column 10 is the first of source column 3.
    // Rows change from 1 to 2 at canvas row 10, so all four source pixels around that corner are
    // visible.
    ASSERT_TRUE(StretchBlt(cv.dc, -2990, -1990, 6000, 4000, src.dc, 0, 0, 6, 4, SRCCOPY));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int sx = (x + 2990) / 1000, sy = (y + 1990) / 1000;
            ASSERT_EQ(cv.at(x, y), RGB(sx * 10, sy * 10, 7)) << x << "," << y;
        }
}

TEST(Blits, ShrinkingModesCombineOrSample)
{
    // A 24-bit source, white with one black column at x = 5 and a colour
    // pair in the last row; shrunk 4:1 across and 2:1 down.
    Canvas src(16, 4, 24, 0xFF);
    // Column 5 falls in source columns 4 to 7, which shrink to destination column 1. Combining
    // with AND makes that column black, combining with OR leaves it white, and sampling reads
    // column 4 and misses the black one.
    for (int y = 0; y < 4; ++y) SetPixel(src.dc, 5, y, 0);
    SetPixel(src.dc, 8, 3, RGB(0xF0, 0x0F, 0xFF));
    SetPixel(src.dc, 9, 3, RGB(0x3C, 0xFF, 0x0F));
    struct Case {
        int mode;
        // For BLACKONWHITE, column2Bottom is the AND of the colour pair with the white pixels
        // around it, RGB(0x30, 0x0F, 0x0F).
        COLORREF column1, column2Bottom;
    } cases[] = {
        {BLACKONWHITE, RGB(0, 0, 0), RGB(0xF0 & 0x3C, 0x0F & 0xFF, 0xFF & 0x0F)},
        {WHITEONBLACK, RGB(255, 255, 255), RGB(255, 255, 255)},
        {COLORONCOLOR, RGB(255, 255, 255), RGB(255, 255, 255)},  // samples (4, y) and (8, 2)
    };
    for (const Case& c : cases) {
        Canvas cv(4, 2);
        SetStretchBltMode(cv.dc, c.mode);
        ASSERT_TRUE(StretchBlt(cv.dc, 0, 0, 4, 2, src.dc, 0, 0, 16, 4, SRCCOPY));
        EXPECT_EQ(cv.at(1, 0), c.column1) << c.mode;  // source columns 4..7
        EXPECT_EQ(cv.at(1, 1), c.column1) << c.mode;
        EXPECT_EQ(cv.at(0, 0), RGB(255, 255, 255)) << c.mode;
        EXPECT_EQ(cv.at(2, 1), c.column2Bottom) << c.mode;  // source columns 8..11, rows 2..3
    }
    // Enlarging samples in every mode.
    Canvas big(32, 8);
    StretchBlt(big.dc, 0, 0, 32, 8, src.dc, 0, 0, 16, 4, SRCCOPY);
    // At twice the size, column 10 reads source column 5, the black one, and column 12 reads
    // column 6. The canvas keeps its default mode, BLACKONWHITE, so that mode must not spread the
    // black when enlarging.
    EXPECT_EQ(big.at(10, 0), 0u);
    EXPECT_EQ(big.at(12, 0), RGB(255, 255, 255));
}

} // namespace
