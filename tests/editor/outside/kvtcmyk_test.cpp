// The ink conversions: argument orders, packings and the ink model's fixed
// points.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "editor/outside/kvtcmyk/kvtcmyk.h"

TEST(KvtCmyk, InksAreWrittenCyanFirstAndReturnedPackedCyanLow)
{
    // The last row shows the scaling: the largest channel of (100, 50, 0) is 100, so black is 255
    // - 100 = 155, and magenta is (100 - 50) * 255 / 100 = 127.5, rounded to 128.
    struct Case {
        BYTE r, g, b;
        BYTE c, m, y, k;
    } cases[] = {
        {255, 255, 255, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 255},     {128, 128, 128, 0, 0, 0, 127},
        {255, 0, 0, 0, 255, 255, 0},     {0, 255, 0, 255, 0, 255, 0}, {0, 0, 255, 255, 255, 0, 0},
        {0, 255, 255, 255, 0, 0, 0},     {100, 50, 0, 0, 128, 255, 155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        // No expected ink is 1, so a byte the conversion fails to write shows up as a mismatch.
        BYTE out[4] = {1, 1, 1, 1};
        DWORD packed = KvtRgbToCmyk(out, c.r, c.g, c.b);
        EXPECT_EQ((std::vector<int>{out[0], out[1], out[2], out[3]}), (std::vector<int>{c.c, c.m, c.y, c.k}));
        EXPECT_EQ(packed, DWORD(c.c) | DWORD(c.m) << 8 | DWORD(c.y) << 16 | DWORD(c.k) << 24);
        EXPECT_EQ(KvtCmykToRgb(c.c, c.m, c.y, c.k), RGB(c.r, c.g, c.b));
    }
    // The output pointer may be null; the packed value is still returned. Red needs full magenta
    // and yellow, which fill bits 8 to 23.
    EXPECT_EQ(KvtRgbToCmyk(nullptr, 255, 0, 0), 0x0000FFFFu << 8);
}

TEST(KvtCmyk, EveryColourSurvivesTheRoundTrip)
{
    int wrong = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                BYTE ink[4];
                KvtRgbToCmyk(ink, BYTE(r), BYTE(g), BYTE(b));
                // Mismatches are counted and checked once after the loops, since an expectation
                // per colour could print millions of failures.
                wrong += KvtCmykToRgb(ink[0], ink[1], ink[2], ink[3]) != RGB(BYTE(r), BYTE(g), BYTE(b));
            }
    EXPECT_EQ(wrong, 0);
}

TEST(KvtCmyk, InksToColourDarkenWithBlackAndEachInk)
{
    EXPECT_EQ(KvtCmykToRgb(0, 0, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(KvtCmykToRgb(255, 255, 255, 0), RGB(0, 0, 0));
    EXPECT_EQ(KvtCmykToRgb(0, 0, 0, 255), RGB(0, 0, 0));
    EXPECT_EQ(KvtCmykToRgb(255, 0, 0, 0), RGB(0, 255, 255));
    EXPECT_EQ(KvtCmykToRgb(0, 0, 255, 0), RGB(255, 255, 0));
    // Ink and black multiply: red is (255 - 128) * (255 - 128) / 255 = 63.25, giving 63, while
    // green and blue lose only to black and stay at 127.
    EXPECT_EQ(KvtCmykToRgb(128, 0, 0, 128), RGB(63, 127, 127));
}

TEST(KvtCmyk, EveryBlackGenerationKeepsTheRoundTripAndGreysGrey)
{
    for (int generation : {0, 1, 37, 50, 99}) {
        SCOPED_TRACE(generation);
        ts::kvtcmyk::SetBlackGeneration(generation);
        EXPECT_EQ(ts::kvtcmyk::BlackGeneration(), generation);
        int wrong = 0, greyWrong = 0;
        // The steps 3, 5 and 7 keep this to 86 * 52 * 37 = 165,464 colours per generation; red and
        // green still reach both 0 and 255.
        for (int r = 0; r < 256; r += 3)
            for (int g = 0; g < 256; g += 5)
                for (int b = 0; b < 256; b += 7) {
                    BYTE ink[4];
                    KvtRgbToCmyk(ink, BYTE(r), BYTE(g), BYTE(b));
                    wrong += KvtCmykToRgb(ink[0], ink[1], ink[2], ink[3]) != RGB(BYTE(r), BYTE(g), BYTE(b));
                }
        for (int v = 0; v < 256; ++v) {
            BYTE ink[4];
            KvtRgbToCmyk(ink, BYTE(v), BYTE(v), BYTE(v));
            // Equal coloured inks, black by the setting, and grey again.
            const int black = ((255 - v) * generation + 50) / 100;
            greyWrong += ink[0] != ink[1] || ink[1] != ink[2] || ink[3] != black ||
                KvtCmykToRgb(ink[0], ink[1], ink[2], ink[3]) != RGB(BYTE(v), BYTE(v), BYTE(v));
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(greyWrong, 0);
        // Primaries keep their full inks; only the shared part moves to black.
        BYTE ink[4];
        KvtRgbToCmyk(ink, 255, 0, 0);
        EXPECT_EQ((std::vector<int>{ink[0], ink[1], ink[2], ink[3]}), (std::vector<int>{0, 255, 255, 0}));
        KvtRgbToCmyk(ink, 0, 0, 0);
        EXPECT_EQ(KvtCmykToRgb(ink[0], ink[1], ink[2], ink[3]), RGB(0, 0, 0));
    }
    // At 0 black is never used; out-of-range settings are held to 0..100.
    ts::kvtcmyk::SetBlackGeneration(0);
    EXPECT_EQ(KvtRgbToCmyk(nullptr, 0, 0, 0), 0x00FFFFFFu);
    ts::kvtcmyk::SetBlackGeneration(-5);
    EXPECT_EQ(ts::kvtcmyk::BlackGeneration(), 0);
    // This also restores the default for tests that run later in the same process, because 400 is
    // held to 100.
    ts::kvtcmyk::SetBlackGeneration(400);
    EXPECT_EQ(ts::kvtcmyk::BlackGeneration(), 100);
    EXPECT_EQ(KvtRgbToCmyk(nullptr, 128, 128, 128), 127u << 24); // the default again: black alone
}

// The tables give every colour the inks the conversion gives it, at every
// black generation.
TEST(KvtCmyk, InkTablesHoldTheConversionsValues)
{
    auto tables = std::make_unique<ts::kvtcmyk::InkTables>();
    for (int generation : {0, 1, 37, 50, 99, 100}) {
        SCOPED_TRACE(generation);
        // The same tables are refilled for each generation, so an entry left over from the
        // previous one would count as wrong.
        ts::kvtcmyk::MakeInkTables(generation, *tables);
        const int step = generation == 100 ? 1 : 3; // every colour at the default
        int wrong = 0;
        for (int r = 0; r < 256; r += step)
            for (int g = 0; g < 256; g += step)
                for (int b = 0; b < 256; ++b) {
                    BYTE want[4];
                    ts::kvtcmyk::RgbToCmykAt(generation, want, BYTE(r), BYTE(g), BYTE(b));
                    const int max = std::max({r, g, b});
                    // The largest channel picks the row and each channel's own value picks the ink
                    // in it; black depends on the largest channel alone. For (100, 50, 0) at
                    // generation 100, row 100 holds 0, 128 and 255 at entries 100, 50 and 0.
                    const auto& ink = tables->ink[size_t(max)];
                    wrong += ink[size_t(r)] != want[0] || ink[size_t(g)] != want[1] || ink[size_t(b)] != want[2] ||
                        tables->black[size_t(max)] != want[3];
                }
        EXPECT_EQ(wrong, 0);
    }
}
