// Device contexts: mapping, clipping, surface DCs for windows, saved
// states, and the objects and handles behind them.
#include <gtest/gtest.h>

#include "tests/platform/gdi/canvas.h"

using gdi_test::Canvas;
using gdi_test::Picture;

namespace {

// Sets state on a DC, then checks it through returned values or through pixels read back from the
// surface below. Many getters and setters pack a pair into a DWORD, x in the low word and y in the
// high one, both signed 16-bit, so negative halves are cast through WORD when expected values are
// built. Objects and handles live in tables shared by the tests, so what is selected has to be
// deselected, or its DC deleted, before the object can go. The screen is shared too, and the test
// that resizes it sets it up again at the end.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Device is (logical - window origin) * viewport extent / window extent + viewport origin, and
// DPtoLP runs it backwards. For (3, 3): 3 * 128 / 256 = 1.5 rounds to 2, giving x 12, and 3 * -50
// / 100 = -1.5 rounds to -2, giving y 58.
TEST(Mapping, AnisotropicLogicalToDeviceAndBack)
{
    Canvas cv(4, 4);
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    // The histogram space: 256 x 100 logical units in a 128 x 50 area, y up.
    SetWindowExt(cv.dc, 256, 100);
    SetViewportExt(cv.dc, 128, -50);
    SetWindowOrg(cv.dc, 0, 0);
    SetViewportOrg(cv.dc, 10, 60);
    struct Case {
        POINT logical, device;
    } cases[] = {{{0, 0}, {10, 60}}, {{256, 100}, {138, 10}}, {{1, 1}, {11, 59}}, {{3, 3}, {12, 58}},
                 {{-5, -7}, {7, 64}}, {{255, 99}, {138, 10}}, {{2, 2}, {11, 59}}};
    // Halves round away from zero: 0.5 -> 1, -0.5 -> -1, -2.5 -> -3.
    for (const Case& c : cases) {
        // A copy, because LPtoDP overwrites its points and the messages still need the logical
        // ones.
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(cv.dc, &p, 1));
        EXPECT_EQ(p.x, c.device.x) << c.logical.x << "," << c.logical.y;
        EXPECT_EQ(p.y, c.device.y) << c.logical.x << "," << c.logical.y;
    }
    // A zoom of 4: device back to logical rounds to nearest.
    SetWindowExt(cv.dc, 1, 1);
    SetViewportExt(cv.dc, 4, 4);
    SetViewportOrg(cv.dc, 0, 0);
    // The window origin is added after the division: device 6 gives 6 / 4 = 1.5, rounded to 2,
    // plus 10 is 12, while device 5 gives 1.25 and ends at 11.
    SetWindowOrg(cv.dc, 10, 20);
    POINT d[] = {{0, 0}, {4, 8}, {5, 9}, {6, 10}, {-4, -4}};
    ASSERT_TRUE(DPtoLP(cv.dc, d, 5));
    const POINT want[] = {{10, 20}, {11, 22}, {11, 22}, {12, 23}, {9, 19}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d[i].x, want[i].x) << i;
        EXPECT_EQ(d[i].y, want[i].y) << i;
    }
}

TEST(Mapping, IsotropicKeepsUnitsSquareWithTheSmallerScale)
{
    struct Case {
        int winX, winY, vpX, vpY; // set in this order
        int wantX, wantY; // viewport extent afterwards
    } cases[] = {
        {100, 100, 400, -200, 200, -200}, // x scale 4, y scale 2: x shrinks to 2, y keeps its sign
        {100, 100, 200, 400, 200, 200}, // y shrinks
        {-50, 100, 300, 300, 150, 300}, // x scale 6, y 3: x shrinks to 50 * 3, its sign kept
        {3, 7, 10, 10, 4, 10}, // y scale 10/7: x gets 3 * 10/7 = 4.29, rounded to 4
        {6, 7, 10, 10, 9, 10}, // 6 * 10/7 = 8.57, rounded to 9
        {100, 100, -300, -300, -300, -300}, // equal scales stay as they are
    };
    for (const Case& c : cases) {
        Canvas cv(4, 4);
        SetMapMode(cv.dc, MM_ISOTROPIC);
        SetWindowExt(cv.dc, c.winX, c.winY);
        // The viewport extent comes last, so both requested values are fitted to the window extent
        // already in place.
        SetViewportExt(cv.dc, c.vpX, c.vpY);
        const DWORD ext = GetViewportExt(cv.dc);
        // The cast brings the sign back: -200 is held as 0xFF38 and would otherwise read as 65336.
        EXPECT_EQ(static_cast<std::int16_t>(LOWORD(ext)), c.wantX)
            << c.winX << "x" << c.winY << " in " << c.vpX << "x" << c.vpY;
        EXPECT_EQ(static_cast<std::int16_t>(HIWORD(ext)), c.wantY)
            << c.winX << "x" << c.winY << " in " << c.vpX << "x" << c.vpY;
    }
    // A logical square maps to a device square; anisotropic does not adjust.
    Canvas cv(4, 4);
    SetMapMode(cv.dc, MM_ISOTROPIC);
    SetWindowExt(cv.dc, 10, 10);
    // Scales 4 and 2 leave a viewport of 20 x -20, so the logical point (10, 10) lands at (20,
    // -20).
    SetViewportExt(cv.dc, 40, -20);
    POINT p{10, 10};
    LPtoDP(cv.dc, &p, 1);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, -20);
    // Changing the window extent afterwards adjusts again.
    SetWindowExt(cv.dc, 20, 10);
    EXPECT_EQ(GetViewportExt(cv.dc), static_cast<DWORD>(MAKELONG(20, static_cast<WORD>(-10))));
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    SetViewportExt(cv.dc, 40, -20);
    EXPECT_EQ(GetViewportExt(cv.dc), static_cast<DWORD>(MAKELONG(40, static_cast<WORD>(-20))));
}

TEST(Mapping, TextModeIgnoresExtentsAndSettersReturnThePrevious)
{
    Canvas cv(4, 4);
    EXPECT_EQ(GetMapMode(cv.dc), MM_TEXT);
    // In MM_TEXT the call reports the old 1 x 1 and changes nothing, as the next line confirms.
    EXPECT_EQ(SetWindowExt(cv.dc, 5, 5), static_cast<DWORD>(MAKELONG(1, 1)));
    EXPECT_EQ(GetWindowExt(cv.dc), static_cast<DWORD>(MAKELONG(1, 1)));
    EXPECT_EQ(SetViewportOrg(cv.dc, 3, -4), 0u);
    // Returns the origin set just before. Without the WORD cast the sign bits of -4 would not stay
    // within their half.
    EXPECT_EQ(SetViewportOrg(cv.dc, 0, 0), static_cast<DWORD>(MAKELONG(3, static_cast<WORD>(-4))));
    EXPECT_EQ(SetMapMode(cv.dc, MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(SetROP2(cv.dc, R2_NOTXORPEN), R2_COPYPEN);
    EXPECT_EQ(SetROP2(cv.dc, 0), 0);  // refused
    EXPECT_EQ(GetROP2(cv.dc), R2_NOTXORPEN);
    EXPECT_EQ(SetBkMode(cv.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetStretchBltMode(cv.dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(SetBkColor(cv.dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetTextColor(cv.dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    POINT old{};
    // The Ex form returns success and hands the old origin back through the POINT instead of
    // packing it.
    EXPECT_TRUE(SetWindowOrgEx(cv.dc, 7, 8, &old));
    EXPECT_EQ(old.x, 0);
    EXPECT_EQ(GetWindowOrg(cv.dc), static_cast<DWORD>(MAKELONG(7, 8)));
    OffsetWindowOrg(cv.dc, 1, 1);
    EXPECT_EQ(GetWindowOrg(cv.dc), static_cast<DWORD>(MAKELONG(8, 9)));
}

TEST(Clipping, RectanglesAndRegionsCombine)
{
    Canvas cv(10, 6, 24, 0xFF);
    EXPECT_EQ(IntersectClipRect(cv.dc, 1, 1, 8, 5), SIMPLEREGION);
    // Right and bottom edges are exclusive: the clip was 7 x 4 = 28 pixels, and the 2 x 2 hole
    // leaves 24. A hole inside does not change the bounding box.
    EXPECT_EQ(ExcludeClipRect(cv.dc, 3, 2, 5, 4), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(cv.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 8);
    const RECT all{0, 0, 10, 6};
    FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(cv.mask(kWhite), Picture({"..........", ".#######..", ".##..###..", ".##..###..", ".#######..",
                                        ".........."}));
    EXPECT_FALSE(PtVisible(cv.dc, 3, 2));
    EXPECT_TRUE(PtVisible(cv.dc, 2, 2));
    // One visible pixel is enough for RectVisible: edge covers x 4 and 5 in row 3, and 5 lies just
    // past the hole. The third rectangle starts at 8, the clip's exclusive right edge.
    const RECT hole{3, 2, 5, 4}, edge{4, 3, 6, 4}, outside{8, 0, 10, 6};
    EXPECT_FALSE(RectVisible(cv.dc, &hole));
    EXPECT_TRUE(RectVisible(cv.dc, &edge));
    EXPECT_FALSE(RectVisible(cv.dc, &outside));
    // The hole moves along with the clip and now covers columns 4 and 5, so (3, 2) opens and (4,
    // 2) closes.
    EXPECT_EQ(OffsetClipRgn(cv.dc, 1, 0), COMPLEXREGION);
    EXPECT_TRUE(PtVisible(cv.dc, 3, 2));
    EXPECT_FALSE(PtVisible(cv.dc, 4, 2));
    OffsetClipRgn(cv.dc, -1, 0);

    // SelectClipRgn replaces the clip with a copy of the region.
    const HRGN rgn = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(SelectClipRgn(cv.dc, rgn), SIMPLEREGION);
    // Moving the region afterwards must not move the clip. The white fill still reaches (1, 1), so
    // the count is 37; a clip that followed would leave it at 36.
    OffsetRgn(rgn, 5, 5);
    const RECT wipe{0, 0, 10, 6};
    FillRect(cv.dc, &wipe, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(cv.count(kWhite), 60 - 24 + 1);  // only (1, 1) was black
    // A null region takes the clip away, so even the last pixel of the canvas is visible.
    EXPECT_EQ(SelectClipRgn(cv.dc, 0), SIMPLEREGION);
    EXPECT_TRUE(PtVisible(cv.dc, 9, 5));
    DeleteObject(rgn);
}

TEST(Clipping, ClipRectUsesLogicalAndClipRegionDeviceCoordinates)
{
    Canvas cv(12, 12, 24, 0xFF);
    SetViewportOrg(cv.dc, 4, 4);
    IntersectClipRect(cv.dc, 0, 0, 2, 2);  // logical: device 4..5
    EXPECT_TRUE(PtVisible(cv.dc, 1, 1));
    EXPECT_FALSE(PtVisible(cv.dc, 2, 2));
    const HRGN rgn = CreateRectRgn(0, 0, 2, 2);  // device 0..1
    SelectClipRgn(cv.dc, rgn);
    // PtVisible takes logical points: with the viewport origin at (4, 4), (-4, -4) is device (0,
    // 0), inside the region, and (0, 0) is device (4, 4), outside it.
    EXPECT_TRUE(PtVisible(cv.dc, -4, -4));
    EXPECT_FALSE(PtVisible(cv.dc, 0, 0));
    DeleteObject(rgn);
}

// Window DCs: drawing in client coordinates lands at the client origin on
// the surface and stays inside the visible region the window system gives.
TEST(SurfaceDCs, OriginAndVisibleRegion)
{
    auto screen = ts::gdi::MakeSurface(16, 10, 24, nullptr);
    std::fill(screen->bits.begin(), screen->bits.end(), 0xFF);
    const HRGN visible = CreateRectRgn(3, 2, 12, 8);
    const HRGN covered = CreateRectRgn(8, 2, 12, 5);  // another window on top
    // Leaves an L-shaped region in surface coordinates, so neither its bounding box nor the DC
    // origin alone could give the expected picture.
    CombineRgn(visible, visible, covered, RGN_DIFF);
    const HDC dc = ts::gdi::CreateSurfaceDC(screen.get(), 3, 2, visible);
    DeleteObject(covered);
    OffsetRgn(visible, 100, 100);  // the DC kept its own copy
    // Larger than the visible region on purpose, so the region has to stop the fill on the right
    // and at the bottom.
    const RECT client{0, 0, 20, 20};
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    auto black = [&](int x, int y) { return ts::gdi::ReadPixel(*screen, x, y) == 0; };
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool want = x >= 3 && x < 12 && y >= 2 && y < 8 && !(x >= 8 && y < 5);
            ASSERT_EQ(black(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(GetDCOrg(dc), static_cast<DWORD>(MAKELONG(3, 2)));
    // The window moves; its DC follows.
    std::fill(screen->bits.begin(), screen->bits.end(), 0xFF);
    // Both calls matter for the pixel below: with the old origin it would land at (3, 2), and with
    // the old region (0, 0) would be cut off. Passing 0 lifts the region.
    ASSERT_TRUE(ts::gdi::SetSurfaceDCOrigin(dc, 0, 0));
    ASSERT_TRUE(ts::gdi::SetSurfaceDCVisible(dc, 0));
    SetPixel(dc, 0, 0, RGB(1, 2, 3));
    EXPECT_EQ(ts::gdi::ReadPixel(*screen, 0, 0), RGB(1, 2, 3));
    // Back to defaults on reuse.
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, GetStockObject(NULL_PEN));
    ASSERT_TRUE(ts::gdi::ResetSurfaceDC(dc));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    // SelectObject returns the previous pen, which shows that the reset had already put the black
    // pen back in place of the null pen.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(ts::gdi::ReleaseSurfaceDC(dc));
    // The first release ended the handle, so the second is refused.
    EXPECT_FALSE(ts::gdi::ReleaseSurfaceDC(dc));
    DeleteObject(visible);
}

TEST(SavedStates, RestoreBringsBackObjectsMappingAndClip)
{
    Canvas cv(8, 8);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const int level = SaveDC(cv.dc);
    EXPECT_EQ(level, 1);
    SelectObject(cv.dc, pen);
    SetViewportOrg(cv.dc, 2, 2);
    IntersectClipRect(cv.dc, 0, 0, 1, 1);
    // The second level holds the pen, the shifted origin and the small clip; the raster operation
    // set next belongs to no saved level.
    EXPECT_EQ(SaveDC(cv.dc), 2);
    SetROP2(cv.dc, R2_NOT);
    EXPECT_FALSE(DeleteObject(pen));  // still selected
    // A negative number counts back from the newest state, so -1 undoes the raster operation and
    // keeps the origin at (2, 2).
    ASSERT_TRUE(RestoreDC(cv.dc, -1));
    EXPECT_EQ(GetROP2(cv.dc), R2_COPYPEN);
    EXPECT_EQ(GetViewportOrg(cv.dc), static_cast<DWORD>(MAKELONG(2, 2)));
    // A positive number names a level. Going back to 1 drops the pen, origin and clip together and
    // uses the level up, so restoring it again fails below.
    ASSERT_TRUE(RestoreDC(cv.dc, level));
    EXPECT_EQ(GetViewportOrg(cv.dc), 0u);
    EXPECT_TRUE(PtVisible(cv.dc, 7, 7));
    EXPECT_FALSE(RestoreDC(cv.dc, 1));
    EXPECT_TRUE(DeleteObject(pen));  // no longer selected anywhere
}

TEST(Objects, StockObjectsSelectionAndHandles)
{
    // Compared twice further down: everything made here must be gone again, and asking for stock
    // objects must not raise the count.
    const std::size_t before = ts::gdi::GdiObjectCount();
    for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN,
                  NULL_PEN, SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_PALETTE, SYSTEM_FIXED_FONT})
        EXPECT_NE(GetStockObject(i), 0) << i;
    // No stock object has the index 9.
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));

    LOGBRUSH lb{};
    // GetObject returns the number of bytes it filled in.
    EXPECT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    LOGPEN lp{};
    const HPEN pen = CreatePen(PS_SOLID, 3, RGB(9, 8, 7));
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));

    // Lowest free handle first.
    const HBRUSH a = CreateSolidBrush(0), b = CreateSolidBrush(0), c = CreateSolidBrush(0);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // Frees a gap between a and c, which the next brush has to take, so a stale copy of b now
    // names the new brush.
    DeleteObject(b);
    const HBRUSH again = CreateSolidBrush(RGB(1, 1, 1));
    EXPECT_EQ(again, b);
    for (HGDIOBJ h : {static_cast<HGDIOBJ>(a), static_cast<HGDIOBJ>(again), static_cast<HGDIOBJ>(c),
                      static_cast<HGDIOBJ>(pen)})
        EXPECT_TRUE(DeleteObject(h));
    EXPECT_FALSE(DeleteObject(a));
    EXPECT_EQ(ts::gdi::GdiObjectCount(), before);

    // SelectObject gives back what was selected; a bitmap lives in one DC.
    const HDC m1 = CreateCompatibleDC(0), m2 = CreateCompatibleDC(0);
    const HBITMAP bmp = CreateBitmap(4, 4, 1, 24, nullptr);
    // The bitmap the DC started with is kept, since selecting it back is what frees bmp for
    // deletion.
    const HGDIOBJ def = SelectObject(m1, bmp);
    EXPECT_NE(def, 0);
    // Still selected in m1, so m2 gets 0 and the deletion after it is refused too.
    EXPECT_EQ(SelectObject(m2, bmp), 0);
    EXPECT_FALSE(DeleteObject(bmp));
    EXPECT_EQ(SelectObject(m1, def), bmp);
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_EQ(SelectObject(m1, 0), 0);
    DeleteDC(m1);
    DeleteDC(m2);
    EXPECT_EQ(ts::gdi::GdiObjectCount(), before);
}

TEST(Objects, MemoryDcDrawsIntoItsBitmap)
{
    const HDC mem = CreateCompatibleDC(0);
    const HBITMAP bmp = CreateCompatibleBitmap(CreateDC("DISPLAY", nullptr, nullptr, nullptr), 6, 4);
    SelectObject(mem, bmp);
    // Right and bottom are exclusive: pixels 1 and 2 turn white each way, and (3, 3) stays black.
    const RECT r{1, 1, 3, 3};
    FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const ts::gdi::Surface* s = ts::gdi::SurfaceOfDC(mem);
    ASSERT_EQ(s, ts::gdi::SurfaceOfBitmap(bmp));
    EXPECT_EQ(ts::gdi::ReadPixel(*s, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(ts::gdi::ReadPixel(*s, 3, 3), 0u);
    // A memory DC still holding its 1 x 1 monochrome bitmap makes
    // monochrome bitmaps, as of old.
    const HDC fresh = CreateCompatibleDC(0);
    const HBITMAP m = CreateCompatibleBitmap(fresh, 2, 2);
    BITMAP bm{};
    GetObject(m, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(m);
    DeleteDC(fresh);
    // The DC goes first, because a bitmap that is still selected cannot be deleted.
    DeleteDC(mem);
    DeleteObject(bmp);
}

TEST(Objects, BitmapBitsRoundTripInWordAlignedRows)
{
    const std::uint8_t bits[] = {0xF0, 0x00, 0x0F, 0x00, 0xAA, 0x00};  // 4-pixel rows of one byte, padded to two
    const HBITMAP bmp = CreateBitmap(4, 3, 1, 1, bits);
    std::uint8_t out[6] = {};
    EXPECT_EQ(GetBitmapBits(bmp, sizeof out, out), 6);
    // Four pixels fill just the high half of the byte, so the mask leaves the padding bits out:
    // 0x0F must read as 0 and 0xAA as 0xA0.
    EXPECT_EQ(out[0] & 0xF0, 0xF0);
    EXPECT_EQ(out[2] & 0xF0, 0x00);
    EXPECT_EQ(out[4] & 0xF0, 0xA0);
    BITMAP bm{};
    GetObject(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    DeleteObject(bmp);
    // Refused are an empty width, a depth of 3 bits and a size of 100000 * 100000 * 3 =
    // 30,000,000,000 bytes, far past what 32 bits can count.
    EXPECT_EQ(CreateBitmap(0, 4, 1, 1, nullptr), 0);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 3, nullptr), 0);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 24, nullptr), 0);
}

TEST(InformationContexts, AnswerCapsAndDrawNothing)
{
    ASSERT_TRUE(ts::gdi::InitScreen(40, 20, 24));
    const HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 40);
    EXPECT_EQ(GetDeviceCaps(ic, BITSPIXEL), 24);
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(ic, &tm));
    const RECT r{0, 0, 40, 20};
    // Would turn the whole screen white on a display DC. Here the pixel read next has to stay
    // black, as the information context has no surface behind it.
    FillRect(ic, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 5, 5), 0u);
    EXPECT_EQ(ts::gdi::SurfaceOfDC(ic), nullptr);
    DeleteDC(ic);
    // Sets the shared screen up with its default arguments again, so later tests do not inherit
    // the 40 x 20 one.
    ts::gdi::InitScreen();
}

} // namespace
