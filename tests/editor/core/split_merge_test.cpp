// Splitting into grey planes and merging them back.
#include <gtest/gtest.h>

#include "ops_fixtures.h"

using namespace ops;

// These tests split an image into 8-bit grey planes with Separate and rebuild it with Merge. The
// image's Mode decides what the three planes of a 24-bit image hold, so it has to be set before
// either call. Separate fills an array with new planes that the caller then owns, while Merge only
// borrows the planes it is given. Both return 1 on success and 0 on refusal.
TEST(SplitMerge, PlanesInChannelOrder)
{
    struct Case {
        unsigned short bits;
        std::int16_t mode;
        Bytes in;
        std::vector<Bytes> planes;
    } cases[] = {
        {24, MODE_RGB, {10, 20, 30, 40, 50, 60}, {{30, 60}, {20, 50}, {10, 40}}},
        {32, MODE_CMYK, {1, 2, 3, 4, 5, 6, 7, 8}, {{4, 8}, {3, 7}, {2, 6}, {1, 5}}},
        {24, MODE_HSL, {255, 0, 255, 0, 0, 255}, {{201, 0}, {255, 255}, {128, 128}}},
        {24, MODE_HSB, {255, 0, 255, 0, 0, 255}, {{200, 0}, {255, 255}, {255, 255}}},
    };
    for (const auto& c : cases) {
        Img img = Make(c.bits, 2, 1, c.in);
        img->Mode = c.mode;
        TDib* out[4] = {};
        int count = int(c.planes.size());
        ASSERT_EQ(img->Separate(count, out), 1);
        for (int i = 0; i < count; ++i) {
            Img plane(out[i]);
            EXPECT_EQ(plane->Header.biBitCount, 8);
            EXPECT_EQ(Read(plane.get()), c.planes[size_t(i)]) << c.mode << " plane " << i;
        }
        EXPECT_TRUE(Unlocked(img.get()));
    }
}

TEST(SplitMerge, MergeBackReproducesTheImage)
{
    // Six pixels of three bytes, with a pure grey, white and a near-black among them, where hue
    // carries little or no information.
    const Bytes colours = {30, 90, 200, 200, 90, 30, 0, 255, 0, 77, 77, 77, 255, 255, 255, 1, 2, 3};
    for (std::int16_t mode : {MODE_RGB, MODE_HSL, MODE_HSB}) {
        Img img = Make(24, 3, 2, colours);
        img->Mode = mode;
        TDib* planes[3] = {};
        ASSERT_EQ(img->Separate(3, planes), 1);
        // The Img objects own the planes until the end of the pass, and the raw array stays usable
        // for Merge meanwhile.
        Img p0(planes[0]), p1(planes[1]), p2(planes[2]);
        Img back = Make(24, 3, 2);
        back->Mode = mode;
        ASSERT_EQ(back->Merge(3, planes), 1);
        Bytes got = Read(back.get());
        // RGB planes are plain copies and must match exactly. HSL and HSB planes are rounded to 8
        // bits, so each byte may come back up to 3 off.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], colours[i], mode == MODE_RGB ? 0 : 3) << i;
    }
    Img inks = Make(32, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    TDib* planes[4] = {};
    ASSERT_EQ(inks->Separate(4, planes), 1);
    Img q0(planes[0]), q1(planes[1]), q2(planes[2]), q3(planes[3]);
    Img back = Make(32, 2, 1);
    ASSERT_EQ(back->Merge(4, planes), 1);
    EXPECT_EQ(Read(back.get()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Planes smaller than the image cover only their part; the rest stays.
TEST(SplitMerge, SmallerPlanesLeaveTheRest)
{
    // All planes start at the top-left corner. Red lacks the third column and green lacks the
    // bottom row, so those channels keep the 0 of the new image.
    Img r = Filled(8, 2, 2, 200), g = Filled(8, 3, 1, 100), b = Filled(8, 3, 2, 50);
    TDib* planes[3] = {r.get(), g.get(), b.get()};
    Img img = Make(24, 3, 2);
    ASSERT_EQ(img->Merge(3, planes), 1);
    EXPECT_EQ(Read(img.get()), (Bytes{50, 100, 200, 50, 100, 200, 50, 100, 0,  // top row
                                      50, 0, 200, 50, 0, 200, 50, 0, 0}));
    // In a colour view a pixel no plane covers is left alone.
    Img h = Filled(8, 1, 1, 0), s = Filled(8, 1, 1, 0), l = Filled(8, 1, 1, 90);
    // Saturation 0 makes the covered pixel a grey of lightness 90, whatever the hue.
    TDib* hsl[3] = {h.get(), s.get(), l.get()};
    Img view = Make(24, 2, 1, {1, 2, 3, 4, 5, 6});
    view->Mode = MODE_HSL;
    ASSERT_EQ(view->Merge(3, hsl), 1);
    EXPECT_EQ(Read(view.get()), (Bytes{90, 90, 90, 4, 5, 6}));
}

TEST(SplitMerge, RefusalsAndCancel)
{
    Img rgb = Filled(24, 2, 2, 1), inks = Filled(32, 2, 2, 1);
    TDib* out[4] = {};
    EXPECT_EQ(rgb->Separate(4, out), 0);  // four planes of a 24-bit image
    EXPECT_EQ(inks->Separate(3, out), 0);
    EXPECT_EQ(rgb->Separate(2, out), 0);
    EXPECT_EQ(out[0], nullptr);
    Img p = Filled(8, 2, 2, 9), q = Filled(24, 2, 2, 9);
    TDib* four[4] = {p.get(), p.get(), p.get(), p.get()};
    EXPECT_EQ(rgb->Merge(4, four), 0);  // four planes into 24 bits
    TDib* notGrey[3] = {p.get(), q.get(), p.get()};
    EXPECT_EQ(rgb->Merge(3, notGrey), 0);
    // The refused merges must not have written a single one of the 2 x 2 x 3 bytes.
    EXPECT_EQ(Read(rgb.get()), Bytes(12, 1));

    Img big = Filled(24, 3, 5, 7);
    std::size_t blocks = ts::kernel::GlobalBlockCount();
    {
        // The inner scope ends the cancel before the checks below, which show that planes already
        // allocated were freed and not handed out.
        Cancel cancel(3);
        EXPECT_EQ(big->Separate(3, out), 0);
    }
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    EXPECT_EQ(out[0], nullptr);
    EXPECT_TRUE(Unlocked(big.get()));
}
