// The picture conversions of the X11 clipboard: a DIB of each depth as
// colours, PNG and BMP files there and back, and pictures from other
// clients that do not hold what their headers claim refused.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/backend/x11_clipboard.h"

using namespace ts::backend::x11clip;

namespace {

// Feeds pictures through the DIB, BMP and PNG conversions and compares what comes back with the
// start. Rgb makes tightly packed three-byte pixels from a running byte pattern, 11, 48, 85 and so
// on, whose step is odd, so 256 bytes in a row all differ and a swapped channel or shifted row
// shows. The other tests build or damage headers byte by byte, so they depend on the DIB field
// offsets.
std::vector<std::uint8_t> Rgb(int w, int h)
{
    std::vector<std::uint8_t> rgb(std::size_t(w) * std::size_t(h) * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 37 + 11);
    return rgb;
}

} // namespace

TEST(X11Clipboard, PicturesRoundTripThroughPngAndBmp)
{
    // 24-bit DIB rows are padded to four bytes: widths 1 and 5 give 3 and 15 bytes, which need
    // padding, 64 gives 192, which needs none.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{64, 48}}) {
        const std::vector<std::uint8_t> rgb = Rgb(w, h);
        const std::vector<std::uint8_t> dib = RgbToDib(w, h, rgb);
        int gw = 0, gh = 0;
        std::vector<std::uint8_t> got;
        ASSERT_TRUE(DibToRgb(dib, gw, gh, got));
        EXPECT_EQ(got, rgb);
        ASSERT_TRUE(DecodePng(EncodePng(w, h, rgb), gw, gh, got));
        EXPECT_EQ(gw, w);
        EXPECT_EQ(gh, h);
        EXPECT_EQ(got, rgb);
        std::vector<std::uint8_t> back;
        // Compared byte for byte, header included, where the PNG is judged by its pixels.
        ASSERT_TRUE(BmpToDib(BmpFile(dib), back));
        EXPECT_EQ(back, dib);
    }
}

TEST(X11Clipboard, IndexedTopDownAndThirtyTwoBitDibsAreRead)
{
    // 2 x 2 at 8 bits with a two-colour table, top-down; then 32 bits.
    std::vector<std::uint8_t> dib(40 + 8 + 8, 0);
    // Stores in host byte order, which fits the little-endian header fields on a little-endian
    // machine.
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&dib[at], &v, 4); };
    // The height of -2 marks top-down rows. The 2 at offset 32 is the table length; zero there
    // would mean 256 entries.
    put32(0, 40), put32(4, 2), put32(8, std::uint32_t(-2)), dib[12] = 1, dib[14] = 8, put32(32, 2);
    const std::uint8_t table[8] = {0, 0, 255, 0, 255, 0, 0, 0}; // red, blue
    std::memcpy(&dib[40], table, 8);
    // Rows take four bytes each, so the second starts at 52; read bottom-up, the picture would
    // begin with blue.
    dib[48] = 0, dib[49] = 1, dib[52] = 1, dib[53] = 0;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(DibToRgb(dib, w, h, rgb));
    const std::vector<std::uint8_t> expected = {255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0};
    EXPECT_EQ(rgb, expected);
    std::vector<std::uint8_t> d32(40 + 4, 0);
    std::uint32_t head[3] = {40, 1, 1};
    std::memcpy(d32.data(), head, 12);
    // Pixel bytes lie blue, green, red, unused, so 3, 2, 1 reads as RGB 1, 2, 3.
    d32[12] = 1, d32[14] = 32, d32[40] = 3, d32[41] = 2, d32[42] = 1;
    ASSERT_TRUE(DibToRgb(d32, w, h, rgb));
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(X11Clipboard, PicturesThatDoNotHoldTheirHeadersAreRefused)
{
    std::vector<std::uint8_t> dib = RgbToDib(4, 3, Rgb(4, 3));
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb, out;
    // Each case starts again from the good DIB, so one damaged field alone must cause the refusal.
    std::vector<std::uint8_t> bad = dib;
    bad[4] = 64; // 64 pixels wide in the block of 4
    EXPECT_FALSE(DibToRgb(bad, w, h, rgb));
    bad = dib;
    bad[16] = 1; // run-length data
    EXPECT_FALSE(DibToRgb(bad, w, h, rgb));
    bad = dib;
    bad[4] = 0, bad[5] = 0x80; // 32768 wide
    EXPECT_FALSE(DibToRgb(bad, w, h, rgb));
    // One byte short of the 40-byte header.
    EXPECT_FALSE(DibToRgb(std::vector<std::uint8_t>(dib.begin(), dib.begin() + 39), w, h, rgb));
    std::vector<std::uint8_t> file = BmpFile(dib);
    file.resize(file.size() - 1);
    EXPECT_FALSE(BmpToDib(file, out));
    std::vector<std::uint8_t> png = EncodePng(4, 3, Rgb(4, 3));
    // Half the file keeps the PNG signature but loses the end, so a check of the signature alone
    // would not refuse it.
    png.resize(png.size() / 2);
    EXPECT_FALSE(DecodePng(png, w, h, rgb));
    EXPECT_FALSE(DecodePng({1, 2, 3}, w, h, rgb));
}
