// Cut, paste (with format conversion, a mask or a region), key-colour masks
// and fills.
#include <gtest/gtest.h>

#include "ops_fixtures.h"
#include "platform/gdi/gdi.h"

using namespace ops;

namespace {

// A grey image whose every pixel differs from its neighbours.
Img Pattern(int w, int h)
{
    Bytes px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back(BYTE(x * 7 + y * 13));
    // The cast wraps at 256, but steps of 7 and 13 still keep neighbours apart. A 3 x 3 image
    // holds 0 7 14, 13 20 27 and 26 33 40.
    return Make(8, w, h, px);
}

} // namespace

TEST(RegionCopy, Cut)
{
    Img img = Pattern(3, 3);
    // Left equals right: a rectangle without width yields no image.
    RECT empty{10, 10, 10, 20};
    EXPECT_EQ(img->CutDIB(&empty), nullptr);
    // Right and bottom are exclusive, so this takes columns and rows 1 and 2.
    RECT inner{1, 1, 3, 3};
    Img cut(img->CutDIB(&inner));
    ASSERT_TRUE(cut);
    EXPECT_EQ(Read(cut.get()), (Bytes{20, 27, 33, 40}));
    // Reaching past the image: the size is kept and the outside stays 0.
    RECT half{-1, 2, 2, 4};
    Img part(img->CutDIB(&half));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Header.biWidth, 3);
    // Column -1 and row 3 lie outside and read 0; only 26 and 33 come from row 2.
    EXPECT_EQ(Read(part.get()), (Bytes{0, 26, 33, 0, 0, 0}));
    // Into an image of the rectangle's size only.
    Img into = Make(8, 2, 2), wrong = Make(8, 3, 2), rgb = Make(24, 2, 2);
    // This form fills an image the caller supplies and returns a success flag; size and depth must
    // both match, hence the two refusals below.
    EXPECT_EQ(img->CutDIB(&inner, into.get()), 1);
    EXPECT_EQ(Read(into.get()), (Bytes{20, 27, 33, 40}));
    EXPECT_EQ(img->CutDIB(&inner, wrong.get()), 0);
    EXPECT_EQ(img->CutDIB(&inner, rgb.get()), 0);
}

TEST(RegionCopy, PastePlacedAndClipped)
{
    Img src = Pattern(100, 100);
    Img dst = Make(8, 50, 50);
    // Only left and top place the source; the zero right and bottom do not shrink it. Source pixel
    // (10, 10) lands on (0, 0).
    RECT pos{-10, -10, 0, 0};
    EXPECT_EQ(dst->PasteDIB(&pos, src.get()), 1);
    for (POINT p : {POINT{0, 0}, POINT{49, 0}, POINT{0, 49}, POINT{49, 49}, POINT{17, 33}})
        EXPECT_EQ(dst->GetPixel(p), src->GetPixel(POINT{std::int16_t(p.x + 10), std::int16_t(p.y + 10)}));
    // Wholly outside: nothing is written.
    Img small = Filled(8, 2, 2, 9);
    Img target = Filled(8, 3, 3, 1);
    // Column 3 is the first past the right edge, and a source 2 wide at -2 ends just before column
    // 0. The result is still 1.
    for (RECT far : {RECT{3, 0, 0, 0}, RECT{-2, 0, 0, 0}, RECT{0, 30000, 0, 0}}) {
        EXPECT_EQ(target->PasteDIB(&far, small.get()), 1);
        EXPECT_EQ(Read(target.get()), Bytes(9, 1));
    }
    EXPECT_TRUE(Unlocked(src.get()) && Unlocked(dst.get()));
}

TEST(RegionCopy, PasteConvertsFormats)
{
    // Cyan's 178 is 255 less red's 77. Grey becomes black ink alone, 255 - 100 = 155; orange
    // becomes yellow 255 and magenta 255 - 128 = 127 with no black, and converts back unchanged.
    struct Case {
        const char* name;
        unsigned short srcBits;
        Bytes src;
        unsigned short dstBits;
        Bytes out;
    } cases[] = {
        {"red onto grey", 24, {0, 0, 255}, 8, {77}},
        {"blue onto grey", 24, {255, 0, 0}, 8, {29}},
        {"grey onto colour", 8, {100}, 24, {100, 100, 100}},
        {"grey onto inks", 8, {100}, 32, {155, 0, 0, 0}},
        {"orange onto inks", 24, {0, 128, 255}, 32, {0, 255, 127, 0}},
        {"cyan ink onto grey", 32, {0, 0, 0, 255}, 8, {178}},
        {"inks onto colour", 32, {0, 255, 127, 0}, 24, {0, 128, 255}},
        {"colour onto colour", 24, {1, 2, 3}, 24, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Img src = Make(c.srcBits, 1, 1, c.src), dst = Make(c.dstBits, 1, 1);
        RECT pos{0, 0, 0, 0};
        EXPECT_EQ(dst->PasteDIB(&pos, src.get()), 1) << c.name;
        EXPECT_EQ(Read(dst.get()), c.out) << c.name;
    }
}

TEST(RegionCopy, PasteThroughAMask)
{
    Img white = Filled(24, 3, 1, 255), black = Filled(24, 4, 1, 0);
    Img mask = Make(8, 3, 1, {128, 0, 255});
    RECT pos{1, 0, 0, 0};
    // The mask has the source's size, and its pixels land on columns 1 to 3. Over black, weight
    // 128 gives 255 x 128 / 255 = 128, and weight 0 leaves the target alone.
    EXPECT_EQ(black->PasteDIB(&pos, white.get(), mask.get()), 1);
    EXPECT_EQ(Read(black.get()), (Bytes{0, 0, 0, 128, 128, 128, 0, 0, 0, 255, 255, 255}));
    Img tooSmall = Filled(8, 2, 1, 255);
    EXPECT_EQ(black->PasteDIB(&pos, white.get(), tooSmall.get()), 0);
}

TEST(RegionCopy, PasteAndFillInsideARegion)
{
    Img img = Filled(8, 3, 2, 1);
    Img src = Make(8, 2, 2, {5, 6, 7, 8});
    RECT rect{1, 0, 3, 2};
    HRGN rgn = CreateRectRgn(2, 0, 3, 1);  // the top right pixel alone
    // The UINT cast picks the region overload; a DWORD would mean a key colour. The region lets
    // only the 6 through, at column 2 of row 0.
    EXPECT_EQ(img->PasteDIB(&rect, src.get(), UINT(rgn)), 1);
    EXPECT_EQ(Read(img.get()), (Bytes{1, 1, 6, 1, 1, 1}));
    // A zero region sets no limit, so the whole rectangle is written.
    EXPECT_EQ(img->PasteDIB(&rect, src.get(), UINT(0)), 1);
    EXPECT_EQ(Read(img.get()), (Bytes{1, 5, 6, 1, 7, 8}));
    // A rectangle reaching past the image writes only its inside part.
    RECT past{2, 1, 4, 3};
    EXPECT_EQ(img->PasteDIB(&past, src.get(), UINT(0)), 1);
    EXPECT_EQ(Read(img.get()), (Bytes{1, 5, 6, 1, 7, 5}));
    Img wrong = Make(8, 3, 3);
    EXPECT_EQ(img->PasteDIB(&rect, wrong.get(), UINT(0)), 0);

    Img rgb = Filled(24, 3, 2, 0);
    RECT all{-5, -5, 50, 50};
    // The oversized rectangle is cut to the image and the region, leaving one pixel.
    EXPECT_EQ(rgb->FillDIB(&all, UINT(rgn), DWORD(0x0000FF)), 1);  // red
    EXPECT_EQ(Read(rgb.get()), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    RECT outside{5, 5, 9, 9};
    // Unlike a paste wholly outside, a fill that touches nothing returns 0.
    EXPECT_EQ(rgb->FillDIB(&outside, UINT(0), DWORD(1)), 0);
    DeleteObject(rgn);
}

TEST(RegionCopy, FillThroughAMask)
{
    struct Case {
        unsigned short bits;
        DWORD colour;
        Bytes full;  // the colour's bytes in the pixel
    } cases[] = {
        {8, 0x00000080, {128}},
        {24, 0x00302010, {0x30, 0x20, 0x10}},        // COLORREF: red in the low byte
        {32, 0x04030201, {4, 3, 2, 1}},              // cyan low .. black high; stored K, Y, M, C
    };
    for (const auto& c : cases) {
        int n = c.bits / 8;
        Img img = Filled(c.bits, 3, 1, 0);
        Img mask = Make(8, 3, 1, {255, 0, 128});
        RECT r{0, 0, 3, 1};
        EXPECT_EQ(img->FillDIB(&r, mask.get(), c.colour), 1);
        Bytes want = c.full;
        want.insert(want.end(), size_t(n), 0);
        // Weight 128 over 0 rounds down: 128 gives 128 x 128 / 255 = 64, and 3 gives 1.
        for (BYTE b : c.full) want.push_back(BYTE(b * 128 / 255));
        EXPECT_EQ(Read(img.get()), want) << c.bits;
    }
    Img img = Filled(8, 3, 1, 0);
    Img small = Filled(8, 2, 1, 255);
    RECT r{0, 0, 3, 1};
    EXPECT_EQ(img->FillDIB(&r, small.get(), DWORD(9)), 0);
}

// The mask is 0 where a pixel equals the key in all its bytes and 255 elsewhere; a single byte of
// 254 instead of 255 already counts as different.
TEST(RegionCopy, KeyColourMasks)
{
    struct Case {
        unsigned short bits;
        Bytes px;  // three pixels
        DWORD key;
        Bytes mask;
    } cases[] = {
        {24, {255, 255, 255, 255, 255, 254, 255, 255, 255}, 0x00FFFFFF, {0, 255, 0}},
        {24, {30, 20, 10, 10, 20, 30, 0, 0, 0}, 0x000A141E, {255, 0, 255}},  // B, G, R against bits 16, 8, 0
        {8, {7, 8, 7}, 0x00000007, {0, 255, 0}},
        {32, {1, 2, 3, 4, 4, 3, 2, 1, 1, 2, 3, 4}, 0x01020304, {0, 255, 0}},  // K, Y, M, C against 24, 16, 8, 0
    };
    for (const auto& c : cases) {
        Img img = Make(c.bits, 3, 1, c.px);
        Img shadow(img->MakeShadow(c.key));
        ASSERT_TRUE(shadow);
        EXPECT_EQ(Read(shadow.get()), c.mask) << c.bits;
        Img into = Filled(8, 3, 1, 77);
        RECT unused{0, 0, 0, 0};
        // With a key colour the data runs the other way: img is read and the mask is written into
        // the argument. The empty rectangle does not limit it, and the starting 77 would show
        // pixels left unwritten.
        EXPECT_EQ(img->PasteDIB(&unused, into.get(), c.key), 1);
        EXPECT_EQ(Read(into.get()), c.mask) << c.bits;
    }
    Img img = Filled(24, 3, 1, 0);
    Img wrong = Filled(8, 2, 1, 77);
    RECT unused{0, 0, 0, 0};
    EXPECT_EQ(img->PasteDIB(&unused, wrong.get(), DWORD(0)), 0);
}
