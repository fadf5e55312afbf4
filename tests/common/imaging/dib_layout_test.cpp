// The DIB layout every reader and writer shares: the row stride and the
// 16-bit pixels.
#include <gtest/gtest.h>

#include <array>

#include "common/imaging/dib_layout.h"
#include "common/imaging/rgb16.h"

namespace {

TEST(DibLayout, RowsArePaddedToFourBytes)
{
    // pixelBytes is the row's bits rounded up to whole bytes, and stride rounds that up to a
    // multiple of four. A row of 33 pixels at 1 bit needs 5 bytes and takes 8.
    struct Case {
        std::uint64_t width, bits, stride, pixelBytes;
    } cases[] = {
        {1, 1, 4, 1},     {32, 1, 4, 4},     {33, 1, 8, 5},   {3, 4, 4, 2},
        {9, 4, 8, 5},     {3, 8, 4, 3},      {5, 8, 8, 5},    {1, 16, 4, 2},
        {3, 16, 8, 6},    {1, 24, 4, 3},     {3, 24, 12, 9},  {5, 24, 16, 15},
        {2, 32, 8, 8},    {640, 24, 1920, 1920},
        // 32767 x 32 bits: computed in 64 bits.
        {32767, 32, 131068, 131068},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ts::dib::RowBytes(c.width, c.bits), c.stride) << c.width << " x " << c.bits;
        EXPECT_EQ(ts::dib::PixelBytesOfRow(c.width, c.bits), c.pixelBytes) << c.width << " x " << c.bits;
    }
    // Four times 0xFFFFFFFF needs 34 bits, so a 32-bit step anywhere would lose the top of the
    // result.
    EXPECT_EQ(ts::dib::RowBytes(0xFFFFFFFFull, 32), 0x3FFFFFFFCull);
}

TEST(DibLayout, SixteenBitPixelsKeepGreensTopBitsInRed)
{
    // Red also receives green's top three bits in its empty low bits: full green alone leaves 0x07
    // there, and with full red it makes 0xFF. Green widens to 0xF8 from five bits and to 0xFC from
    // six.
    struct Case {
        std::uint16_t word;
        bool r565;
        std::array<std::uint8_t, 3> bgr;
    } cases[] = {
        {0x03E0, false, {0x00, 0xF8, 0x07}},  // pure green, 5-5-5
        {0x7C00, false, {0x00, 0x00, 0xF8}},  // pure red
        {0x001F, false, {0xF8, 0x00, 0x00}},  // pure blue
        {0x7FFF, false, {0xF8, 0xF8, 0xFF}},
        {0x07E0, true, {0x00, 0xFC, 0x07}},  // pure green, 5-6-5
        {0xF800, true, {0x00, 0x00, 0xF8}},
        {0x001F, true, {0xF8, 0x00, 0x00}},
        {0xFFFF, true, {0xF8, 0xFC, 0xFF}},
    };
    for (const Case& c : cases) {
        // The word is stored low byte first, whatever the host's byte order.
        std::uint8_t row[2] = {std::uint8_t(c.word), std::uint8_t(c.word >> 8)};
        std::array<std::uint8_t, 3> got{};
        ts::dib::UnpackRow16(row, got.data(), 1, c.r565);
        EXPECT_EQ(got, c.bgr) << std::hex << c.word << (c.r565 ? " 5-6-5" : " 5-5-5");
    }
}

} // namespace
