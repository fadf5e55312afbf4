// The document display path end to end: a grey picture goes into a
// screen-compatible bitmap through the window's palette, and is copied and
// zoomed to the screen from a memory DC, on 24- and 8-bit screens.
#include <gtest/gtest.h>

#include "platform/gdi/surface_dc.h"
#include "tests/platform/gdi/dib_builder.h"

using gdi_test::Dib;
using gdi_test::MakeDib;
using gdi_test::Quad;

namespace {

// Runs one picture through the whole drawing chain on a 160 x 120 screen whose depth is the test
// parameter, and compares each drawn pixel with the source formula. The palette is realised on the
// window DC before the bitmap is filled, so that an 8-bit screen already holds the greys when
// colours are turned into indices. The bitmap then reaches the screen through a memory DC at three
// zooms. TearDown puts the default screen back for the tests that follow.
class DisplayPath : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(ts::gdi::InitScreen(160, 120, GetParam())); }
    void TearDown() override { ts::gdi::InitScreen(); }
};

TEST_P(DisplayPath, GreyPictureThroughDisplayBitmapAtEveryZoom)
{
    // A 24 x 16 picture with 64 grey levels and the grey palette of 64.
    std::vector<RGBQUAD> greys;
    // LOGPALETTE declares a single entry, so the storage is sized by hand: 4 bytes of header plus
    // 4 for each entry.
    std::vector<std::uint8_t> store(4 + 64 * 4);
    auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 64;
    for (int i = 0; i < 64; ++i) {
        // The greys run from 1 to 253, so no picture pixel can be mistaken for the black
        // background (0).
        const auto v = static_cast<BYTE>(i * 4 + 1);
        greys.push_back(Quad(v, v, v));
        lp->palPalEntry[i] = PALETTEENTRY{v, v, v, 0};
    }
    auto level = [](int x, int y) { return static_cast<std::uint32_t>((x + y * 24) % 64); };
    const Dib dib = MakeDib(24, 16, 8, greys, level);
    const HPALETTE pal = CreatePalette(lp);

    // The window: a DC at (10, 20) on the screen.
    const HDC wnd = ts::gdi::CreateSurfaceDC(&ts::gdi::Screen(), 10, 20, 0);
    const HPALETTE oldPal = SelectPalette(wnd, pal, FALSE);
    RealizePalette(wnd);
    // Made from the window DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
    // with it would lose the greys.
    const HBITMAP ddb = CreateCompatibleBitmap(wnd, 24, 16);
    ASSERT_EQ(SetDIBits(wnd, ddb, 0, 16, dib.bits(), dib.info(), DIB_RGB_COLORS), 16);

    const HDC mem = CreateCompatibleDC(wnd);
    const HGDIOBJ oldBmp = SelectObject(mem, ddb);
    SelectPalette(mem, pal, TRUE);
    SetStretchBltMode(wnd, COLORONCOLOR);
    const ts::gdi::Surface& screen = ts::gdi::Screen();
    auto grey = [&](int x, int y) {
        const BYTE v = static_cast<BYTE>(level(x, y) * 4 + 1);
        return RGB(v, v, v);
    };
    for (int scale : {1, 3, -2}) {
        const RECT all{0, 0, 160, 120};
        // Clears the previous zoom. Without it the 72 x 48 picture of zoom 3 would still surround
        // the 12 x 8 one of zoom -2.
        FillRect(wnd, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if (scale == 1)
            BitBlt(wnd, 0, 0, 24, 16, mem, 0, 0, SRCCOPY);
        else if (scale > 1)
            StretchBlt(wnd, 0, 0, 24 * scale, 16 * scale, mem, 0, 0, 24, 16, SRCCOPY);
        else
            StretchBlt(wnd, 0, 0, 24 / -scale, 16 / -scale, mem, 0, 0, 24, 16, SRCCOPY);
        const int w = scale > 0 ? 24 * scale : 24 / -scale, h = scale > 0 ? 16 * scale : 16 / -scale;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Maps a screen pixel back to its source: x = 7 shows column 2 at zoom 3 and
                // column 14 at zoom -2, where COLORONCOLOR drops the columns between.
                const int ix = scale > 0 ? x / scale : x * -scale, iy = scale > 0 ? y / scale : y * -scale;
                ASSERT_EQ(ts::gdi::ReadPixel(screen, 10 + x, 20 + y), grey(ix, iy))
                    << "zoom " << scale << " at " << x << "," << y;
            }
        EXPECT_EQ(ts::gdi::ReadPixel(screen, 10 + w, 20), 0u);
        EXPECT_EQ(ts::gdi::ReadPixel(screen, 9, 20), 0u);
    }
    // GDI objects must be out of every DC before they are deleted, or the DeleteObject checks
    // below would fail.
    SelectObject(mem, oldBmp);
    SelectPalette(mem, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    DeleteDC(mem);
    SelectPalette(wnd, oldPal, FALSE);
    ts::gdi::ReleaseSurfaceDC(wnd);
    EXPECT_TRUE(DeleteObject(ddb));
    EXPECT_TRUE(DeleteObject(pal));
}

INSTANTIATE_TEST_SUITE_P(Gdi, DisplayPath, testing::Values(24, 8));

} // namespace
