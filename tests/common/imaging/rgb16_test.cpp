// The 16-bit DIB pixels every reader unpacks the same way.
#include <gtest/gtest.h>

#include <array>

#include "common/imaging/rgb16.h"

namespace {

TEST(Rgb16, SixteenBitPixelsKeepGreensTopBitsInRed)
{
    // The expected bytes are in blue, green, red order. Five bits of 31 shift up to 0xF8 and six
    // bits of 63 to 0xFC, and red's low three bits repeat the top of green.
    struct Case {
        std::uint16_t word;
        bool r565;
        std::array<std::uint8_t, 3> bgr;
    } cases[] = {
        {0x03E0, false, {0x00, 0xF8, 0x07}}, // pure green, 5-5-5
        {0x7C00, false, {0x00, 0x00, 0xF8}}, // pure red
        {0x001F, false, {0xF8, 0x00, 0x00}}, // pure blue
        {0x7FFF, false, {0xF8, 0xF8, 0xFF}},
        {0x07E0, true, {0x00, 0xFC, 0x07}}, // pure green, 5-6-5
        {0xF800, true, {0x00, 0x00, 0xF8}},
        {0x001F, true, {0xF8, 0x00, 0x00}},
        {0xFFFF, true, {0xF8, 0xFC, 0xFF}},
    };
    for (const Case& c : cases) {
        std::uint8_t row[2] = {std::uint8_t(c.word), std::uint8_t(c.word >> 8)};
        // Starting from zeros, a channel the unpacker failed to write would show up wherever a
        // nonzero byte is expected.
        std::array<std::uint8_t, 3> got{};
        ts::dib::UnpackRow16(row, got.data(), 1, c.r565);
        EXPECT_EQ(got, c.bgr) << std::hex << c.word << (c.r565 ? " 5-6-5" : " 5-5-5");
    }
}

} // namespace
