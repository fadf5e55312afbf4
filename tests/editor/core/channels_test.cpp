// Channels out and in (by byte order and through the HSL and HSB views),
// the constant image and the inversion.
#include <gtest/gtest.h>

#include "editor/core/colour_spaces.h"
#include "ops_fixtures.h"

using namespace ops;

namespace {

// Two pixels whose bytes all differ, so a wrong byte shows.
const Bytes kRgb = {10, 20, 30, 40, 50, 60};             // blue, green, red
const Bytes kInks = {1, 2, 3, 4, 5, 6, 7, 8};            // K, Y, M, C
const Bytes kMagenta = {255, 0, 255, 0, 0, 255};         // magenta, red

} // namespace

// Channel numbers count back from the last byte of a pixel: with n bytes per pixel, channel c is
// byte n - c. Channel 1 of a 24-bit pixel is therefore byte 2 (30 and 60 in kRgb), and channel 4
// of a 32-bit pixel is byte 0 (1 and 5 in kInks).
TEST(Channels, GetTakesTheChannelsByte)
{
    struct Case {
        unsigned short bits;
        std::int16_t mode;
        Bytes in;
        unsigned short channel;
        Bytes out;
    } cases[] = {
        {24, MODE_RGB, kRgb, 1, {30, 60}},   // red
        {24, MODE_RGB, kRgb, 2, {20, 50}},
        {24, MODE_RGB, kRgb, 3, {10, 40}},   // blue
        {32, MODE_CMYK, kInks, 1, {4, 8}},   // cyan is the last byte
        {32, MODE_CMYK, kInks, 4, {1, 5}},   // black the first
        {24, MODE_HSL, kMagenta, 1, {201, 0}},
        {24, MODE_HSB, kMagenta, 1, {200, 0}},
        {24, MODE_HSL, kMagenta, 3, {128, 128}},
        {24, MODE_HSB, kMagenta, 3, {255, 255}},
        {24, MODE_CMYK, kRgb, 1, {0, 0}},    // a 24-bit image in no colour view: black
    };
    for (const auto& c : cases) {
        Img img = Make(c.bits, 2, 1, c.in);
        // Mode alone selects the view, since the bytes are the same in either case. Magenta has
        // hue 201 as HSL but 200 as HSB because the two integer conversions round a negative hue
        // numerator differently.
        img->Mode = c.mode;
        Img plane(img->DibGet(c.channel));
        ASSERT_TRUE(plane) << c.mode << " " << c.channel;
        EXPECT_EQ(plane->Header.biBitCount, 8);
        EXPECT_EQ(Read(plane.get()), c.out) << c.mode << " " << c.channel;
        EXPECT_TRUE(Unlocked(img.get()) && Unlocked(plane.get()));
    }
}

// Valid channels run from 1 to the bytes per pixel, and an 8-bit image has none, not even channel
// 1. A refused get returns null, and a refused put must leave the image as it was.
TEST(Channels, RefusedChannelsAndSources)
{
    struct Case {
        unsigned short bits;
        unsigned short channel;
    } cases[] = {{24, 0}, {24, 4}, {32, 0}, {32, 5}, {8, 1}};
    for (const auto& c : cases) {
        Img img = Filled(c.bits, 2, 2, 1);
        // The plane's 9s differ from the image's 1s, so one stray write would show in the
        // comparison.
        Img plane = Make(8, 2, 2, {9, 9, 9, 9});
        Bytes before = Read(img.get());
        EXPECT_EQ(img->DibGet(c.channel), nullptr) << c.bits << " " << c.channel;
        img->DibPut(plane.get(), c.channel);
        EXPECT_EQ(Read(img.get()), before);
    }
    // A grey image of another size is not written from.
    Img img = Filled(24, 3, 2, 1);
    Img small = Filled(8, 2, 2, 9);
    img->DibPut(small.get(), 1);
    EXPECT_EQ(Read(img.get()), Bytes(18, 1));
}

// The plane holds 99 for the first pixel and 98 for the second, so the expected bytes prove both
// the offset inside a pixel and the step to the next. Channel 2 at 24 bits lands on bytes 1 and 4.
TEST(Channels, PutWritesOnlyTheChannel)
{
    struct Case {
        unsigned short bits;
        Bytes in;
        unsigned short channel;
        Bytes out;
    } cases[] = {
        {24, kRgb, 2, {10, 99, 30, 40, 98, 60}},
        {24, kRgb, 1, {10, 20, 99, 40, 50, 98}},
        {32, kInks, 1, {1, 2, 3, 99, 5, 6, 7, 98}},
        {32, kInks, 4, {99, 2, 3, 4, 98, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        Img img = Make(c.bits, 2, 1, c.in);
        Img plane = Make(8, 2, 1, {99, 98});
        img->DibPut(plane.get(), c.channel);
        EXPECT_EQ(Read(img.get()), c.out) << c.bits << " " << c.channel;
    }
}

TEST(Channels, ViewsRoundTripAndReplaceOneComponent)
{
    Bytes colours = {30, 90, 200, 200, 90, 30, 0, 255, 0, 77, 77, 77};
    for (std::int16_t mode : {MODE_HSL, MODE_HSB}) {
        Img img = Make(24, 2, 2, colours);
        img->Mode = mode;
        // Each pass reads its plane from the image the previous put has already rewritten.
        // Rounding errors of three conversions can add up, which is why the comparison allows a
        // difference of 3.
        for (unsigned short ch = 1; ch <= 3; ++ch) {
            Img plane(img->DibGet(ch));
            img->DibPut(plane.get(), ch);
        }
        Bytes back = Read(img.get());
        for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], colours[i], 3) << mode << " byte " << i;
    }
    // Putting hue 80 (green) into red keeps its saturation and brightness.
    Img red = Make(24, 1, 1, {0, 0, 255});
    red->Mode = MODE_HSB;
    Img green = Make(8, 1, 1, {80});
    // Red is (0, 255, 255) in HSB. Replacing the first component gives (80, 255, 255), which
    // converts back to pure green, stored as 0, 255, 0.
    red->DibPut(green.get(), 1);
    EXPECT_EQ(Read(red.get()), (Bytes{0, 255, 0}));
}

TEST(Channels, ConstantImage)
{
    Img img = Filled(24, 3, 2, 5);
    Img c(img->DibConst(128));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Header.biBitCount, 8);
    EXPECT_EQ(c->Header.biWidth, 3);
    EXPECT_EQ(Read(c.get()), Bytes(6, 128));
    // Three 8-bit pixels fill 3 bytes of a 4-byte row, so the two rows have one padding byte each.
    EXPECT_EQ(Padding(c.get()), Bytes(2, 0));
    auto* block = static_cast<BYTE*>(GlobalLock(c->hDib));
    // Steps of 51 visit 0, 51 and so on up to 255, so both ends of the ramp are checked. The table
    // starts behind the 40-byte header with 4 bytes per entry.
    for (int i = 0; i < 256; i += 51) {
        const BYTE* e = block + 40 + 4 * i;
        EXPECT_EQ((Bytes{e[0], e[1], e[2], e[3]}), (Bytes{BYTE(i), BYTE(i), BYTE(i), 0}));
    }
    GlobalUnlock(c->hDib);
}

TEST(Channels, InvertTwiceRestoresAndSparesThePadding)
{
    for (unsigned short bits : {8, 24, 32}) {
        int n = 3 * 2 * bits / 8;
        Bytes in;
        for (int i = 0; i < n; ++i) in.push_back(BYTE(i * 37));
        Img img = Make(bits, 3, 2, in);
        // At width 3 a row has 1 padding byte at 8 bits, 3 at 24 bits and none at 32 bits.
        // Inverting whole rows instead of pixels would change this copy.
        Bytes pad = Padding(img.get());
        img->DibInvert();
        Bytes once = Read(img.get());
        for (int i = 0; i < n; ++i) EXPECT_EQ(once[size_t(i)], 255 - in[size_t(i)]);
        EXPECT_EQ(Padding(img.get()), pad);
        // A cancel is offered but never stops it.
        {
            Cancel cancel(1);
            img->DibInvert();
        }
        // Inverting twice gives 255 - (255 - x) = x. Had the cancel stopped the second pass, the
        // remaining rows would still be inverted here.
        EXPECT_EQ(Read(img.get()), in);
        EXPECT_TRUE(Unlocked(img.get()));
    }
}
