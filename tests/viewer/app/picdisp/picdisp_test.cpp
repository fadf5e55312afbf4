// The display library as the viewer drives it: a picture of the image store
// put strip by strip, each strip copied from the returned DC to the screen,
// redrawn, its crop frame erased; read back from the graphics engine's
// screen at 24, 8 and 4 bits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/surface_dc.h"
#include "platform/kernel/module.h"
#include "viewer/app/imgstore/image_store.h"
#include "viewer/app/picdisp/pic_display.h"

namespace {

using Bytes = std::vector<BYTE>;

struct Colour {
    BYTE r, g, b;
};

class Display : public ::testing::Test {
protected:
    void start(int depth)
    {
        ASSERT_TRUE(ts::gdi::InitScreen(kScreenW, kScreenH, depth));
        gdiObjects_ = ts::gdi::GdiObjectCount();
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
        img_ = LoadLibrary("img.dll");
        pic_ = LoadLibrary("pic.dll");
        ASSERT_GE(img_, 32);
        ASSERT_GE(pic_, 32);
        imageInit = ts::ProcAs<IMAGEINITPROC>(GetProcAddress(img_, "ImageInit"));
        imageQuit = ts::ProcAs<IMAGEQUITPROC>(GetProcAddress(img_, "ImageQuit"));
        imagePut = ts::ProcAs<IMAGEPUTPROC>(GetProcAddress(img_, "ImagePut"));
        imageLock = ts::ProcAs<IMAGELOCKPROC>(GetProcAddress(img_, "ImageLock"));
        entry = ts::ProcAs<PICENTRYPROC>(GetProcAddress(pic_, "PicEntry"));
        initPal = ts::ProcAs<PICINITPALPROC>(GetProcAddress(pic_, "PicInitPal"));
        init = ts::ProcAs<PICINITPROC>(GetProcAddress(pic_, "PicInit"));
        initOn = ts::ProcAs<PICINITONPROC>(GetProcAddress(pic_, "PicInitOn"));
        lock = ts::ProcAs<PICLOCKPROC>(GetProcAddress(pic_, "PicLock"));
        unlock = ts::ProcAs<PICUNLOCKPROC>(GetProcAddress(pic_, "PicUnlock"));
        put = ts::ProcAs<PICPUTPROC>(GetProcAddress(pic_, "PicPut"));
        redraw = ts::ProcAs<PICREDRAWPROC>(GetProcAddress(pic_, "PicRedraw"));
        redrawBox = ts::ProcAs<PICREDRAWBOXPROC>(GetProcAddress(pic_, "PicRedrawBox"));
        palette = ts::ProcAs<PICPALETTEPROC>(GetProcAddress(pic_, "PicPalette"));
        quit = ts::ProcAs<PICQUITPROC>(GetProcAddress(pic_, "PicQuit"));
        ASSERT_TRUE(imageInit && imageQuit && imagePut && imageLock && entry && initPal && init && initOn && lock &&
            unlock && put && redraw && redrawBox && palette && quit);
        dc_ = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_EQ(entry(1), 0);
    }
    void TearDown() override
    {
        if (dc_) DeleteDC(dc_);
        if (pic_ >= 32) FreeLibrary(pic_);
        if (img_ >= 32) FreeLibrary(img_);
        // The library's bitmaps, DCs and palettes are all gone again.
        EXPECT_EQ(ts::gdi::GdiObjectCount(), gdiObjects_);
        ts::gdi::InitScreen();
    }

    // A store picture of the given colours (row-major), and its address.
    std::int16_t storePicture(int w, int h, const std::vector<Colour>& colours)
    {
        const std::int16_t handle = imageInit(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
        EXPECT_GE(handle, 0);
        Bytes bgr;
        for (const Colour& c : colours) bgr.insert(bgr.end(), {c.b, c.g, c.r});
        EXPECT_EQ(imagePut(handle, 0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
                           static_cast<std::int16_t>(3 * w), bgr.data()),
                  0);
        return handle;
    }

    // The viewer's decode loop: each strip put, then copied from the DC
    // PicPut returns to the screen at (ox, oy) + the strip's place. With
    // `onStore` the bitmap is made on the picture's lines, as the viewer
    // makes it.
    std::int16_t showInStrips(std::int16_t picture, int w, int h, int strip, int ox, int oy, bool onStore = false)
    {
        BYTE* bits = imageLock(picture);
        const auto bw = static_cast<std::int16_t>(w), bh = static_cast<std::int16_t>(h);
        const std::int16_t bmp = onStore ? initOn(dc_, bw, bh, bits) : init(dc_, bw, bh);
        EXPECT_GT(bmp, 0);
        EXPECT_EQ(lock(dc_, bmp), 0);
        for (int y = 0; y < h; y += strip) {
            const int n = std::min(strip, h - y);
            const HDC from = put(bmp, static_cast<std::int16_t>(y), static_cast<std::int16_t>(n), bits);
            EXPECT_NE(from, 0);
            BitBlt(dc_, ox, oy + y, w, n, from, 0, y, SRCCOPY);
        }
        EXPECT_EQ(unlock(bmp), 0);
        return bmp;
    }

    COLORREF screen(int x, int y) const { return ts::gdi::ReadPixel(ts::gdi::Screen(), x, y); }
    void clearScreen() { PatBlt(dc_, 0, 0, kScreenW, kScreenH, BLACKNESS); }

    static std::vector<Colour> Pattern(int w, int h)
    {
        std::vector<Colour> c;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                c.push_back(Colour{static_cast<BYTE>(x * 9 + 1), static_cast<BYTE>(y * 13 + 2), static_cast<BYTE>(x * y)});
        return c;
    }

    static constexpr int kScreenW = 96, kScreenH = 64;
    HINSTANCE img_ = 0, pic_ = 0;
    HDC dc_ = 0;
    std::size_t gdiObjects_ = 0;
    IMAGEINITPROC imageInit = nullptr;
    IMAGEQUITPROC imageQuit = nullptr;
    IMAGEPUTPROC imagePut = nullptr;
    IMAGELOCKPROC imageLock = nullptr;
    PICENTRYPROC entry = nullptr;
    PICINITPALPROC initPal = nullptr;
    PICINITPROC init = nullptr;
    PICINITONPROC initOn = nullptr;
    PICLOCKPROC lock = nullptr;
    PICUNLOCKPROC unlock = nullptr;
    PICPUTPROC put = nullptr;
    PICREDRAWPROC redraw = nullptr;
    PICREDRAWBOXPROC redrawBox = nullptr;
    PICPALETTEPROC palette = nullptr;
    PICQUITPROC quit = nullptr;
};

// At 24 bits the screen shows exactly the picture's pixels, whether drawn
// strip by strip during the decode or redrawn later from the bitmap.
TEST_F(Display, TrueColourShowsExactlyThePixelsPutInStrips)
{
    start(24);
    constexpr int w = 37, h = 23;  // 3 x 37 is not a multiple of 4
    const auto colours = Pattern(w, h);
    const std::int16_t picture = storePicture(w, h, colours);
    auto expectShown = [&](int ox, int oy, const char* what) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Colour& c = colours[static_cast<std::size_t>(y) * w + x];
                ASSERT_EQ(screen(ox + x, oy + y), RGB(c.r, c.g, c.b)) << what << " at " << x << "," << y;
            }
    };
    const std::int16_t bmp = showInStrips(picture, w, h, 5, 3, 2);
    expectShown(3, 2, "strips");

    clearScreen();
    ASSERT_EQ(redraw(dc_, bmp, 10, 20, w, h, 0, 0), 0);
    expectShown(10, 20, "redraw");

    // The viewer scrolls by moving the window origin and redraws the painted
    // rectangle at the same logical place in the bitmap.
    clearScreen();
    SetWindowOrg(dc_, 8, 4);
    ASSERT_EQ(redraw(dc_, bmp, 8, 4, 10, 6, 8, 4), 0);
    SetWindowOrg(dc_, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const Colour& c = colours[static_cast<std::size_t>(y + 4) * w + x + 8];
            EXPECT_EQ(screen(x, y), x < 10 && y < 6 ? RGB(c.r, c.g, c.b) : RGB(0, 0, 0)) << x << "," << y;
        }
    // Without a system palette nothing changes when the palette is realised.
    const HPALETTE pal = initPal();
    EXPECT_NE(pal, 0);
    EXPECT_EQ(palette(dc_, pal), 0);
    SelectPalette(dc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(pal));
    EXPECT_EQ(quit(bmp), 0);
    imageQuit(picture);
}

// A bitmap made on the store picture's lines shows them as they are, also
// after the store changes them, and takes no other picture's lines (they
// would be written into the one it shares).
TEST_F(Display, ABitmapOnTheStoresLinesShowsThemAndTakesNoOthers)
{
    start(24);
    constexpr int w = 37, h = 23;
    auto colours = Pattern(w, h);
    const std::int16_t picture = storePicture(w, h, colours);
    auto expectShown = [&](int ox, int oy, const char* what) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Colour& c = colours[static_cast<std::size_t>(y) * w + x];
                ASSERT_EQ(screen(ox + x, oy + y), RGB(c.r, c.g, c.b)) << what << " at " << x << "," << y;
            }
    };
    const std::int16_t bmp = showInStrips(picture, w, h, 5, 3, 2, true);
    expectShown(3, 2, "strips");

    const std::vector<Colour> other(static_cast<std::size_t>(w) * h, Colour{200, 10, 30});
    const std::int16_t second = storePicture(w, h, other);
    EXPECT_EQ(put(bmp, 0, h, imageLock(second)), 0);
    const BYTE red[3] = {0, 0, 255};
    ASSERT_EQ(imagePut(picture, 4, 6, 1, 1, 3, const_cast<BYTE*>(red)), 0);
    colours[6 * w + 4] = Colour{255, 0, 0};
    clearScreen();
    ASSERT_EQ(redraw(dc_, bmp, 10, 20, w, h, 0, 0), 0);
    expectShown(10, 20, "redraw after the store changed");
    EXPECT_EQ(quit(bmp), 0);
    imageQuit(second);
    imageQuit(picture);
}

// On indexed screens the bitmap is one of its own, dithered as ever.
TEST_F(Display, ABitmapOnTheStoresLinesIsItsOwnOnIndexedScreens)
{
    start(8);
    const HPALETTE pal = initPal();
    ASSERT_NE(pal, 0);
    EXPECT_GT(palette(dc_, pal), 0);
    std::vector<Colour> cube;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 36; ++x)
            cube.push_back(
                Colour{static_cast<BYTE>(y * 51), static_cast<BYTE>(x / 6 * 51), static_cast<BYTE>(x % 6 * 51)});
    const std::int16_t picture = storePicture(36, 6, cube);
    const std::int16_t bmp = showInStrips(picture, 36, 6, 4, 1, 1, true);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 36; ++x) {
            const Colour& c = cube[static_cast<std::size_t>(y) * 36 + x];
            ASSERT_EQ(screen(1 + x, 1 + y), RGB(c.r, c.g, c.b)) << x << "," << y;
        }
    quit(bmp);
    imageQuit(picture);
    SelectPalette(dc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(pal));
}

// A crop frame drawn over the picture disappears without a trace, and only
// the frame's pixels are drawn.
TEST_F(Display, RedrawBoxErasesTheFrameExactly)
{
    start(24);
    constexpr int w = 40, h = 30;
    const std::int16_t picture = storePicture(w, h, Pattern(w, h));
    const std::int16_t bmp = showInStrips(picture, w, h, 16, 0, 0);
    const ts::gdi::SurfaceBits clean = ts::gdi::Screen().bits;
    const RECT box{5, 7, 25, 19};
    FrameRect(dc_, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_NE(ts::gdi::Screen().bits, clean);
    // Paint inside the frame: PicRedrawBox must leave it.
    SetPixel(dc_, 10, 10, RGB(1, 2, 3));
    ASSERT_EQ(redrawBox(dc_, bmp, box.left, box.top, box.right - box.left, box.bottom - box.top), 0);
    EXPECT_EQ(screen(10, 10), RGB(1, 2, 3));
    redraw(dc_, bmp, 10, 10, 1, 1, 10, 10);
    EXPECT_EQ(ts::gdi::Screen().bits, clean);
    quit(bmp);
    imageQuit(picture);
}

// At 8 bits the palette holds the display colours; pictures made of them
// show exactly those colours, other colours dither between the nearest.
TEST_F(Display, EightBitScreensShowThePaletteColours)
{
    start(8);
    const HPALETTE pal = initPal();
    ASSERT_NE(pal, 0);
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 216u);
    EXPECT_GT(palette(dc_, pal), 0);  // the colours come in
    EXPECT_EQ(palette(dc_, pal), 0);  // and are there already

    // Every cube colour once, 36 x 6.
    std::vector<Colour> cube;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 36; ++x)
            cube.push_back(Colour{static_cast<BYTE>(y * 51), static_cast<BYTE>(x / 6 * 51), static_cast<BYTE>(x % 6 * 51)});
    const std::int16_t picture = storePicture(36, 6, cube);
    const std::int16_t bmp = showInStrips(picture, 36, 6, 4, 1, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 36; ++x) {
            const Colour& c = cube[static_cast<std::size_t>(y) * 36 + x];
            ASSERT_EQ(screen(1 + x, 1 + y), RGB(c.r, c.g, c.b)) << x << "," << y;
        }
    quit(bmp);
    imageQuit(picture);

    // A colour between the levels: each pixel a neighbouring cube colour,
    // the mean close to the colour.
    const std::int16_t flat = storePicture(16, 16, std::vector<Colour>(256, Colour{25, 128, 230}));
    const std::int16_t bmp2 = showInStrips(flat, 16, 16, 16, 0, 20);
    double sum[3] = {};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const COLORREF c = screen(x, 20 + y);
            EXPECT_TRUE(GetRValue(c) == 0 || GetRValue(c) == 51) << x << "," << y;
            EXPECT_TRUE(GetGValue(c) == 102 || GetGValue(c) == 153) << x << "," << y;
            EXPECT_TRUE(GetBValue(c) == 204 || GetBValue(c) == 255) << x << "," << y;
            sum[0] += GetRValue(c), sum[1] += GetGValue(c), sum[2] += GetBValue(c);
        }
    EXPECT_NEAR(sum[0] / 256, 25, 2);
    EXPECT_NEAR(sum[1] / 256, 128, 2);
    EXPECT_NEAR(sum[2] / 256, 230, 2);
    quit(bmp2);
    imageQuit(flat);
    SelectPalette(dc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(pal));
}

TEST_F(Display, FourBitScreensUseTheEightCornerColours)
{
    start(4);
    const HPALETTE pal = initPal();
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 8u);
    palette(dc_, pal);
    std::vector<Colour> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(Colour{static_cast<BYTE>(i & 4 ? 255 : 0), static_cast<BYTE>(i & 2 ? 255 : 0),
                                 static_cast<BYTE>(i & 1 ? 255 : 0)});
    const std::int16_t picture = storePicture(8, 1, corners);
    const std::int16_t bmp = showInStrips(picture, 8, 1, 1, 0, 0);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(screen(x, 0), RGB(corners[static_cast<std::size_t>(x)].r, corners[static_cast<std::size_t>(x)].g,
                                    corners[static_cast<std::size_t>(x)].b))
            << x;
    quit(bmp);
    imageQuit(picture);

    // Mid grey: black and white about half each.
    const std::int16_t grey = storePicture(8, 8, std::vector<Colour>(64, Colour{128, 128, 128}));
    const std::int16_t bmp2 = showInStrips(grey, 8, 8, 8, 0, 10);
    int white = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const COLORREF c = screen(x, 10 + y);
            ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << x << "," << y;
            white += c != 0;
        }
    EXPECT_NEAR(white, 32, 1);
    quit(bmp2);
    imageQuit(grey);
    SelectPalette(dc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(pal));
}

// Handles that are not the library's bitmaps, addresses that are not a store
// picture's, or a picture too small for the lines asked for: refused.
TEST_F(Display, RefusesUnknownBitmapsAndForeignAddresses)
{
    start(24);
    for (std::int16_t bad : {std::int16_t{-1}, std::int16_t{0}, std::int16_t{999}}) {
        EXPECT_EQ(lock(dc_, bad), PIC_NO_BITMAP);
        EXPECT_EQ(unlock(bad), PIC_NO_BITMAP);
        EXPECT_EQ(redraw(dc_, bad, 0, 0, 4, 4, 0, 0), PIC_NO_BITMAP);
        EXPECT_EQ(redrawBox(dc_, bad, 0, 0, 4, 4), PIC_NO_BITMAP);
        EXPECT_EQ(quit(bad), PIC_NO_BITMAP);
        BYTE line[12] = {};
        EXPECT_EQ(put(bad, 0, 1, line), 0);
    }
    EXPECT_EQ(init(dc_, 0, 5), -1);
    EXPECT_EQ(init(dc_, 5, -2), -1);

    const std::int16_t bmp = init(dc_, 20, 10);
    ASSERT_GT(bmp, 0);
    Bytes foreign(static_cast<std::size_t>(ImageLineBytes(20)) * 10);
    EXPECT_EQ(put(bmp, 0, 10, foreign.data()), 0);
    const std::int16_t small = storePicture(20, 4, Pattern(20, 4));
    BYTE* bits = imageLock(small);
    EXPECT_NE(put(bmp, 0, 4, bits), 0);  // lines 0-3 are there
    EXPECT_EQ(put(bmp, 2, 5, bits), 0);  // lines 4-6 are not
    EXPECT_EQ(put(bmp, 10, 1, bits), 0);  // below the bitmap
    EXPECT_EQ(put(bmp, 0, 0, bits), 0);
    EXPECT_EQ(quit(bmp), 0);
    EXPECT_EQ(quit(bmp), PIC_NO_BITMAP);
    EXPECT_EQ(palette(dc_, 0), 0);
    imageQuit(small);
}

} // namespace
