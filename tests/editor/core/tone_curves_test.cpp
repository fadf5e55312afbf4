// Levels, gradation and the tone map: their rounding and clamping, the
// record of each byte, the masked forms and cancels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ops_fixtures.h"

using namespace ops;

namespace {

MAPDATA Level(int low, int high, double scale, double gamma)
{
    MAPDATA m;
    m.low = std::int16_t(low), m.high = std::int16_t(high), m.scale = scale, m.gamma = gamma;
    return m;
}

// The one-row grey image of the values, through f.
template <class F>
Bytes Through(const Bytes& values, F f)
{
    Img img = Make(8, int(values.size()), 1, values);
    Img out(f(img.get()));
    EXPECT_TRUE(out);
    EXPECT_EQ(Read(img.get()), values);
    return Read(out.get());
}

} // namespace

TEST(ToneCurves, Levels)
{
    struct Case {
        const char* name;
        MAPDATA map;
        int offset;
        Bytes in, out;
    } cases[] = {
        {"identity", Level(0, 255, 1, 1), 0, {0, 1, 64, 254, 255}, {0, 1, 64, 254, 255}},
        {"gamma 2", Level(0, 255, 1, 2), 0, {64, 0, 255}, {127, 0, 255}},  // 255 x (64/255)^0.5 = 127.75
        {"offset 10", Level(0, 255, 1, 1), 10, {250, 245, 0}, {255, 255, 10}},
        {"stretch", Level(10, 110, 2.5, 1), 0, {9, 10, 11, 110, 111}, {0, 0, 2, 250, 255}},
        {"gamma 0 is none", Level(0, 255, 1, 0), 0, {64}, {64}},
        {"negative offset", Level(0, 255, 1, 1), -300, {255}, {0}},
        {"huge scale", Level(0, 255, 1e300, 1), 0, {0, 1}, {0, 255}},
        {"NaN scale", Level(0, 255, std::numeric_limits<double>::quiet_NaN(), 1), 0, {5}, {0}},
    };
    for (auto& c : cases) {
        MAPDATA five[5] = {c.map, c.map, c.map, c.map, c.map};
        int offset = c.offset;
        EXPECT_EQ(Through(c.in, [&](TDib* d) { return d->AdjustHist(five, offset); }), c.out) << c.name;
    }
}

TEST(ToneCurves, GradationSegments)
{
    MAPDATA m;
    m.low = 100, m.high = 200;
    m.slope[0] = 0, m.yorigin[0] = 10;                       // below 100
    m.slope[1] = 1, m.xorigin[1] = 100, m.yorigin[1] = 100;  // 100..200
    m.slope[2] = 0, m.yorigin[2] = 250;                      // above 200
    MAPDATA five[5] = {m, m, m, m, m};
    EXPECT_EQ(Through({99, 100, 150, 200, 201}, [&](TDib* d) { return d->AdjustHist2(five); }),
              (Bytes{10, 100, 150, 200, 250}));
    MAPDATA steep;
    steep.low = 0, steep.high = 255, steep.slope[1] = -2.5, steep.yorigin[1] = 300;
    MAPDATA five2[5] = {steep, steep, steep, steep, steep};
    // 300 - 2.5 v, truncated toward zero, then clamped.
    EXPECT_EQ(Through({0, 19, 21, 255}, [&](TDib* d) { return d->AdjustHist2(five2); }), (Bytes{255, 252, 247, 0}));
}

// Each memory byte uses its channel's record: blue byte 0 record 3, red
// byte 2 record 1; 32-bit K byte 0 record 4. Record 0 is never applied to
// colour images.
TEST(ToneCurves, RecordOfEachByte)
{
    MAPDATA maps[5] = {Level(0, 0, 0, 1), Level(0, 255, 0.5, 1), Level(0, 255, 1, 1), Level(100, 255, 1, 1),
                       Level(0, 255, 2, 1)};
    Img rgb = Make(24, 1, 1, {150, 60, 200});
    Img a(rgb->AdjustHist(maps, 0));
    EXPECT_EQ(Read(a.get()), (Bytes{50, 60, 100}));
    Img cmyk = Make(32, 1, 1, {100, 150, 60, 200});
    Img b(cmyk->AdjustHist(maps, 0));
    EXPECT_EQ(Read(b.get()), (Bytes{200, 50, 60, 100}));
}

TEST(ToneCurves, ToneMapTables)
{
    std::vector<char> t(1280);
    for (int v = 0; v < 256; ++v) {
        t[size_t(v)] = char(v ^ 1);         // grey
        t[size_t(256 + v)] = char(255 - v);  // red or cyan
        t[size_t(512 + v)] = char(v / 2);    // green or magenta
        t[size_t(768 + v)] = char(7);        // blue or yellow
        t[size_t(1024 + v)] = char(200);     // black
    }
    struct Case {
        unsigned short bits;
        Bytes in, out;
    } cases[] = {
        {8, {10, 200}, {11, 201}},
        {24, {10, 20, 30}, {7, 10, 225}},
        {32, {10, 20, 30, 40}, {200, 7, 15, 215}},
    };
    for (const auto& c : cases) {
        Img img = Make(c.bits, int(c.in.size()) / (c.bits / 8), 1, c.in);
        Img out(img->DibMap(t.data()));
        ASSERT_TRUE(out);
        EXPECT_EQ(Read(out.get()), c.out) << c.bits;
    }
}

TEST(ToneCurves, MaskedForms)
{
    // 3 x 2 grey; the rectangle is the right two columns. Mask weights:
    // 255, 128 and 0 on the top row.
    Img img = Make(8, 3, 2, {0, 0, 0, 10, 20, 30});
    Img mask = Make(8, 3, 2, {255, 255, 128, 0, 0, 255});
    std::vector<char> t(1280, char(255));
    RECT r{1, 0, 3, 2};
    Img out(img->DibMap(t.data(), &r, mask.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Header.biWidth, 2);
    EXPECT_EQ(Read(out.get()), (Bytes{255, 128, 20, 255}));
    // An entry of 128 or more is a level, not a negative number.
    std::vector<char> dark(1280, char(200));
    Img out2(img->DibMap(dark.data(), &r, mask.get()));
    EXPECT_EQ(Read(out2.get()), (Bytes{200, 100, 20, 200}));
    // With the mask at 255 the masked form is the plain one on the cut.
    Img full = Filled(8, 3, 2, 255);
    MAPDATA five[5] = {Level(0, 255, 1, 2), {}, {}, {}, {}};
    Img masked(img->AdjustHist(five, 0, &r, full.get()));
    Img plain(img->AdjustHist(five, 0));
    Img cut(plain->CutDIB(&r));
    EXPECT_EQ(Read(masked.get()), Read(cut.get()));
    MAPDATA grad[5] = {};
    grad[0].high = 255, grad[0].slope[1] = 1, grad[0].yorigin[1] = 5;
    Img g(img->AdjustHist2(grad, &r, full.get()));
    EXPECT_EQ(Read(g.get()), (Bytes{5, 5, 25, 35}));
    // A mask of another size is refused.
    Img small = Filled(8, 2, 2, 255);
    EXPECT_EQ(img->DibMap(t.data(), &r, small.get()), nullptr);
    EXPECT_EQ(img->AdjustHist(five, 0, &r, small.get()), nullptr);
}

TEST(ToneCurves, CancelLeavesNothing)
{
    Img img = Filled(24, 5, 5, 9);
    std::vector<char> t(1280, 1);
    MAPDATA five[5] = {};
    Img mask = Filled(8, 5, 5, 255);
    RECT r{0, 0, 5, 5};
    std::size_t blocks = ts::kernel::GlobalBlockCount();
    {
        Cancel cancel(2);
        EXPECT_EQ(img->DibMap(t.data()), nullptr);
    }
    {
        Cancel cancel(2);
        EXPECT_EQ(img->AdjustHist2(five, &r, mask.get()), nullptr);
    }
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    EXPECT_TRUE(Unlocked(img.get()) && Unlocked(mask.get()));
}
