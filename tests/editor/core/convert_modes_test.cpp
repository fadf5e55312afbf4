// Conversions between the working formats: known values that catch byte
// orders, refused sources, and cancels that leave nothing behind.
#include <gtest/gtest.h>

#include <functional>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "ops_fixtures.h"

using namespace ops;

namespace {

using Member = TDib* (TDib::*)();

struct Case {
    const char* name;
    Member member;
    unsigned short bits;
    Bytes in;
    unsigned short outBits;
    Bytes out;
};

} // namespace

TEST(ConvertModes, KnownPixels)
{
    const Case cases[] = {
        // Blue, green, red: pure red weighs 77, white 255, black 0.
        {"red to grey", &TDib::Dib24to8, 24, {0, 0, 255, 255, 255, 255, 0, 0, 0}, 8, {77, 255, 0}},
        {"blue to grey", &TDib::Dib24to8, 24, {255, 0, 0}, 8, {29}},
        // K, Y, M, C: full cyan is the colour (0, 255, 255), grey 178.
        {"cyan to grey", &TDib::Dib24to8, 32, {0, 0, 0, 255}, 8, {178}},
        {"black ink to grey", &TDib::Dib24to8, 32, {255, 0, 0, 0}, 8, {0}},
        {"grey to colour", &TDib::Dib8to24, 8, {200, 7}, 24, {200, 200, 200, 7, 7, 7}},
        // Greys print with black alone; stored K, Y, M, C.
        {"grey to inks", &TDib::Dib8to32, 8, {100, 255}, 32, {155, 0, 0, 0, 0, 0, 0, 0}},
        // Orange (255, 128, 0): cyan 0, magenta 127, yellow 255, black 0.
        {"colour to inks", &TDib::Dib24to32, 24, {0, 128, 255}, 32, {0, 255, 127, 0}},
        {"inks to colour", &TDib::Dib32to24, 32, {0, 255, 127, 0}, 24, {0, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = int(c.in.size()) / (c.bits / 8);
        Img src = Make(c.bits, w, 1, c.in);
        Img out((src.get()->*c.member)());
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Header.biBitCount, c.outBits);
        EXPECT_EQ(Read(out.get()), c.out);
        EXPECT_EQ(Read(src.get()), c.in);  // the source is never changed
        EXPECT_EQ(out->Mode, c.outBits == 8 ? MODE_GREY : c.outBits == 24 ? MODE_RGB : MODE_CMYK);
        EXPECT_TRUE(Unlocked(src.get()) && Unlocked(out.get()));
    }
}

TEST(ConvertModes, GreyResultHasTheRampAndPaddingStaysZero)
{
    Img src = Make(24, 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    Img grey(src->Dib24to8());
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->LineBytes, 4u);
    EXPECT_EQ(Padding(grey.get()), Bytes(2, 0));
    EXPECT_EQ(grey->GetPixel(POINT{2, 1}), 0x111111u);  // (77 x 18 + 150 x 17 + 29 x 16 + 128) / 256 = 17
}

// Sources of another format are refused rather than read at the wrong
// width.
TEST(ConvertModes, RefusedSources)
{
    struct Refusal {
        Member member;
        unsigned short bits;
    } cases[] = {
        {&TDib::Dib24to8, 8},  {&TDib::Dib8to24, 24},  {&TDib::Dib8to24, 32}, {&TDib::Dib8to32, 24},
        {&TDib::Dib24to32, 8}, {&TDib::Dib24to32, 32}, {&TDib::Dib32to24, 24}, {&TDib::Dib32to24, 8},
    };
    for (const Refusal& c : cases) {
        Img src = Filled(c.bits, 2, 2, 9);
        std::size_t blocks = ts::kernel::GlobalBlockCount();
        EXPECT_EQ((src.get()->*c.member)(), nullptr) << c.bits;
        EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    }
    TDib empty;
    EXPECT_EQ(empty.Dib24to8(), nullptr);
    EXPECT_EQ(empty.Dib8to24(), nullptr);
}

TEST(ConvertModes, CancelLeavesNoNewImage)
{
    struct Conversion {
        Member member;
        unsigned short bits;
    } cases[] = {
        {&TDib::Dib24to8, 24}, {&TDib::Dib24to8, 32}, {&TDib::Dib8to24, 8},
        {&TDib::Dib8to32, 8},  {&TDib::Dib24to32, 24}, {&TDib::Dib32to24, 32},
    };
    for (const Conversion& c : cases) {
        Img src = Filled(c.bits, 5, 4, 60);
        std::size_t blocks = ts::kernel::GlobalBlockCount();
        {
            Cancel cancel(2);
            EXPECT_EQ((src.get()->*c.member)(), nullptr) << c.bits;
        }
        EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
        EXPECT_TRUE(Unlocked(src.get()));
        EXPECT_EQ(Read(src.get()), Bytes(size_t(20) * (c.bits / 8), 60));
        // With a live owner and no cancel the whole image is done, one
        // progress step per row.
        Cancel never(0);
        Cancel::rows() = 0;
        Img done((src.get()->*c.member)());
        EXPECT_TRUE(done);
        EXPECT_EQ(Cancel::rows(), 4);
    }
}

// Every colour of a picture with many colours (more than the per-call memo
// holds slots for) converts as it does alone.
TEST(ConvertModes, ManyColoursConvertAsAlone)
{
    const int w = 64, h = 64;
    Bytes px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {BYTE(i * 7), BYTE(i >> 4), BYTE(i * 13 + 5)});
    Img img = Make(24, w, h, px);
    Img inks(img->Dib24to32());
    ASSERT_TRUE(inks);
    Bytes got = Read(inks.get());
    for (int i = 0; i < w * h; i += 37) {
        Img one = Make(24, 1, 1, Bytes(px.begin() + 3 * i, px.begin() + 3 * i + 3));
        Img alone(one->Dib24to32());
        EXPECT_EQ(Bytes(got.begin() + 4 * i, got.begin() + 4 * i + 4), Read(alone.get())) << i;
    }
}

// Colour to inks gives each pixel the ink library's own inks, at the black
// generation in force.
TEST(ConvertModes, InksAreTheInkLibrarysAtTheGenerationInForce)
{
    const int w = 256, h = 64;
    Bytes px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {BYTE(i * 7), BYTE(i >> 6), BYTE(i * 13 + 5)});
    Img img = Make(24, w, h, px);
    const int before = ts::kvtcmyk::BlackGeneration();
    for (int generation : {100, 0, 63}) {
        SCOPED_TRACE(generation);
        ts::kvtcmyk::SetBlackGeneration(generation);
        Img inks(img->Dib24to32());
        ASSERT_TRUE(inks);
        const Bytes got = Read(inks.get());
        int wrong = 0;
        for (int i = 0; i < w * h; ++i) {
            BYTE cmyk[4];
            KvtRgbToCmyk(cmyk, px[3 * i + 2], px[3 * i + 1], px[3 * i]);
            wrong += got[4 * i] != cmyk[3] || got[4 * i + 1] != cmyk[2] || got[4 * i + 2] != cmyk[1] ||
                got[4 * i + 3] != cmyk[0];
        }
        EXPECT_EQ(wrong, 0);
    }
    ts::kvtcmyk::SetBlackGeneration(before);
}
