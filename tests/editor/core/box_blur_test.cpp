// The box blur of grey masks: window means cut at the borders, the area
// grown around the rectangle, and huge radii.
#include <gtest/gtest.h>

#include "ops_fixtures.h"

using namespace ops;

TEST(BoxBlur, WindowMeans)
{
    // A white pixel in the middle of 5 x 5 black: 255 / 9 around it.
    Bytes px(25, 0);
    px[12] = 255;
    Img img = Make(8, 5, 5, px);
    RECT r{2, 2, 3, 3};
    ASSERT_EQ(img->DibBlur(1, &r), 1);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.bottom, 4);
    Bytes want(25, 0);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x) want[size_t(y * 5 + x)] = 28;
    EXPECT_EQ(Read(img.get()), want);
    EXPECT_TRUE(Unlocked(img.get()));
}

TEST(BoxBlur, CornersAndTheAreaOnly)
{
    // A white corner pixel: the corner window holds 4 pixels, the edge
    // window 6, the inner one 9.
    Bytes px(16, 0);
    px[0] = 255;
    Img img = Make(8, 4, 4, px);
    RECT r{0, 0, 1, 1};
    ASSERT_EQ(img->DibBlur(1, &r), 1);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(Read(img.get()), (Bytes{63, 42, 0, 0, 42, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Pixels outside the grown rectangle (columns 2..4 here) keep their
    // values: column 5 would be 170.
    Bytes stripe = {0, 0, 0, 255, 255, 255, 0, 0, 0};
    Img s = Make(8, 9, 1, stripe);
    RECT one{3, 0, 4, 1};
    ASSERT_EQ(s->DibBlur(1, &one), 1);
    EXPECT_EQ(Read(s.get()), (Bytes{0, 0, 85, 170, 255, 255, 0, 0, 0}));
}

TEST(BoxBlur, HugeRadiusIsTheWholeMean)
{
    Img img = Make(8, 3, 2, {0, 60, 120, 180, 240, 0});
    RECT r{1, 1, 2, 2};
    ASSERT_EQ(img->DibBlur(4000000000u, &r), 1);
    EXPECT_EQ(Read(img.get()), Bytes(6, 100));
    EXPECT_EQ(r.right, 3);
}

TEST(BoxBlur, OnlyGrey)
{
    Img img = Filled(24, 3, 3, 9);
    RECT r{0, 0, 3, 3};
    EXPECT_EQ(img->DibBlur(1, &r), 0);
    Img grey = Filled(8, 3, 3, 9);
    RECT away{10, 10, 12, 12};
    EXPECT_EQ(grey->DibBlur(1, &away), 0);
}

// On a picture of noise, every pixel of the area is the integer mean of
// its window counted out by hand, for several radii and a rectangle near
// the edges.
TEST(BoxBlur, MatchesWindowMeansOfNoise)
{
    const int w = 23, h = 17;
    Bytes px;
    unsigned seed = 7;
    for (int i = 0; i < w * h; ++i) {
        seed = seed * 1103515245u + 12345u;
        px.push_back(BYTE(seed >> 16));
    }
    struct Case {
        unsigned r;
        RECT rect;
    } cases[] = {{1, {5, 5, 9, 8}}, {2, {0, 0, 3, 17}}, {5, {18, 2, 23, 6}}, {7, {-3, 10, 30, 12}}};
    for (const auto& c : cases) {
        Img img = Make(8, w, h, px);
        RECT r = c.rect;
        ASSERT_EQ(img->DibBlur(c.r, &r), 1);
        Bytes got = Read(img.get());
        int R = int(c.r);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool inArea = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                int want = px[size_t(y * w + x)];
                if (inArea) {
                    unsigned sum = 0, n = 0;
                    for (int v = std::max(0, y - R); v <= std::min(h - 1, y + R); ++v)
                        for (int u = std::max(0, x - R); u <= std::min(w - 1, x + R); ++u) sum += px[size_t(v * w + u)], ++n;
                    want = int(sum / n);
                }
                ASSERT_EQ(got[size_t(y * w + x)], want) << "r " << c.r << " at " << x << "," << y;
            }
        EXPECT_EQ(r.left, std::max(0, c.rect.left - R));
        EXPECT_EQ(r.bottom, std::min(h, c.rect.bottom + R));
    }
}
