// Histograms and means: which records an image fills, the sample deviation,
// the masked rectangle, and counts that are added to.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "ops_fixtures.h"

using namespace ops;

namespace {

// Five records with their own zeroed counts; totals start at a marker so
// that records left alone show.
struct Records {
    std::array<std::array<DWORD, 256>, 5> counts{};
    HISTDATA h[5];
    Records()
    {
        for (int i = 0; i < 5; ++i) h[i].counts = counts[size_t(i)].data(), h[i].total = -7;
    }
};

} // namespace

TEST(Histogram, HalfBlackHalfWhite)
{
    Bytes px(100, 0);
    std::fill(px.begin() + 50, px.end(), 255);
    Img img = Make(8, 10, 10, px);
    Records r;
    ASSERT_EQ(img->GetHist(r.h), 1);
    EXPECT_EQ(r.h[0].total, 100);
    EXPECT_EQ(r.h[0].max, 255);
    EXPECT_DOUBLE_EQ(r.h[0].mean, 127.5);
    EXPECT_NEAR(r.h[0].deviation, std::sqrt(1625625.0 / 99), 1e-9);  // sample deviation: divided by 99
    EXPECT_EQ(r.h[1].total, -7);
    EXPECT_TRUE(Unlocked(img.get()));
}

TEST(Histogram, RecordsByFormat)
{
    struct Case {
        unsigned short bits;
        std::int16_t mode;
        Bytes pixel;       // one pixel, twice
        int records;       // filled
        std::array<int, 5> value;  // the value counted in each filled record
    } cases[] = {
        {8, MODE_GREY, {40}, 1, {40}},
        {24, MODE_RGB, {10, 20, 30}, 4, {22, 30, 20, 10}},  // luminance, red, green, blue
        {24, MODE_HSL, {10, 20, 30}, 1, {22}},
        {24, MODE_HSB, {10, 20, 30}, 1, {22}},
        // K, Y, M, C = 0, 0, 0, 255: cyan, luminance of (0, 255, 255) 178.
        {32, MODE_CMYK, {0, 0, 0, 255}, 5, {178, 255, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Bytes px = c.pixel;
        px.insert(px.end(), c.pixel.begin(), c.pixel.end());
        Img img = Make(c.bits, 2, 1, px);
        img->Mode = c.mode;
        Records r;
        ASSERT_EQ(img->GetHist(r.h), 1);
        for (int i = 0; i < 5; ++i) {
            if (i >= c.records) {
                EXPECT_EQ(r.h[i].total, -7) << c.bits << " record " << i;
                continue;
            }
            EXPECT_EQ(r.h[i].total, 2) << c.bits << " record " << i;
            EXPECT_EQ(r.h[i].counts[c.value[size_t(i)]], 2u) << c.bits << " record " << i;
            EXPECT_EQ(r.h[i].max, c.value[size_t(i)]);
            EXPECT_DOUBLE_EQ(r.h[i].mean, c.value[size_t(i)]);
            EXPECT_EQ(r.h[i].deviation, 0);
        }
    }
}

TEST(Histogram, OnePixelAndCountsAddedTo)
{
    Img img = Make(8, 1, 1, {9});
    Records r;
    r.h[0].mean = r.h[0].deviation = 5;
    img->GetHist(r.h);
    EXPECT_EQ(r.h[0].total, 1);
    EXPECT_EQ(r.h[0].mean, 0);  // one pixel: no statistics
    EXPECT_EQ(r.h[0].deviation, 0);
    // A second call adds to the counts but starts max and total afresh.
    img->GetHist(r.h);
    EXPECT_EQ(r.h[0].counts[9], 2u);
    EXPECT_EQ(r.h[0].total, 1);
}

TEST(Histogram, MeanOnly)
{
    Img img = Make(8, 3, 1, {0, 30, 60});
    Records r;
    r.h[0].deviation = 5;
    ASSERT_EQ(img->GetMean(r.h), 1);
    EXPECT_DOUBLE_EQ(r.h[0].mean, 30);
    EXPECT_EQ(r.h[0].deviation, 5);
    EXPECT_EQ(r.h[0].max, 0);
    Img one = Make(8, 1, 1, {77});
    Records s;
    one->GetMean(s.h);
    EXPECT_DOUBLE_EQ(s.h[0].mean, 77);  // a single pixel has a mean
}

TEST(Histogram, MaskedRectangle)
{
    // 4 x 2: the rectangle takes columns 1..2 of both rows and reaches
    // past the right edge; the mask selects values of 128 and above.
    Img img = Make(8, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    Img mask = Make(8, 4, 2, {255, 128, 127, 255, 0, 200, 255, 255});
    RECT r{1, 0, 9, 2};
    Records rec;
    ASSERT_EQ(img->GetHist(rec.h, &r, mask.get()), 1);
    EXPECT_EQ(rec.h[0].total, 5);  // 2, 4, 6, 7, 8
    EXPECT_DOUBLE_EQ(rec.h[0].mean, 27.0 / 5);
    EXPECT_EQ(rec.h[0].counts[3], 0u);
    Img small = Filled(8, 2, 2, 255);
    EXPECT_EQ(img->GetHist(rec.h, &r, small.get()), 0);
    EXPECT_EQ(img->GetMean(rec.h, &r, small.get()), 0);
}

// A large uniform picture: rounding of the sums must not make the
// deviation the square root of a negative number.
TEST(Histogram, UniformPictureHasNoDeviation)
{
    for (BYTE v : {BYTE(201), BYTE(77), BYTE(255)}) {
        Img img = Filled(8, 2000, 1500, v);
        Records r;
        img->GetHist(r.h);
        EXPECT_FALSE(std::isnan(r.h[0].deviation)) << int(v);
        EXPECT_NEAR(r.h[0].deviation, 0, 1e-3) << int(v);
        EXPECT_DOUBLE_EQ(r.h[0].mean, v);
    }
}
