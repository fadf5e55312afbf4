// The raw RGB encoding core: byte order of the three layouts, chunking of
// the host calls, sizes, and results passed back.
#include <gtest/gtest.h>

#include "encoder_test_support.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/rgbenc/rgb_encoder.h"

using namespace ts::rgbenc;
using enctest::Picture;

namespace {

// Runs one whole encode. Allocate has to succeed before Write, and Offer has to come before it
// too, since HostGet is given no picture by name and serves the one last offered. The checks are
// EXPECTs because a function that returns a value can't use ASSERT.
std::vector<BYTE> Encode(const Picture& p, RgbLayout layout)
{
    RgbEncoder e(layout, p.width, p.height);
    EXPECT_TRUE(e.Allocate());
    enctest::Offer(p);
    std::vector<BYTE> out;
    EXPECT_EQ(e.Write(ts::enc::MemorySink(out), enctest::HostGet), 0);
    return out;
}

Picture TwoByOne()
{
    // The bytes are stored blue, green, red, so the first pixel's red is 0xA1, the third byte. The
    // encoder has to turn them round: the dot layout starts A1 C1 B1.
    Picture p{2, 1, {0xB1, 0xC1, 0xA1, 0xB2, 0xC2, 0xA2}};  // (R1 A1, G1 C1, B1 B1), (R2 A2, G2 C2, B2 B2)
    return p;
}

} // namespace

TEST(RgbCore, ByteOrderOfEachLayout)
{
    EXPECT_EQ(Encode(TwoByOne(), RgbLayout::Dot), (std::vector<BYTE>{0xA1, 0xC1, 0xB1, 0xA2, 0xC2, 0xB2}));
    EXPECT_EQ(Encode(TwoByOne(), RgbLayout::Line), (std::vector<BYTE>{0xA1, 0xA2, 0xC1, 0xC2, 0xB1, 0xB2}));
    // With a single row, line and plane give the same bytes, so this picture can't tell them
    // apart; the one with two rows below does.
    EXPECT_EQ(Encode(TwoByOne(), RgbLayout::Plane), (std::vector<BYTE>{0xA1, 0xA2, 0xC1, 0xC2, 0xB1, 0xB2}));

    // Two lines: line keeps rows apart, plane keeps channels apart.
    Picture twoRows{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    EXPECT_EQ(Encode(twoRows, RgbLayout::Dot), (std::vector<BYTE>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
    EXPECT_EQ(Encode(twoRows, RgbLayout::Line), (std::vector<BYTE>{3, 6, 2, 5, 1, 4, 9, 12, 8, 11, 7, 10}));
    EXPECT_EQ(Encode(twoRows, RgbLayout::Plane), (std::vector<BYTE>{3, 6, 9, 12, 2, 5, 8, 11, 1, 4, 7, 10}));
}

TEST(RgbCore, ChunksAndSizes)
{
    struct Case {
        RgbLayout layout;
        int width, height;
        int linesPerCall;
        int passes;
    };
    // The sizes cover both sides of the chunking: pictures that fit in one call, rows so wide that
    // each needs its own call, and heights that leave a short last chunk. Plane reads the picture
    // three times, once for each channel.
    const Case cases[] = {
        {RgbLayout::Dot, 1, 1, 10916, 1},     {RgbLayout::Dot, 100, 300, 109, 1},
        {RgbLayout::Line, 10917, 2, 1, 1},    {RgbLayout::Plane, 2, 2, 8187, 3},
        {RgbLayout::Plane, 16376, 2, 1, 3},   {RgbLayout::Line, 5000, 5, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Picture p = enctest::Noise(c.width, c.height);
        const std::vector<BYTE> f = Encode(p, c.layout);
        EXPECT_EQ(f.size(), 3u * c.width * c.height);
        const auto& calls = enctest::CurrentHost().calls;
        // Rounds up so a short last chunk counts as a call: 300 rows at 109 a call give 408 / 109
        // = 3 calls, of 109, 109 and 82 rows.
        const int perPass = (c.height + c.linesPerCall - 1) / c.linesPerCall;
        ASSERT_EQ(static_cast<int>(calls.size()), perPass * c.passes);
        // The line size is a signed 16-bit number in the host call, so it is capped at 32767. A
        // width of 10917 gives 32751 and fits; 16376 would give 49128 and is capped. The cap is
        // allowed only with one row a call, where no second row has to be found through it.
        EXPECT_EQ(calls[0], (enctest::GetCall{0, 0, c.width, std::min(c.height, c.linesPerCall),
                                              c.linesPerCall > 1 ? 3 * c.width : std::min(3 * c.width, 32767)}));
    }
    // Every byte lands where the layout puts it.
    const Picture p = enctest::Noise(7, 5);
    const std::vector<BYTE> plane = Encode(p, RgbLayout::Plane);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 7 + x;
            // Each plane of the 7 x 5 picture is 35 bytes, so red starts at 0, green at 35 and
            // blue at 70.
            EXPECT_EQ(plane[i], p.at(x, y)[2]);
            EXPECT_EQ(plane[35 + i], p.at(x, y)[1]);
            EXPECT_EQ(plane[70 + i], p.at(x, y)[0]);
        }
}

TEST(RgbCore, HostResultStopsAndBadSizesAreRefused)
{
    const Picture p = enctest::Noise(4, 4);
    RgbEncoder e(RgbLayout::Plane, 4, 4);
    ASSERT_TRUE(e.Allocate());
    enctest::Offer(p);
    // Calls count from 0. The red pass is call 0 and succeeds.
    enctest::CurrentHost().failOnCall = 1;  // the green pass
    enctest::CurrentHost().failWith = 9;
    std::vector<BYTE> out;
    EXPECT_EQ(e.Write(ts::enc::MemorySink(out), enctest::HostGet), 9);
    // The 4 x 4 red plane was already written and stays in the sink: Write stops at the host's
    // error and takes nothing back.
    EXPECT_EQ(out.size(), 16u);

    // The constructor accepts bad sizes; Allocate is where they are refused, so a caller has to
    // check its result before Write.
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}}) {
        RgbEncoder bad(RgbLayout::Dot, w, h);
        EXPECT_FALSE(bad.Allocate());
    }
}
