// The geometric transforms into an (image, mask) pair: their mappings on
// small images, degenerate shapes that must map nothing rather than divide
// by zero or read outside the source, and cancels.
#include <gtest/gtest.h>

#include <functional>

#include "ops_fixtures.h"

using namespace ops;

namespace {

using Transform = std::function<int(TDib&, RECT*, RECT*, POINT*, TDib*, TDib**)>;

const Transform kSkew = [](TDib& d, RECT* s, RECT* t, POINT* c, TDib* m, TDib** o) { return d.DibSkew(s, t, c, m, o); };
const Transform kPerseH = [](TDib& d, RECT* s, RECT* t, POINT* c, TDib* m, TDib** o) {
    return d.DibPerseH(s, t, c, m, o);
};
const Transform kPerseV = [](TDib& d, RECT* s, RECT* t, POINT* c, TDib* m, TDib** o) {
    return d.DibPerseV(s, t, c, m, o);
};
const Transform kDistort = [](TDib& d, RECT* s, RECT* t, POINT* c, TDib* m, TDib** o) {
    return d.DibDistort(s, t, c, m, o);
};

// The pair a transform made, owned by the test.
struct Pair {
    Img image, mask;
    explicit Pair(TDib** out) : image(out[0]), mask(out[1]) {}
};

// Grey image whose pixel at (x, y) is 1 + x + w y.
Img Counting(int w, int h)
{
    Bytes px;
    for (int i = 0; i < w * h; ++i) px.push_back(BYTE(1 + i));
    return Make(8, w, h, px);
}

} // namespace

TEST(Transforms, StretchDoublesEachPixel)
{
    Img img = Make(8, 4, 4, {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Img mask = Make(8, 4, 4, {10, 20, 0, 0, 30, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    RECT src{0, 0, 2, 2}, dst{0, 0, 4, 4};
    TDib* out[2] = {};
    ASSERT_EQ(img->DibStretch(&src, &dst, mask.get(), out), 1);
    Pair p(out);
    EXPECT_EQ(Read(p.image.get()), (Bytes{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    EXPECT_EQ(Read(p.mask.get()), (Bytes{10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40}));
    // Shrinking takes every other pixel: (3 x j) / 2 for three columns.
    Img wide = Counting(3, 1);
    Img full = Filled(8, 3, 1, 255);
    RECT s3{0, 0, 3, 1}, d2{0, 0, 2, 1};
    ASSERT_EQ(wide->DibStretch(&s3, &d2, full.get(), out), 1);
    Pair q(out);
    EXPECT_EQ(Read(q.image.get()), (Bytes{1, 2}));
    EXPECT_TRUE(Unlocked(img.get()) && Unlocked(mask.get()));
}

// The bottom-left corner 2 pixels left of the top-left: the top row moves
// by the whole difference of widths, the last row by (W - w) / H.
TEST(Transforms, SkewShiftsRowsOverTheBackground)
{
    Img img = Counting(4, 2);  // 1 2 3 4 / 5 6 7 8
    Img mask = Filled(8, 4, 2, 200);
    RECT src{0, 0, 2, 2}, dst{0, 0, 4, 2};
    POINT corners[4] = {{2, 0}, {4, 0}, {2, 2}, {0, 2}};
    TDib* out[2] = {};
    ASSERT_EQ(img->DibSkew(&src, &dst, corners, mask.get(), out), 1);
    Pair p(out);
    EXPECT_EQ(Read(p.image.get()), (Bytes{1, 2, 1, 2, 5, 5, 6, 8}));
    EXPECT_EQ(Read(p.mask.get()), (Bytes{0, 0, 200, 200, 0, 200, 200, 0}));
    // Leaning the other way the top row stays and the bottom moves.
    POINT other[4] = {{0, 0}, {2, 0}, {4, 2}, {2, 2}};
    ASSERT_EQ(img->DibSkew(&src, &dst, other, mask.get(), out), 1);
    Pair q(out);
    EXPECT_EQ(Read(q.image.get()), (Bytes{1, 2, 3, 4, 5, 5, 6, 8}));
    // A top edge that is not level shears the columns: the right column
    // starts one row lower.
    Img tall = Counting(2, 4);  // 1 2 / 3 4 / 5 6 / 7 8
    Img tallMask = Filled(8, 2, 4, 255);
    RECT s2{0, 0, 2, 2}, d2{0, 0, 2, 4};
    POINT vertical[4] = {{0, 0}, {2, 2}, {2, 4}, {0, 2}};
    ASSERT_EQ(tall->DibSkew(&s2, &d2, vertical, tallMask.get(), out), 1);
    Pair v(out);
    EXPECT_EQ(Read(v.image.get()), (Bytes{1, 2, 3, 2, 5, 4, 7, 8}));
    EXPECT_EQ(Read(v.mask.get()), (Bytes{255, 0, 255, 255, 0, 255, 0, 0}));
}

TEST(Transforms, PerspectiveSqueezesOneEdge)
{
    // 2 x 4 source, right edge one row shorter at the bottom and top:
    // column 1 is squeezed by J = 1 and maps rows 0, 1, 2 and nothing.
    Img img = Counting(2, 4);
    Img mask = Filled(8, 2, 4, 255);
    RECT src{0, 0, 2, 4}, dst{0, 0, 2, 4};
    POINT corners[4] = {{0, 0}, {2, 1}, {2, 3}, {0, 4}};
    TDib* out[2] = {};
    ASSERT_EQ(img->DibPerseH(&src, &dst, corners, mask.get(), out), 1);
    Pair p(out);
    EXPECT_EQ(Read(p.image.get()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Read(p.mask.get()), (Bytes{255, 255, 255, 255, 255, 255, 255, 0}));
    // The same shape turned a quarter: PerseV gives the transposed pair.
    Img turned = Make(8, 4, 2, {1, 3, 5, 7, 2, 4, 6, 8});
    Img turnedMask = Filled(8, 4, 2, 255);
    RECT srcV{0, 0, 4, 2}, dstV{0, 0, 4, 2};
    POINT cornersV[4] = {{0, 0}, {4, 0}, {3, 2}, {1, 2}};
    ASSERT_EQ(turned->DibPerseV(&srcV, &dstV, cornersV, turnedMask.get(), out), 1);
    Pair v(out);
    EXPECT_EQ(Read(v.image.get()), (Bytes{1, 3, 5, 7, 2, 4, 6, 8}));
    EXPECT_EQ(Read(v.mask.get()), (Bytes{255, 255, 255, 255, 255, 255, 255, 0}));
}

// An edge squeezed to a point maps nothing there instead of dividing by
// zero; the rest of the shape still maps.
TEST(Transforms, PerspectiveEdgeSqueezedToAPoint)
{
    Img img = Counting(2, 2);
    Img mask = Filled(8, 2, 2, 255);
    RECT src{0, 0, 2, 2}, dst{0, 0, 2, 2};
    POINT corners[4] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};  // J(1) = (2 + 2) / 2 = H
    TDib* out[2] = {};
    ASSERT_EQ(img->DibPerseH(&src, &dst, corners, mask.get(), out), 1);
    Pair p(out);
    EXPECT_EQ(Read(p.mask.get()), (Bytes{255, 0, 255, 0}));
    ASSERT_EQ(img->DibPerseV(&src, &dst, corners, mask.get(), out), 1);
    Pair v(out);
}

TEST(Transforms, DistortOfTheSourceBoxIsACopy)
{
    Img img = Counting(5, 3);
    Bytes m;
    for (int i = 0; i < 15; ++i) m.push_back(BYTE(100 + i));
    Img mask = Make(8, 5, 3, m);
    RECT src{0, 0, 5, 3}, dst{0, 0, 5, 3};
    POINT corners[4] = {{0, 0}, {5, 0}, {5, 3}, {0, 3}};
    TDib* out[2] = {};
    ASSERT_EQ(img->DibDistort(&src, &dst, corners, mask.get(), out), 1);
    Pair p(out);
    EXPECT_EQ(Read(p.image.get()), Read(img.get()));
    EXPECT_EQ(Read(p.mask.get()), m);
    // Twice the size: each source pixel covers a 2 x 2 block.
    Img big = Filled(8, 10, 6, 0);
    Img bigMask = Filled(8, 10, 6, 255);
    RECT s{0, 0, 2, 2}, d{0, 0, 4, 4};
    POINT c4[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    Img src2 = Make(8, 2, 2, {1, 2, 3, 4});
    RECT at{0, 0, 0, 0};
    big->PasteDIB(&at, src2.get());
    ASSERT_EQ(big->DibDistort(&s, &d, c4, bigMask.get(), out), 1);
    Pair q(out);
    EXPECT_EQ(Read(q.image.get()), (Bytes{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
}

TEST(Transforms, DistortOfATrapezoid)
{
    // Top edge 8 wide, bottom edge 4 wide and centred: the sides meet above
    // the picture. The middle row maps to source row 1 of 3 and the outside
    // corners keep the background with mask 0.
    Img img = Counting(8, 4);
    Img mask = Filled(8, 8, 4, 255);
    RECT src{0, 0, 8, 4}, dst{0, 0, 8, 4};
    POINT corners[4] = {{0, 0}, {8, 0}, {6, 4}, {2, 4}};
    TDib* out[2] = {};
    ASSERT_EQ(img->DibDistort(&src, &dst, corners, mask.get(), out), 1);
    Pair p(out);
    Bytes got = Read(p.image.get()), shape = Read(p.mask.get());
    EXPECT_EQ(shape[0], 255);              // top row wholly inside
    EXPECT_EQ(shape[size_t(3 * 8)], 0);    // bottom-left corner outside
    EXPECT_EQ(got[size_t(3 * 8)], 25);     // keeps the background
    EXPECT_EQ(shape[size_t(3 * 8 + 4)], 255);
    // The top row is the source's top row.
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // Every mapped pixel came from the source box.
    for (size_t i = 0; i < got.size(); ++i) {
        if (shape[i]) {
            EXPECT_TRUE(got[i] >= 1 && got[i] <= 32);
        }
    }
}

// Shapes whose edges are nearly parallel, crossed, or stand the wrong way
// must neither divide by zero nor read outside the source: the sanitizer
// build watches the reads.
TEST(Transforms, DegenerateDistortions)
{
    Img img = Counting(16, 16);
    Img mask = Filled(8, 16, 16, 255);
    RECT src{2, 2, 10, 10}, dst{0, 0, 16, 16};
    struct Shape {
        const char* name;
        POINT c[4];
        int result;
    } shapes[] = {
        {"top edge upright", {{3, 0}, {3, 9}, {15, 15}, {0, 15}}, 0},
        {"left edge flat", {{0, 5}, {15, 0}, {15, 15}, {9, 5}}, 0},
        {"corner twice", {{0, 0}, {0, 0}, {15, 15}, {0, 15}}, 0},
        {"nearly parallel sides", {{0, 0}, {15, 0}, {15, 15}, {1, 15}}, 1},
        {"nearly parallel ends", {{0, 0}, {15, 1}, {15, 15}, {0, 15}}, 1},
        {"crossed", {{0, 0}, {15, 15}, {15, 0}, {0, 15}}, 1},
        {"sliver", {{0, 0}, {15, 1}, {15, 2}, {0, 1}}, 1},
        {"far point inside", {{0, 0}, {15, 0}, {8, 15}, {7, 15}}, 1},
    };
    for (const auto& s : shapes) {
        TDib* out[2] = {reinterpret_cast<TDib*>(1), reinterpret_cast<TDib*>(1)};
        POINT c[4] = {s.c[0], s.c[1], s.c[2], s.c[3]};
        EXPECT_EQ(img->DibDistort(&src, &dst, c, mask.get(), out), s.result) << s.name;
        if (!s.result) {
            EXPECT_EQ(out[0], nullptr);
            continue;
        }
        Pair p(out);
        Bytes got = Read(p.image.get()), shape = Read(p.mask.get());
        for (size_t i = 0; i < got.size(); ++i) {
            if (!shape[i]) continue;
            int v = got[i] - 1, x = v % 16, y = v / 16;
            EXPECT_TRUE(x >= 2 && x < 10 && y >= 2 && y < 10) << s.name << " pixel " << i << " took " << x << "," << y;
        }
    }
}

TEST(Transforms, RefusalsAndCancel)
{
    Img img = Counting(4, 4);
    Img mask = Filled(8, 4, 4, 255), small = Filled(8, 3, 4, 255);
    RECT src{0, 0, 4, 4}, dst{0, 0, 4, 4}, empty{2, 2, 2, 4};
    POINT corners[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const Transform all[] = {kSkew, kPerseH, kPerseV, kDistort};
    TDib* out[2] = {};
    for (const Transform& t : all) {
        EXPECT_EQ(t(*img.get(), &src, &dst, corners, small.get(), out), 0);  // a mask of another size
        EXPECT_EQ(t(*img.get(), &empty, &dst, corners, mask.get(), out), 0);
        EXPECT_EQ(t(*img.get(), &src, &empty, corners, mask.get(), out), 0);
        EXPECT_EQ(out[0], nullptr);
        std::size_t blocks = ts::kernel::GlobalBlockCount();
        {
            Cancel cancel(2);
            EXPECT_EQ(t(*img.get(), &src, &dst, corners, mask.get(), out), 0);
        }
        EXPECT_EQ(out[0], nullptr);
        EXPECT_EQ(out[1], nullptr);
        EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
        EXPECT_TRUE(Unlocked(img.get()) && Unlocked(mask.get()));
    }
    std::size_t blocks = ts::kernel::GlobalBlockCount();
    {
        Cancel cancel(3);
        EXPECT_EQ(img->DibStretch(&src, &dst, mask.get(), out), 0);
    }
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    EXPECT_EQ(img->DibStretch(&empty, &dst, mask.get(), out), 0);
}

// Random shapes and rectangles (some reaching past the picture): every
// pixel a transform marks in its mask came from inside both the source
// rectangle and the picture. The picture's pixels hold their own column and
// row, so a pixel taken from anywhere else shows.
TEST(Transforms, RandomShapesReadOnlyTheSource)
{
    const int size = 24;
    Bytes px;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) px.insert(px.end(), {BYTE(x), BYTE(y), 77});
    Img img = Make(24, size, size, px);
    Img mask = Filled(8, size, size, 255);
    const Transform all[4] = {kSkew, kPerseH, kPerseV, kDistort};
    unsigned seed = 12345;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 8) % unsigned(hi - lo + 1));
    };
    int made[4] = {};
    for (int round = 0; round < 300; ++round) {
        RECT src{std::int16_t(next(-4, 20)), std::int16_t(next(-4, 20)), 0, 0};
        src.right = std::int16_t(src.left + next(1, 12)), src.bottom = std::int16_t(src.top + next(1, 12));
        RECT dst{std::int16_t(next(0, 20)), std::int16_t(next(0, 20)), 0, 0};
        dst.right = std::int16_t(std::min(size, dst.left + next(1, 12)));
        dst.bottom = std::int16_t(std::min(size, dst.top + next(1, 12)));
        POINT c[4];
        for (POINT& p : c) p = {std::int16_t(next(dst.left - 1, dst.right)), std::int16_t(next(dst.top - 1, dst.bottom))};
        if (round % 3 == 0) c[0] = {dst.left, dst.top};
        for (int k = 0; k < 4; ++k) {
            TDib* out[2] = {};
            if (!all[k](*img.get(), &src, &dst, c, mask.get(), out)) continue;
            ++made[k];
            Pair p(out);
            Bytes got = Read(p.image.get()), shape = Read(p.mask.get());
            for (size_t i = 0; i < shape.size(); ++i) {
                if (!shape[i]) continue;
                int x = got[3 * i], y = got[3 * i + 1];
                ASSERT_TRUE(x >= std::max<int>(0, src.left) && x < std::min<int>(size, src.right) &&
                            y >= std::max<int>(0, src.top) && y < std::min<int>(size, src.bottom))
                    << "round " << round << " took " << x << "," << y;
            }
        }
        TDib* out[2] = {};
        if (img->DibStretch(&src, &dst, mask.get(), out)) {
            Pair p(out);
        }
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(made[k], 100) << "transform " << k;  // the shapes were not all refused
    for (int k = 0; k < 4; ++k) EXPECT_GT(made[k], 100) << "transform " << k;  // the shapes were not all refused
    EXPECT_TRUE(Unlocked(img.get()) && Unlocked(mask.get()));
}
