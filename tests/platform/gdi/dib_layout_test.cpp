// The DIB layout every reader and writer shares: the row stride.
#include <gtest/gtest.h>

#include "platform/gdi/dib_layout.h"

namespace {

// Checks the row size arithmetic of the DIB layout against a fixed table: `RowBytes` is the stride
// rounded up to four bytes, `PixelBytesOfRow` the bytes that hold pixels.
TEST(DibLayout, RowsArePaddedToFourBytes)
{
    // 33 pixels of 1 bit need 5 bytes, padded to a stride of 8.
    struct Case {
        std::uint64_t width, bits, stride, pixelBytes;
    } cases[] = {
        {1, 1, 4, 1},
        {32, 1, 4, 4},
        {33, 1, 8, 5},
        {3, 4, 4, 2},
        {9, 4, 8, 5},
        {3, 8, 4, 3},
        {5, 8, 8, 5},
        {1, 16, 4, 2},
        {3, 16, 8, 6},
        {1, 24, 4, 3},
        {3, 24, 12, 9},
        {5, 24, 16, 15},
        {2, 32, 8, 8},
        {640, 24, 1920, 1920},
        // 32767 x 32 bits: computed in 64 bits.
        {32767, 32, 131068, 131068},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ts::dib::RowBytes(c.width, c.bits), c.stride) << c.width << " x " << c.bits;
        EXPECT_EQ(ts::dib::PixelBytesOfRow(c.width, c.bits), c.pixelBytes) << c.width << " x " << c.bits;
    }
    // The result itself needs more than 32 bits.
    EXPECT_EQ(ts::dib::RowBytes(0xFFFFFFFFull, 32), 0x3FFFFFFFCull);
}

} // namespace
