// DIB transfer: decoding of every depth, bottom-up addressing, palettes on
// indexed screens, run-length data, monochrome conversion and read-back.
#include <gtest/gtest.h>

#include "tests/platform/gdi/canvas.h"
#include "tests/platform/gdi/dib_builder.h"
#include "platform/kernel/system.h"

using gdi_test::Canvas;
using gdi_test::Dib;
using gdi_test::MakeDib;
using gdi_test::Quad;
using gdi_test::RgbOf;
using ts::gdi::Surface;

namespace {

// 64 distinct colours, none of them a static colour.
std::vector<RGBQUAD> Table64()
{
    // Red is 3 + 4i, which runs from 3 to 255 without wrapping, so no two entries can be equal.
    // Entry 5, for example, is (23, 235, 202). Tests rely on this to tell from a colour which
    // index was drawn.
    std::vector<RGBQUAD> t;
    for (int i = 0; i < 64; ++i)
        t.push_back(Quad(static_cast<BYTE>(3 + i * 4), static_cast<BYTE>(250 - i * 3), static_cast<BYTE>(17 + (i * 37) % 200)));
    return t;
}

// A table entry stores blue first, while a COLORREF has red in its low byte. Going through RGB
// makes the entry comparable with what ReadPixel returns.
COLORREF ColourOf(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// LOGPALETTE ends in a one-element array, so a longer palette needs raw storage: 4 bytes for
// version and count plus 4 for each entry, 260 bytes for 64 colours. The result points into
// `store`, which must stay alive and unresized until CreatePalette has read it.
LOGPALETTE* PaletteOf(const std::vector<RGBQUAD>& t, std::vector<std::uint8_t>& store)
{
    store.assign(4 + t.size() * 4, 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(t.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        lp->palPalEntry[i] = PALETTEENTRY{t[i].rgbRed, t[i].rgbGreen, t[i].rgbBlue, 0};
    return lp;
}

// The parameter is the screen depth in bits. The screen is shared by the whole program, so each
// test sets up its own and the default one is put back afterwards, or later tests would run at the
// wrong depth.
class ScreenDepths : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(ts::gdi::InitScreen(64, 48, GetParam())); }
    void TearDown() override { ts::gdi::InitScreen(); }
};

// A bottom-up 8-bit picture drawn through its palette shows its own colours
// on an 8-bit screen (after realisation) and on a 24-bit one.
TEST_P(ScreenDepths, BottomUpEightBitDibThroughAPalette)
{
    // A 4-bit screen has 14 entries to give away.
    auto table = Table64();
    const std::size_t n = GetParam() == 4 ? 14 : 64;
    table.resize(n);
    // Horizontal and vertical neighbours get different indices, so a shifted or flipped picture
    // shows up. Pixel (1, 1) gives 20, which stays 20 with 64 colours and becomes 6 with 14.
    auto index = [n](int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 13) % n); };
    const Dib dib = MakeDib(9, 6, 8, table, index);
    std::vector<std::uint8_t> store;
    const HPALETTE pal = CreatePalette(PaletteOf(table, store));
    const HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const HPALETTE old = SelectPalette(dc, pal, FALSE);
    const UINT changed = RealizePalette(dc);
    // RealizePalette returns how many entries it changed. On a palette screen all n colours are
    // new to the system palette; a 24-bit screen has no palette to change, so the count is 0.
    EXPECT_EQ(changed, GetParam() <= 8 ? n : 0u);
    EXPECT_EQ(SetDIBitsToDevice(dc, 10, 5, 9, 6, 0, 0, 0, 6, dib.bits(), dib.info(), DIB_RGB_COLORS), 6);
    const Surface& screen = ts::gdi::Screen();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(ts::gdi::ReadPixel(screen, 10 + x, 5 + y), ColourOf(table[index(x, y)])) << x << "," << y;
    // The picture covers columns 10 to 18, so the pixels on either side of it must still be black.
    EXPECT_EQ(ts::gdi::ReadPixel(screen, 9, 5), 0u);
    EXPECT_EQ(ts::gdi::ReadPixel(screen, 19, 5), 0u);

    // A partial refresh of image rectangle (2, 1)-(6, 4) reads the source
    // from (left, height - bottom) in DIB coordinates.
    const RECT r{2, 1, 6, 4};
    // Clearing to black gives the second drawing a known background, which the loop below expects
    // outside the rectangle.
    const RECT wipe{0, 0, 64, 48};
    FillRect(dc, &wipe, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetDIBitsToDevice(dc, 30 + r.left, 20 + r.top, r.right - r.left, r.bottom - r.top, r.left, 6 - r.bottom, 0, 6,
                      dib.bits(), dib.info(), DIB_RGB_COLORS);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ASSERT_EQ(ts::gdi::ReadPixel(screen, 30 + x, 20 + y), inside ? ColourOf(table[index(x, y)]) : 0u)
                << x << "," << y;
        }
    // The old palette goes back first, so that `pal` is no longer selected anywhere when its
    // deletion is expected to succeed.
    SelectPalette(dc, old, FALSE);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(pal));
}

TEST_P(ScreenDepths, DeviceCapsOfTheScreen)
{
    const HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const int bpp = GetParam();
    // Depth may be split between bits per pixel and planes, so only the product is compared.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES), bpp);
    EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, bpp <= 8);
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT, 0);
    // The palette size is 256 at 8 bits, 16 at 4 bits, and 0 where the screen has no palette.
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), bpp <= 8 ? (1 << bpp) : 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 64);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 48);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 64);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 48);
    // Memory DCs answer for the screen; their bitmaps follow its depth.
    const HDC mem = CreateCompatibleDC(dc);
    EXPECT_EQ(GetDeviceCaps(mem, BITSPIXEL), bpp);
    const HBITMAP bmp = CreateCompatibleBitmap(dc, 5, 3);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bmp, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, bpp);
    DeleteDC(mem);
    DeleteObject(bmp);
    DeleteDC(dc);
}

// Each TEST_P above runs once for each of these depths, so a new depth also needs a fitting colour
// count in the palette test.
INSTANTIATE_TEST_SUITE_P(Gdi, ScreenDepths, testing::Values(24, 8, 4));

TEST(Dibs, EveryDepthDecodesToItsColours)
{
    const std::vector<RGBQUAD> mono = {Quad(10, 20, 30), Quad(200, 210, 220)};
    std::vector<RGBQUAD> sixteen;
    for (int i = 0; i < 16; ++i) sixteen.push_back(Quad(static_cast<BYTE>(i * 16), static_cast<BYTE>(255 - i * 16), static_cast<BYTE>(i * 5)));
    const auto t64 = Table64();
    // Channels may spill over: x = 10 gives 400, whose top bit lies above the 24 bits kept, and y
    // = 4 gives 280, which reaches into red. MakeDib and RgbOf cut the same value in the same way,
    // so stored and expected colours still agree.
    auto rgb = [](int x, int y) { return static_cast<std::uint32_t>((x * 40) << 16 | (y * 70) << 8 | (x * y * 9)); };
    struct Case {
        int bpp;
        std::vector<RGBQUAD> table;
        bool bottomUp;
    } cases[] = {{1, mono, true}, {4, sixteen, true}, {8, t64, true}, {24, {}, true}, {32, {}, true},
                 {1, mono, false}, {4, sixteen, false}, {8, t64, false}, {24, {}, false}, {32, {}, false}};
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.table.size());
        // An empty table marks a direct-colour case. With two colours the formula reduces to the
        // parity of x + y, a checkerboard, so neighbouring bits always differ.
        auto pix = [&](int x, int y) -> std::uint32_t { return n ? static_cast<std::uint32_t>((x * 3 + y * 5) % n) : rgb(x, y); };
        // Eleven pixels leave padding at most depths: rows take 4 bytes at 1 bit, 8 at 4 bits, 12
        // at 8 bits and 36 at 24 bits. Only the 44 bytes at 32 bits come out even. A decoder that
        // ignored padding would slant the picture.
        const Dib dib = MakeDib(11, 5, c.bpp, c.table, pix, c.bottomUp);
        Canvas cv(16, 8);
        ASSERT_EQ(SetDIBitsToDevice(cv.dc, 2, 1, 11, 5, 0, 0, 0, 5, dib.bits(), dib.info(), DIB_RGB_COLORS), 5)
            << c.bpp;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x) {
                const COLORREF want = n ? ColourOf(c.table[pix(x, y)]) : RgbOf(rgb(x, y));
                ASSERT_EQ(cv.at(2 + x, 1 + y), want) << c.bpp << " bits " << (c.bottomUp ? "bottom-up" : "top-down")
                                                     << " at " << x << "," << y;
            }
    }
}

TEST(Dibs, BadHeadersAreRefused)
{
    const auto t64 = Table64();
    // This header is valid as built, and each case changes one field in a fresh copy. A refusal
    // can therefore only come from that field.
    const Dib good = MakeDib(4, 4, 8, t64, [](int, int) { return 1u; });
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to a plain function pointer.
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
        {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"huge width", [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 20; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
        {"RLE4 on 8 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }},
        {"unknown compression", [](BITMAPINFOHEADER& h) { h.biCompression = 3; }},
        {"too many colours", [](BITMAPINFOHEADER& h) { h.biClrUsed = 257; }},
        {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good.bytes;
        c.spoil(*reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()));
        Canvas cv(8, 8);
        const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data());
        EXPECT_EQ(SetDIBitsToDevice(cv.dc, 0, 0, 4, 4, 0, 0, 0, 4, bytes.data() + good.bitsOffset, info, DIB_RGB_COLORS), 0)
            << c.what;
        EXPECT_EQ(StretchDIBits(cv.dc, 0, 0, 8, 8, 0, 0, 4, 4, bytes.data() + good.bitsOffset, info, DIB_RGB_COLORS, SRCCOPY), 0)
            << c.what;
        // A return value of 0 is not enough: all 8 x 8 = 64 pixels must still hold 0 after both
        // calls, so nothing was drawn before the header was refused.
        EXPECT_EQ(cv.count(0), 64) << c.what << " drew something";
    }
}

// Run-length pictures, 4 x 2: each well-formed stream draws its pixels;
// each malformed one is refused whole.
TEST(Dibs, RunLengthDataIsDecodedWithEveryWriteChecked)
{
    const std::vector<RGBQUAD> table = {Quad(0, 0, 0), Quad(255, 0, 0), Quad(0, 255, 0), Quad(0, 0, 255),
                                        Quad(255, 255, 0)};
    // The buffer has room for a full table, but the stream is copied right behind the five entries
    // that biClrUsed declares, and the returned offset, 40 + 20 = 60, points there. Zero bytes are
    // left over behind the stream. They are not part of it: biSizeImage alone says where it ends.
    auto make = [&](DWORD compression, const std::vector<std::uint8_t>& data) {
        std::vector<std::uint8_t> b(sizeof(BITMAPINFOHEADER) + (compression == BI_RLE4 ? 16 : 256) * 4 + data.size());
        auto* h = reinterpret_cast<BITMAPINFOHEADER*>(b.data());
        h->biSize = sizeof *h;
        h->biWidth = 4;
        h->biHeight = 2;
        h->biPlanes = 1;
        h->biBitCount = compression == BI_RLE4 ? 4 : 8;
        h->biCompression = compression;
        h->biSizeImage = static_cast<DWORD>(data.size());
        h->biClrUsed = static_cast<DWORD>(table.size());
        std::memcpy(b.data() + sizeof *h, table.data(), table.size() * 4);
        std::memcpy(b.data() + sizeof *h + table.size() * 4, data.data(), data.size());
        return std::pair{b, sizeof *h + table.size() * 4};
    };
    // Streams start at the bottom row. {2, 1, 2, 3, 0, 0, 4, 4, 0, 1} is two pixels of 1, two of
    // 3, end of line, four of 4, end of bitmap: "1133" below "4444". In the delta case, one pixel
    // of 1 moves x to 1, then 0, 2, 2, 1 goes two right and one up, so the 3 lands at x = 3 of the
    // top row.
    struct Case {
        const char* what;
        DWORD compression;
        // A literal takes an even number of bytes. In {0, 3, 1, 2, 3, 0} the last 0 is padding,
        // and reading it as the start of a new code would put the rest of the stream out of step.
        // In RLE4 a run alternates its two nibbles, so {4, 0x12} draws 1212.
        std::vector<std::uint8_t> data;
        bool ok;
        // A 0 also stands for pixels the stream never set. They are drawn in the colour of entry 0
        // and do not keep what the canvas held before.
        const char* top;  // expected top row, one digit per index
        const char* bottom;
    } cases[] = {
        {"rle8 runs", BI_RLE8, {2, 1, 2, 3, 0, 0, 4, 4, 0, 1}, true, "4444", "1133"},
        {"rle8 odd literal padded", BI_RLE8, {1, 2, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1}, true, "0000", "2123"},
        {"rle8 delta", BI_RLE8, {1, 1, 0, 2, 2, 1, 1, 3, 0, 1}, true, "0003", "1000"},
        {"rle4 nibbles", BI_RLE4, {4, 0x12, 0, 0, 0, 4, 0x34, 0x21, 0, 1}, true, "3421", "1212"},
        // Runs over the row padding, as encoders write them: the pixels past
        // the row's end are dropped.
        {"run past the row", BI_RLE8, {5, 1, 0, 0, 4, 2, 0, 1}, true, "2222", "1111"},
        {"literal past the row", BI_RLE8, {0, 5, 1, 2, 3, 4, 3, 0, 0, 1}, true, "0000", "1234"},
        {"delta past the right", BI_RLE8, {0, 2, 9, 0, 1, 4, 0, 1}, true, "0000", "0000"},
        {"rows past the top", BI_RLE8, {0, 0, 0, 0, 1, 1, 0, 1}, false, "", ""},
        {"delta past the top", BI_RLE8, {0, 2, 0, 5, 0, 1}, false, "", ""},
        {"no end of bitmap", BI_RLE8, {2, 1, 0, 0}, false, "", ""},
        {"literal cut short", BI_RLE8, {0, 4, 1, 2}, false, "", ""},
        {"delta cut short", BI_RLE8, {0, 2, 1}, false, "", ""},
    };
    for (const Case& c : cases) {
        auto [bytes, off] = make(c.compression, c.data);
        const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data());
        // The grey fill is not among the table's colours, so black pixels that were drawn can be
        // told from pixels left alone. A refused stream must leave all 8 of them grey.
        Canvas cv(4, 2, 24, 0x77);
        const int lines = SetDIBitsToDevice(cv.dc, 0, 0, 4, 2, 0, 0, 0, 2, bytes.data() + off, info, DIB_RGB_COLORS);
        if (!c.ok) {
            EXPECT_EQ(lines, 0) << c.what;
            EXPECT_EQ(cv.count(0x777777), 8) << c.what;
            continue;
        }
        ASSERT_EQ(lines, 2) << c.what;
        for (int x = 0; x < 4; ++x) {
            // Subtracting '0' turns the digit into a table index.
            EXPECT_EQ(cv.at(x, 0), ColourOf(table[static_cast<std::size_t>(c.top[x] - '0')])) << c.what << " top " << x;
            EXPECT_EQ(cv.at(x, 1), ColourOf(table[static_cast<std::size_t>(c.bottom[x] - '0')])) << c.what << " bottom " << x;
        }
    }
}

TEST(Dibs, HugeRunLengthPictureIsRefusedBeforeAllocating)
{
    // 30000 x 30000 pixels of run-length data in 4 bytes: refused, not decoded.
    std::vector<std::uint8_t> bytes(sizeof(BITMAPINFOHEADER) + 4 + 4);
    // The stream itself is well formed, a run of two pixels followed by end of bitmap. Only the
    // claimed size, 900 million pixels, gives a reason to refuse it.
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
    *h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 30000, 30000, 1, 8, BI_RLE8, 4, 0, 0, 1, 0};
    const std::uint8_t data[4] = {2, 0, 0, 1};
    std::memcpy(bytes.data() + sizeof *h + 4, data, 4);
    Canvas cv(4, 4);
    EXPECT_EQ(SetDIBitsToDevice(cv.dc, 0, 0, 4, 4, 0, 0, 0, 30000, bytes.data() + sizeof *h + 4,
                                reinterpret_cast<const BITMAPINFO*>(bytes.data()), DIB_RGB_COLORS),
              0);
}

TEST(Dibs, ColourToMonochromeByLuminanceThreshold)
{
    // (30 R + 59 G + 11 B) / 100 >= 128 is white.
    const struct {
        // The last two cases sit on either side of the threshold. Green 0xD9 is 217 and 217 x 59 /
        // 100 gives 128, white; 0xD8 is 216 and gives 127, black. Pure red reaches only 76 and
        // pure blue 28.
        std::uint32_t rgb;
        int white;
    } cases[] = {{0x000000, 0}, {0xFFFFFF, 1}, {0x808080, 1}, {0x7F7F7F, 0}, {0xFF0000, 0},
                 {0x00FF00, 1}, {0x0000FF, 0}, {0xFFFF00, 1}, {0x00D900, 1}, {0x00D800, 0}};
    const int n = static_cast<int>(std::size(cases));
    // The picture is one row high with one column for each case, so x is also the index of the
    // case.
    const Dib dib = MakeDib(n, 1, 24, {}, [&](int x, int) { return cases[x].rgb; });
    const HBITMAP mono = CreateBitmap(n, 1, 1, 1, nullptr);
    ASSERT_EQ(SetDIBits(0, mono, 0, 1, dib.bits(), dib.info(), DIB_RGB_COLORS), 1);
    const Surface* s = ts::gdi::SurfaceOfBitmap(mono);
    // GetPixelValue is compared with the stored bit itself, 1 for white, and not with a colour.
    for (int x = 0; x < n; ++x) EXPECT_EQ(static_cast<int>(ts::gdi::GetPixelValue(*s, x, 0)), cases[x].white) << std::hex << cases[x].rgb;
    DeleteObject(mono);
}

TEST(Dibs, SetAndGetDIBitsRoundTrip)
{
    // No channel passes 255 here: the largest values are 138, 164 and 77. Each pixel thus survives
    // the round trip bit for bit.
    auto rgb = [](int x, int y) { return static_cast<std::uint32_t>((x * 23) << 16 | (y * 41) << 8 | ((x ^ y) * 11)); };
    const Dib dib = MakeDib(7, 5, 24, {}, rgb);
    const HBITMAP bmp = CreateBitmap(7, 5, 1, 24, nullptr);
    // Two bands: scan lines 0-1 (the bottom rows), then 2-4.
    ASSERT_EQ(SetDIBits(0, bmp, 0, 2, dib.bits(), dib.info(), DIB_RGB_COLORS), 2);
    // The bits pointer must address the first scan line of the band, not of the picture, hence the
    // 2 x 24 = 48 bytes skipped. The result counts the lines of the band.
    ASSERT_EQ(SetDIBits(0, bmp, 2, 3, dib.bits() + 2 * dib.stride, dib.info(), DIB_RGB_COLORS), 3);
    // Room for 256 colours is kept from the start, because the same header is used again for the
    // 8-bit read-back, which fills in a table.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_EQ(GetDIBits(0, bmp, 0, 5, nullptr, bi, DIB_RGB_COLORS), 5);  // fills the header
    EXPECT_EQ(bi->bmiHeader.biBitCount, 24);
    EXPECT_EQ(bi->bmiHeader.biSizeImage, static_cast<DWORD>(dib.stride * 5));
    std::vector<std::uint8_t> out(bi->bmiHeader.biSizeImage);
    ASSERT_EQ(GetDIBits(0, bmp, 0, 5, out.data(), bi, DIB_RGB_COLORS), 5);
    // The comparison covers whole rows of 24 bytes: 21 of pixels and 3 of padding, which must be
    // zero as in the source.
    EXPECT_EQ(0, std::memcmp(out.data(), dib.bits(), out.size()));

    // To 8 bits with the DC's palette as the colour table.
    const auto table = Table64();
    std::vector<std::uint8_t> store;
    const HPALETTE pal = CreatePalette(PaletteOf(table, store));
    Canvas cv(2, 2);
    SelectPalette(cv.dc, pal, TRUE);
    const Dib idx = MakeDib(7, 5, 8, table, [](int x, int y) { return static_cast<std::uint32_t>(x + 8 * y); });
    // The bitmap has 24 bits, so it keeps colours and not these indices. Reading it back at 8 bits
    // has to find each index again from its colour, which has one answer only because the 64
    // colours differ. The largest index used is 6 + 8 x 4 = 38.
    SetDIBits(cv.dc, bmp, 0, 5, idx.bits(), idx.info(), DIB_RGB_COLORS);
    bi->bmiHeader.biBitCount = 8;
    // Seven one-byte pixels are padded to a row of 8.
    std::vector<std::uint8_t> out8(static_cast<std::size_t>(8 * 5));
    ASSERT_EQ(GetDIBits(cv.dc, bmp, 0, 5, out8.data(), bi, DIB_RGB_COLORS), 5);
    // The header asks for bottom-up rows, so image row y is stored as row 4 - y. Pixel (1, 1) is
    // found at byte 3 x 8 + 1 = 25 and must be 9.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(out8[static_cast<std::size_t>((4 - y) * 8 + x)], x + 8 * y);
    EXPECT_EQ(bi->bmiColors[9].rgbRed, table[9].rgbRed);
    // The palette must be out of the DC before it is deleted, so the stock palette takes its
    // place.
    SelectPalette(cv.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    DeleteObject(pal);
    DeleteObject(bmp);
}

TEST(Dibs, GetDIBitsOfAFourBitScreenBitmapKeepsItsIndices)
{
    // A compatible bitmap takes its depth from the screen, so the screen itself has to be made 4
    // bits deep to get a 4-bit bitmap.
    ASSERT_TRUE(ts::gdi::InitScreen(16, 16, 4));
    const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const HBITMAP bmp = CreateCompatibleBitmap(screen, 5, 2);
    Surface* s = ts::gdi::SurfaceOfBitmap(bmp);
    // Raw indices are written without going through any colour. They run from 0 to 13, so the mask
    // changes nothing at this size.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) ts::gdi::SetPixelValue(*s, x, y, static_cast<std::uint32_t>((x * 3 + y) & 15));
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    // The header asks for 8 bits, so each 4-bit index must be widened to a byte of the same value.
    bi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 5, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> bits(8 * 2);
    ASSERT_EQ(GetDIBits(screen, bmp, 0, 2, bits.data(), bi, DIB_RGB_COLORS), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t idx = bits[static_cast<std::size_t>((1 - y) * 8 + x)];
            EXPECT_EQ(idx, (x * 3 + y) & 15);
            const RGBQUAD q = bi->bmiColors[idx];
            // Equal indices are not enough: the returned table must also give each of them the
            // colour the bitmap shows.
            EXPECT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), ts::gdi::ReadPixel(*s, x, y));
        }
    DeleteObject(bmp);
    DeleteDC(screen);
    // The default screen is restored by hand, since this test does not use the fixture that would
    // do it.
    ts::gdi::InitScreen();
}

TEST(Dibs, StretchDIBitsOnAPrinterPageInBands)
{
    // The settings come back below as page width, page height, resolution and the RC_BITBLT bit.
    // They outlive the test, so the defaults are set again at its end.
    ts::gdi::SetPrinterSettings({40, 30, 300, true});
    const HDC prn = CreateDC("PSCRIPT", "Printer", "LPT1:", nullptr);
    ASSERT_NE(prn, 0);
    EXPECT_EQ(GetDeviceCaps(prn, HORZRES), 40);
    EXPECT_EQ(GetDeviceCaps(prn, VERTRES), 30);
    EXPECT_EQ(GetDeviceCaps(prn, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(prn, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_NE(GetDeviceCaps(prn, RASTERCAPS) & RC_BITBLT, 0);
    // Red grows with x and green with y, without carrying into each other: pixel (5, 3) is
    // 0x604000. A band placed wrongly therefore shows in green.
    auto rgb = [](int x, int y) { return static_cast<std::uint32_t>(0x100000 * (x + 1) + 0x1000 * (y + 1)); };
    const Dib dib = MakeDib(6, 4, 24, {}, rgb);
    // Two bands of two picture rows each, 2 x 2 device pixels per pixel: the
    // top band is scan lines 2-3 of the bottom-up picture.
    EXPECT_EQ(StretchDIBits(prn, 0, 0, 12, 4, 0, 2, 6, 2, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(StretchDIBits(prn, 0, 4, 12, 4, 0, 0, 6, 2, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
    const Surface* page = ts::gdi::SurfaceOfDC(prn);
    // Halving the page position gives the picture pixel, so (11, 7) must show (5, 3). The loop
    // crosses the seam between the bands at row 4.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(ts::gdi::ReadPixel(*page, x, y), RgbOf(rgb(x / 2, y / 2))) << x << "," << y;
    // This is the first column right of the picture, which must still be white paper.
    EXPECT_EQ(ts::gdi::ReadPixel(*page, 12, 0), RGB(255, 255, 255));
    EXPECT_TRUE(ts::gdi::ClearPrinterPage(prn));
    EXPECT_EQ(ts::gdi::ReadPixel(*page, 0, 0), RGB(255, 255, 255));
    DeleteDC(prn);
    ts::gdi::SetPrinterSettings({40, 30, 300, false});
    const HDC noBlt = CreateDC("PSCRIPT", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(noBlt, RASTERCAPS) & RC_BITBLT, 0);
    DeleteDC(noBlt);
    ts::gdi::SetPrinterSettings({});
}

TEST(Dibs, CreateDIBitmapAndLoadBitmapWithoutResource)
{
    const auto t64 = Table64();
    const Dib dib = MakeDib(3, 2, 8, t64, [](int x, int y) { return static_cast<std::uint32_t>(x + 3 * y); });
    const HBITMAP bmp = CreateDIBitmap(0, &dib.info()->bmiHeader, CBM_INIT, dib.bits(), dib.info(), DIB_RGB_COLORS);
    ASSERT_NE(bmp, 0);
    const Surface* s = ts::gdi::SurfaceOfBitmap(bmp);
    // The source has 8 bits but the bitmap has 24, so the indices were turned into colours when it
    // was made. Pixel (2, 1) has index 2 + 3 x 1 = 5.
    EXPECT_EQ(s->bitsPerPixel, 24);
    EXPECT_EQ(ts::gdi::ReadPixel(*s, 2, 1), ColourOf(t64[5]));
    DeleteObject(bmp);
    EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(4242)), 0);
}

TEST(Dibs, PackedDibsAreCheckedBeforeUse)
{
    const auto t64 = Table64();
    // The block is exactly 40 + 256 + 3 x 8 = 320 bytes long, and the cases below are measured
    // against that. A height of 4 would need 328 bytes, and 256 colours would need 1064 for header
    // and table alone.
    const Dib dib = MakeDib(5, 3, 8, t64, [](int x, int y) { return static_cast<std::uint32_t>(x + 5 * y); });
    const HBITMAP good = ts::gdi::CreateBitmapFromPackedDib(dib.bytes.data(), dib.bytes.size());
    ASSERT_NE(good, 0);
    EXPECT_EQ(ts::gdi::ReadPixel(*ts::gdi::SurfaceOfBitmap(good), 4, 2), ColourOf(t64[14]));
    DeleteObject(good);
    struct Case {
        const char* what;
        std::size_t keep;  // bytes of the block given
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"short header", 30, nullptr},
        {"table cut", 40 + 64 * 4 - 1, nullptr},
        {"rows cut by one byte", 0, nullptr},
        {"header size past the end", 0, [](BITMAPINFOHEADER& h) { h.biSize = 100000; }},
        {"colour count past the end", 0, [](BITMAPINFOHEADER& h) { h.biClrUsed = 256; }},
        {"height past the rows", 0, [](BITMAPINFOHEADER& h) { h.biHeight = 4; }},
        {"RLE without its size", 0, [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; h.biSizeImage = 0; }},
        {"RLE size past the end", 0, [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; h.biSizeImage = 1000; }},
    };
    // The count is compared at the end, so a refused block must not leave a bitmap behind.
    const std::size_t before = ts::gdi::GdiObjectCount();
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = dib.bytes;
        if (c.spoil) c.spoil(*reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()));
        // A `keep` of 0 means the whole block, so that only the spoiled header is at fault. With
        // neither a length nor a change given, the next line drops the last byte, leaving 319.
        std::size_t size = c.keep ? c.keep : bytes.size();
        if (!c.keep && !c.spoil) size = bytes.size() - 1;
        EXPECT_EQ(ts::gdi::CreateBitmapFromPackedDib(bytes.data(), size), 0) << c.what;
    }
    EXPECT_EQ(ts::gdi::CreateBitmapFromPackedDib(nullptr, 100), 0);
    EXPECT_EQ(ts::gdi::GdiObjectCount(), before);
}

// Random run-length streams never write outside the picture: each one either
// draws or is refused, and the surface around the target stays untouched.
TEST(Dibs, RandomRunLengthStreamsStayInside)
{
    // A fixed seed gives the same 3000 streams on every run, so the round number in a failure
    // message is enough to repeat it.
    std::uint32_t seed = 7;
    auto next = [&seed] {
        // The top byte is used because the low bits of such a generator repeat after very short
        // periods.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    int drawn = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool four = round & 1;
        std::vector<std::uint8_t> data(static_cast<std::size_t>(4 + next() % 40));
        // About three bytes in eight are forced into 0 to 3. This makes escapes, line ends, deltas
        // and short runs frequent, where even random bytes would mostly give long runs.
        for (auto& b : data) b = next() % 8 < 3 ? next() % 4 : next();
        // Every third stream gets an end-of-bitmap code, since a stream without one is refused and
        // few would be drawn otherwise.
        if (round % 3 == 0) data.insert(data.end(), {0, 1});
        std::vector<std::uint8_t> bytes(sizeof(BITMAPINFOHEADER) + 16 * 4 + data.size());
        auto* h = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
        *h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 5, 3, 1, static_cast<WORD>(four ? 4 : 8),
                              four ? BI_RLE4 : BI_RLE8, static_cast<DWORD>(data.size()), 0, 0, 16, 0};
        // Only the blue byte of each entry is set, with values from 1 to 241 in steps of 16. None
        // of these colours equals the canvas fill, so a stray pixel in one of them would be
        // noticed.
        for (int i = 0; i < 16; ++i) bytes[sizeof *h + static_cast<std::size_t>(i) * 4] = static_cast<std::uint8_t>(i * 16 + 1);
        std::memcpy(bytes.data() + sizeof *h + 64, data.data(), data.size());
        Canvas cv(9, 7, 24, 0xEE);
        drawn += SetDIBitsToDevice(cv.dc, 2, 2, 5, 3, 0, 0, 0, 3, bytes.data() + sizeof *h + 64,
                                   reinterpret_cast<const BITMAPINFO*>(bytes.data()), DIB_RGB_COLORS) != 0;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                // The 5 x 3 picture at (2, 2) covers columns 2 to 6 and rows 2 to 4. That leaves a
                // border two pixels wide on every side to catch stray writes.
                if (x < 2 || x >= 7 || y < 2 || y >= 5) {
                    ASSERT_EQ(cv.value(x, y), 0xEEEEEEu) << round;
                }
            }
        }
    }
    // Without this the test would also pass if every stream were refused.
    EXPECT_GT(drawn, 0);
}

} // namespace

namespace {

// A copy of `dib` placed `offset` bytes into a buffer, so that the header,
// the colour table and the rows sit at addresses of any alignment (a file
// read into memory has its header after a 14-byte file header).
struct Shifted {
    // The block is surrounded by 0xEE bytes, with 8 to spare behind it, so a read from the wrong
    // offset meets values unlike the real header.
    std::vector<std::uint8_t> store;
    std::size_t offset;
    Shifted(const Dib& dib, std::size_t at) : store(at + dib.bytes.size() + 8, 0xEE), offset(at)
    {
        std::memcpy(store.data() + at, dib.bytes.data(), dib.bytes.size());
    }
    std::uint8_t* base() { return store.data() + offset; }
    // The pointer may be misaligned, so it is only for passing on. Fields are not to be read
    // through it here.
    const BITMAPINFO* info() { return reinterpret_cast<const BITMAPINFO*>(base()); }
};

} // namespace

// Headers at odd addresses are read like aligned ones by every call that
// takes a DIB, and GetDIBits fills an odd-placed header (the sanitizer
// build checks that no field is read through a misaligned reference).
TEST(DibAlignment, HeadersAtAnyAddressDrawTheSamePicture)
{
    const auto table = Table64();
    const Dib dib = MakeDib(7, 5, 8, table, [](int x, int y) { return static_cast<std::uint32_t>((x * 5 + y * 11) % 64); });
    // The picture drawn from the aligned block is the reference for all the shifted ones.
    Canvas want(7, 5);
    ASSERT_EQ(SetDIBitsToDevice(want.dc, 0, 0, 7, 5, 0, 0, 0, 5, dib.bits(), dib.info(), DIB_RGB_COLORS), 5);
    // Offsets 1 and 3 are odd. Offset 14 is even but not a multiple of 4, so it still misaligns
    // the 4-byte fields.
    for (const std::size_t at : {std::size_t{1}, std::size_t{3}, std::size_t{14}}) {
        SCOPED_TRACE(at);
        Shifted s(dib, at);
        const std::uint8_t* bits = s.base() + dib.bitsOffset;
        Canvas direct(7, 5), stretched(7, 5);
        EXPECT_EQ(SetDIBitsToDevice(direct.dc, 0, 0, 7, 5, 0, 0, 0, 5, bits, s.info(), DIB_RGB_COLORS), 5);
        // Source and target are both 7 x 5, so the stretching call must give exactly the unscaled
        // picture.
        EXPECT_EQ(StretchDIBits(stretched.dc, 0, 0, 7, 5, 0, 0, 7, 5, bits, s.info(), DIB_RGB_COLORS, SRCCOPY), 5);
        EXPECT_EQ(direct.snapshot(), want.snapshot());
        EXPECT_EQ(stretched.snapshot(), want.snapshot());

        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(s.base());
        const HBITMAP bmp = CreateDIBitmap(0, header, CBM_INIT, bits, s.info(), DIB_RGB_COLORS);
        ASSERT_NE(bmp, 0);
        // Read back as 24 bits into a header placed at the same odd offset.
        std::vector<std::uint8_t> out(at + sizeof(BITMAPINFOHEADER) + 8, 0);
        // The request is filled in as an aligned local and copied into place, and the answer is
        // copied out in the same way, so the test itself touches no field at an odd address.
        BITMAPINFOHEADER ask{};
        ask.biSize = sizeof ask;
        ask.biWidth = 7;
        // A negative height asks for top-down rows, so row y starts at y x 24 below without
        // flipping. The sign must still be there in the header that comes back.
        ask.biHeight = -5;
        ask.biPlanes = 1;
        ask.biBitCount = 24;
        std::memcpy(out.data() + at, &ask, sizeof ask);
        auto* outInfo = reinterpret_cast<BITMAPINFO*>(out.data() + at);
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(((7 * 24 + 31) / 32) * 4 * 5), 0);
        EXPECT_EQ(GetDIBits(0, bmp, 0, 5, rows.data(), outInfo, DIB_RGB_COLORS), 5);
        BITMAPINFOHEADER got;
        std::memcpy(&got, out.data() + at, sizeof got);
        EXPECT_EQ(got.biWidth, 7);
        EXPECT_EQ(got.biHeight, -5);
        // The request left the image size at 0, so GetDIBits has to fill it in: 21 bytes padded to
        // 24, times 5 rows, is 120.
        EXPECT_EQ(got.biSizeImage, rows.size());
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                // Pixels are stored blue first, so the bytes are handed to RGB in reverse order.
                const std::uint8_t* p = rows.data() + y * 24 + x * 3;
                EXPECT_EQ(RGB(p[2], p[1], p[0]), want.at(x, y)) << x << "," << y;
            }
        DeleteObject(bmp);
    }
}

// Sizes a bitmap cannot have are refused before anything is made (the most
// negative height has no positive counterpart).
TEST(DibAlignment, CreateDIBitmapRefusesSizesOutOfRange)
{
    const std::size_t before = ts::gdi::GdiObjectCount();
    // 32768 and -32768 lie just beyond the largest positive 16-bit value in either direction, and
    // 0 would be an empty bitmap.
    for (const LONG height : {LONG{INT32_MIN}, LONG{-32768}, LONG{32768}, LONG{0}}) {
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = 4;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = 24;
        // Width, planes and depth are ordinary and no bits are passed, so the height is the only
        // ground for refusal.
        EXPECT_EQ(CreateDIBitmap(0, &h, 0, nullptr, nullptr, DIB_RGB_COLORS), 0) << height;
    }
    EXPECT_EQ(ts::gdi::GdiObjectCount(), before);
}
