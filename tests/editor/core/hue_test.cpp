// The hue and saturation command: shifts of every colour, shifts by the
// primaries around a hue, inks through colour, the masked form, cancels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "editor/core/colour_spaces.h"
#include "ops_fixtures.h"

using namespace ops;

namespace {

HUESAT Shift(int h, int s, int b) { return HUESAT{std::int16_t(h), std::int16_t(s), std::int16_t(b)}; }

// Blue, green, red bytes of a colour.
Bytes Bgr(int r, int g, int b) { return {BYTE(b), BYTE(g), BYTE(r)}; }

int HueOf(const Bytes& bgr)
{
    BYTE h, s, v;
    RGBTOHSB(bgr[2], bgr[1], bgr[0], &h, &s, &v);
    return h;
}

} // namespace

TEST(Hue, ShiftOfEveryColour)
{
    struct Case {
        const char* name;
        Bytes in;
        HUESAT shift;
        Bytes out;
    } cases[] = {
        {"180 degrees: red to cyan", Bgr(255, 0, 0), Shift(180, 0, 0), Bgr(0, 255, 255)},
        // -60 degrees is (-2400 + 30) / 60 = -39 units: green to hue 41.
        {"-60 degrees: green to yellow", Bgr(0, 255, 0), Shift(-60, 0, 0), Bgr(248, 255, 0)},
        // -100 % lowers saturation by 254 only: (-25500 + 50) / 100.
        {"-100 percent saturation", Bgr(255, 0, 0), Shift(0, -100, 0), Bgr(255, 254, 254)},
        {"-50 percent brightness", Bgr(255, 255, 255), Shift(0, 0, -50), Bgr(128, 128, 128)},
        // Magenta (200) moved by 600 degrees (400 units) is cyan: more than
        // one turn is wrapped whole, never stored past the hue scale.
        {"more than a turn", Bgr(255, 0, 255), Shift(600, 0, 0), Bgr(0, 255, 255)},
    };
    for (const auto& c : cases) {
        Img img = Make(24, 1, 1, c.in);
        EXPECT_EQ(img->AdjustHueAll(c.shift), 1);
        EXPECT_EQ(Read(img.get()), c.out) << c.name;
    }
}

TEST(Hue, InksGoThroughColour)
{
    // Red inks (K, Y, M, C = 0, 255, 255, 0) turned by 180 degrees: cyan.
    Img img = Make(32, 1, 1, {0, 255, 255, 0});
    EXPECT_EQ(img->AdjustHueAll(Shift(180, 0, 0)), 1);
    EXPECT_EQ(Read(img.get()), (Bytes{0, 0, 0, 255}));
}

// Only entry 2 (yellow) set: hues 1..79 take it, the primaries red and
// green do not.
TEST(Hue, PartShiftsByTheNeighbouringPrimaries)
{
    const Bytes colours[] = {Bgr(255, 0, 0), Bgr(255, 128, 0), Bgr(255, 255, 0), Bgr(9, 255, 0), Bgr(0, 255, 0),
                             Bgr(0, 255, 255)};
    const int hues[] = {0, 20, 40, 79, 80, 120};
    HUESAT seven[7] = {};
    seven[2] = Shift(0, -100, 0);
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_EQ(HueOf(colours[i]), hues[i]);
        Img img = Make(24, 1, 1, colours[i]);
        EXPECT_EQ(img->AdjustHuePart(seven), 1);
        bool changed = Read(img.get()) != colours[i];
        EXPECT_EQ(changed, hues[i] >= 1 && hues[i] <= 79) << "hue " << hues[i];
    }
    // Between two primaries the entries add up: red + yellow, 30 + 30
    // degrees, moves hue 20 by (40 x 60 + 30) / 60 = 40 units.
    HUESAT sum[7] = {};
    sum[1] = Shift(30, 0, 0), sum[2] = Shift(30, 0, 0);
    Img orange = Make(24, 1, 1, Bgr(255, 128, 0));
    orange->AdjustHuePart(sum);
    EXPECT_EQ(HueOf(Read(orange.get())), 60);
}

TEST(Hue, NewImageEntryZeroFirst)
{
    Img img = Make(24, 2, 1, {0, 0, 255, 0, 255, 0});
    HUESAT seven[7] = {};
    seven[0] = Shift(180, 0, 0);
    seven[1] = Shift(0, -100, 0);  // ignored: entry 0 has a shift
    Img out(img->AdjustHue(seven));
    ASSERT_TRUE(out);
    EXPECT_EQ(Read(out.get()), (Bytes{255, 255, 0, 255, 0, 255}));
    EXPECT_EQ(Read(img.get()), (Bytes{0, 0, 255, 0, 255, 0}));
    Img grey = Filled(8, 2, 2, 1);
    EXPECT_EQ(grey->AdjustHue(seven), nullptr);
    EXPECT_EQ(grey->AdjustHueAll(seven[0]), 0);
}

TEST(Hue, MaskedFormBlendsByTheMask)
{
    // A 3 x 1 red strip; the rectangle is the right two pixels and the mask
    // weighs them 255 and 128 (and the outside pixel 255).
    Img img = Make(24, 3, 1, {0, 0, 255, 0, 0, 255, 0, 0, 255});
    Img mask = Make(8, 3, 1, {255, 255, 128});
    HUESAT seven[7] = {};
    seven[0] = Shift(180, 0, 0);
    RECT r{1, 0, 3, 1};
    Img out(img->AdjustHue(seven, &r, mask.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Header.biWidth, 2);
    // Cyan at 255; at 128: (255 x 128 + 0) / 255 = 128 and (0 + 255 x 127) / 255 = 127.
    EXPECT_EQ(Read(out.get()), (Bytes{255, 255, 0, 128, 128, 127}));
    Img small = Filled(8, 2, 1, 255);
    EXPECT_EQ(img->AdjustHue(seven, &r, small.get()), nullptr);  // a mask of another size
}

TEST(Hue, CancelLeavesNothing)
{
    Img img = Filled(24, 4, 6, 90);
    HUESAT seven[7] = {};
    seven[0] = Shift(10, 0, 0);
    std::size_t blocks = ts::kernel::GlobalBlockCount();
    {
        Cancel cancel(3);
        EXPECT_EQ(img->AdjustHue(seven), nullptr);
    }
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    EXPECT_EQ(Read(img.get()), Bytes(72, 90));
    EXPECT_TRUE(Unlocked(img.get()));
}

// Every colour of a picture with many colours (more than the per-call memo
// holds slots for) is adjusted as it is alone.
TEST(Hue, ManyColoursAdjustAsAlone)
{
    const int w = 64, h = 64;
    Bytes px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {BYTE(i * 7), BYTE(i >> 4), BYTE(i * 13 + 5)});
    HUESAT seven[7] = {};
    for (int k = 1; k < 7; ++k) seven[k] = Shift(10 * k, -5 * k, 3 * k);
    for (unsigned short bits : {24, 32}) {
        Bytes in = px;
        if (bits == 32) {
            in.clear();
            for (int i = 0; i < w * h; ++i) in.insert(in.end(), {BYTE(i), BYTE(i * 3), BYTE(i >> 3), BYTE(i * 11)});
        }
        int n = bits / 8;
        Img img = Make(bits, w, h, in);
        ASSERT_EQ(img->AdjustHuePart(seven), 1);
        Bytes got = Read(img.get());
        for (int i = 0; i < w * h; i += 29) {
            Img one = Make(bits, 1, 1, Bytes(in.begin() + n * i, in.begin() + n * i + n));
            one->AdjustHuePart(seven);
            EXPECT_EQ(Bytes(got.begin() + n * i, got.begin() + n * i + n), Read(one.get())) << bits << " " << i;
        }
    }
}

namespace {

// The hue command's arithmetic on one colour, from the one-colour HSB
// conversions: shifts in units of 40 per 60 degrees and 255 per 100 percent,
// the hue brought back into 0..240, saturation and brightness held to 0..255.
void AdjustedAlone(const BYTE* bgr, int dh, int ds, int db, BYTE out[3])
{
    BYTE h, s, v;
    RGBTOHSB(bgr[2], bgr[1], bgr[0], &h, &s, &v);
    int hue = h + dh;
    while (hue < 0) hue += 240;
    while (hue > 240) hue -= 240;
    HSBTORGB(BYTE(hue), BYTE(std::clamp(s + ds, 0, 255)), BYTE(std::clamp(v + db, 0, 255)), &out[2], &out[1], &out[0]);
}

int Units(int value, int scale, int per) { return (scale * value + per / 2) / per; }

} // namespace

// Every one of the 16.7 million colours, adjusted in a picture as fast as it
// goes, comes out as the one-colour arithmetic makes it.
TEST(Hue, EveryColourOfAPictureAsTheOneColourArithmetic)
{
    const int w = 4096, h = 4096;
    Bytes px(size_t(3) * w * h);
    for (size_t i = 0; i < size_t(w) * h; ++i)
        px[3 * i] = BYTE(i), px[3 * i + 1] = BYTE(i >> 8), px[3 * i + 2] = BYTE(i >> 16);
    struct Case {
        int hue, sat, bright; // degrees and percent
        int step; // every step-th colour is checked
    } cases[] = {{37, -20, 15, 1}, {-170, 100, -100, 7}, {0, 0, 0, 5}, {359, 55, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hue << " " << c.sat << " " << c.bright);
        Img img = Make(24, w, h, px);
        ASSERT_EQ(img->AdjustHueAll(Shift(c.hue, c.sat, c.bright)), 1);
        const Bytes got = Read(img.get());
        const int dh = Units(c.hue, 40, 60), ds = Units(c.sat, 255, 100), db = Units(c.bright, 255, 100);
        int wrong = 0;
        for (size_t i = 0; i < size_t(w) * h; i += size_t(c.step)) {
            BYTE want[3];
            AdjustedAlone(&px[3 * i], dh, ds, db, want);
            wrong += std::memcmp(&got[3 * i], want, 3) != 0;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The new image the command makes is the old one's block, header, colour
// table and row padding included, with its pixels adjusted.
TEST(Hue, TheNewImageIsACopyAdjusted)
{
    HUESAT all[7] = {Shift(45, 10, -5)}, part[7] = {};
    for (int k = 1; k < 7; ++k) part[k] = Shift(7 * k, 4 - k, k);
    for (const int w : {5, 13, 67}) {
        SCOPED_TRACE(w);
        Bytes px(size_t(3) * w * 9);
        for (size_t i = 0; i < px.size(); ++i) px[i] = BYTE(i * 37 + i / 7);
        Img img = Make(24, w, 9, px);
        for (HUESAT* seven : {all, part}) {
            Img made(img->AdjustHue(seven));
            Img copy(img->DibDup());
            ASSERT_TRUE(made && copy);
            ASSERT_EQ(seven == all ? copy->AdjustHueAll(seven[0]) : copy->AdjustHuePart(seven), 1);
            const DWORD size = GlobalSize(copy->hDib);
            ASSERT_EQ(GlobalSize(made->hDib), size);
            const BYTE* a = static_cast<const BYTE*>(GlobalLock(made->hDib));
            const BYTE* b = static_cast<const BYTE*>(GlobalLock(copy->hDib));
            EXPECT_EQ(Bytes(a, a + size), Bytes(b, b + size));
            GlobalUnlock(made->hDib);
            GlobalUnlock(copy->hDib);
        }
    }
}
