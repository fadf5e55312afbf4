// Regions: shapes, combination results, point tests against fills, and
// region painting under a zooming map mode.
#include <gtest/gtest.h>

#include "tests/platform/gdi/canvas.h"

using gdi_test::Canvas;
using gdi_test::Picture;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

TEST(Regions, CombineReturnsTheClassicTypes)
{
    struct Case {
        const char* what;
        RECT a, b;
        int op, type;
        RECT box;
    } cases[] = {
        {"or of overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
        {"or of abutting rows", {0, 0, 10, 5}, {0, 5, 10, 9}, RGN_OR, SIMPLEREGION, {0, 0, 10, 9}},
        {"or of abutting columns", {0, 0, 4, 5}, {4, 0, 9, 5}, RGN_OR, SIMPLEREGION, {0, 0, 9, 5}},
        {"and of overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},
        {"and of disjoint", {0, 0, 4, 4}, {4, 4, 8, 8}, RGN_AND, NULLREGION, {0, 0, 0, 0}},
        {"diff of inner", {0, 0, 10, 10}, {2, 2, 8, 8}, RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
        {"diff of everything", {2, 2, 8, 8}, {0, 0, 10, 10}, RGN_DIFF, NULLREGION, {0, 0, 0, 0}},
        {"diff of a side", {0, 0, 10, 10}, {5, -1, 11, 11}, RGN_DIFF, SIMPLEREGION, {0, 0, 5, 10}},
        {"xor of equal", {1, 1, 6, 6}, {1, 1, 6, 6}, RGN_XOR, NULLREGION, {0, 0, 0, 0}},
        {"xor of overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}},
        {"copy", {3, 4, 7, 9}, {0, 0, 1, 1}, RGN_COPY, SIMPLEREGION, {3, 4, 7, 9}},
    };
    const HRGN dest = CreateRectRgn(0, 0, 0, 0);
    for (const Case& c : cases) {
        const HRGN a = CreateRectRgnIndirect(&c.a);
        const HRGN b = CreateRectRgnIndirect(&c.b);
        EXPECT_EQ(CombineRgn(dest, a, b, c.op), c.type) << c.what;
        RECT box{};
        EXPECT_EQ(GetRgnBox(dest, &box), c.type) << c.what;
        EXPECT_EQ(box.left, c.box.left) << c.what;
        EXPECT_EQ(box.top, c.box.top) << c.what;
        EXPECT_EQ(box.right, c.box.right) << c.what;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.what;
        DeleteObject(a);
        DeleteObject(b);
    }
    // Bad handles: ERROR, and the destination keeps what it had.
    const HRGN a = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(CombineRgn(dest, a, 0, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(dest, 0, a, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(dest, a, a, 99), ERROR);
    const HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(CombineRgn(dest, brush, a, RGN_OR), ERROR);
    RECT box{};
    EXPECT_EQ(GetRgnBox(dest, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 3);
    DeleteObject(brush);
    DeleteObject(a);
    DeleteObject(dest);
}

TEST(Regions, PointTestAnswersExactlyAsTheRegionFills)
{
    // A lasso-like polygon and an ellipse, combined four ways; each result
    // is filled on a blank surface and every pixel compared with PtInRegion.
    const POINT lasso[] = {{4, 30}, {20, 2}, {28, 24}, {36, 4}, {44, 36}, {14, 40}, {24, 16}};
    for (int op : {RGN_OR, RGN_AND, RGN_DIFF, RGN_XOR}) {
        const HRGN ell = CreateEllipticRgn(6, 5, 41, 33);
        const HRGN poly = CreatePolygonRgn(lasso, 7, WINDING);
        const HRGN both = CreateRectRgn(0, 0, 0, 0);
        const int type = CombineRgn(both, ell, poly, op);
        EXPECT_EQ(type, COMPLEXREGION) << "op " << op;
        Canvas cv(48, 44, 24, 0xFF);
        ASSERT_TRUE(FillRgn(cv.dc, both, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
        int inside = 0;
        for (int y = -1; y < 45; ++y)
            for (int x = -1; x < 49; ++x) {
                const bool filled = x >= 0 && y >= 0 && x < 48 && y < 44 && cv.value(x, y) == 0;
                const bool in = PtInRegion(both, x, y) != FALSE;
                ASSERT_EQ(in, filled) << "op " << op << " at " << x << "," << y;
                inside += in;
                // Each pixel is in the result exactly when the operation says so.
                const bool inE = PtInRegion(ell, x, y), inP = PtInRegion(poly, x, y);
                const bool want = op == RGN_OR    ? (inE || inP)
                                  : op == RGN_AND ? (inE && inP)
                                  : op == RGN_DIFF ? (inE && !inP)
                                                  : (inE != inP);
                ASSERT_EQ(in, want) << "op " << op << " at " << x << "," << y;
            }
        EXPECT_GT(inside, 50);
        DeleteObject(ell);
        DeleteObject(poly);
        DeleteObject(both);
    }
}

TEST(Regions, EllipticRegionIsTheFilledEllipse)
{
    // The region of a box is what Ellipse fills with a pen in that box, and
    // what it fills with NULL_PEN in the box one larger.
    for (RECT r : {RECT{0, 0, 9, 7}, RECT{3, 2, 20, 19}, RECT{1, 1, 3, 12}, RECT{0, 0, 30, 4}}) {
        const HRGN rgn = CreateEllipticRgnIndirect(&r);
        Canvas withPen(32, 24, 24, 0xFF), noPen(32, 24, 24, 0xFF);
        SelectObject(withPen.dc, GetStockObject(BLACK_BRUSH));
        Ellipse(withPen.dc, r.left, r.top, r.right, r.bottom);
        SelectObject(noPen.dc, GetStockObject(BLACK_BRUSH));
        SelectObject(noPen.dc, GetStockObject(NULL_PEN));
        Ellipse(noPen.dc, r.left, r.top, r.right + 1, r.bottom + 1);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(withPen.value(x, y) == 0, PtInRegion(rgn, x, y) != 0) << x << "," << y;
                ASSERT_EQ(noPen.value(x, y) == 0, PtInRegion(rgn, x, y) != 0) << x << "," << y;
            }
        RECT box{};
        GetRgnBox(rgn, &box);
        EXPECT_EQ(box.left, r.left);
        EXPECT_EQ(box.top, r.top);
        EXPECT_EQ(box.right, r.right);
        EXPECT_EQ(box.bottom, r.bottom);
        DeleteObject(rgn);
    }
}

TEST(Regions, OffsetMovesEveryPixel)
{
    const POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
    const HRGN a = CreatePolygonRgn(tri, 3, ALTERNATE);
    const HRGN b = CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_EQ(OffsetRgn(b, 5, -3), COMPLEXREGION);
    for (int y = -5; y < 12; ++y)
        for (int x = -2; x < 16; ++x) ASSERT_EQ(PtInRegion(a, x, y), PtInRegion(b, x + 5, y - 3));
    EXPECT_FALSE(EqualRgn(a, b));
    OffsetRgn(b, -5, 3);
    EXPECT_TRUE(EqualRgn(a, b));
    const RECT probe{6, 6, 9, 9}, near{3, 3, 5, 5};
    EXPECT_FALSE(RectInRegion(a, &probe));
    EXPECT_TRUE(RectInRegion(a, &near));
    DeleteObject(a);
    DeleteObject(b);
}

TEST(Regions, FrameUnderAnisotropicZoomDrawsTheZoomedFrame)
{
    // Logical region: the rectangle 1..3 x 1..2 plus the pixel (4, 2); at 4x
    // zoom a 1 x 1 logical frame is four device pixels thick.
    const HRGN rgn = CreateRectRgn(1, 1, 4, 3);
    const HRGN dot = CreateRectRgn(4, 2, 5, 3);
    CombineRgn(rgn, rgn, dot, RGN_OR);
    Canvas cv(24, 16, 24, 0xFF);
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    SetWindowExt(cv.dc, 1, 1);
    SetViewportExt(cv.dc, 4, 4);
    SetWindowOrg(cv.dc, 1, 1);  // logical (1, 1) at device (0, 0)
    ASSERT_TRUE(FrameRgn(cv.dc, rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1));
    // The zoomed region covers device 0..11 x 0..7 and 12..15 x 4..7; every
    // pixel of it lies within 4 pixels of its edge, so all of it is framed
    // and nothing outside it.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool zoomed = (x < 12 && y < 8) || (x >= 12 && x < 16 && y >= 4 && y < 8);
            ASSERT_EQ(cv.value(x, y) == 0, zoomed) << x << "," << y << "\n" << cv.mask(kWhite);
        }

    // A bigger region shows the inside left alone.
    const HRGN big = CreateRectRgn(1, 1, 5, 4);
    Canvas cv2(24, 16, 24, 0xFF);
    SetMapMode(cv2.dc, MM_ANISOTROPIC);
    SetWindowExt(cv2.dc, 1, 1);
    SetViewportExt(cv2.dc, 3, 3);
    SetWindowOrg(cv2.dc, 1, 1);
    FrameRgn(cv2.dc, big, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool zoomed = x < 12 && y < 9;
            const bool inner = x >= 3 && x < 9 && y >= 3 && y < 6;
            ASSERT_EQ(cv2.value(x, y) == 0, zoomed && !inner) << x << "," << y << "\n" << cv2.mask(kWhite);
        }
    DeleteObject(rgn);
    DeleteObject(dot);
    DeleteObject(big);
}

TEST(Regions, FrameWithAPatternBrushKeepsThePatternPhase)
{
    // Four phases of a diagonal pattern: each frames the same pixels, and
    // neighbouring phases differ, as the marching frame needs.
    const HRGN rgn = CreateRectRgn(2, 2, 14, 10);
    std::vector<std::vector<std::uint8_t>> phases;
    for (int phase = 0; phase < 4; ++phase) {
        std::uint16_t rows[8];
        for (int y = 0; y < 8; ++y) {
            std::uint8_t bits = 0;
            for (int x = 0; x < 8; ++x)
                if (((x + y + phase * 2) & 7) < 4) bits |= static_cast<std::uint8_t>(0x80 >> x);
            rows[y] = bits;  // rows padded to 2 bytes, low byte first
        }
        const HBITMAP bmp = CreateBitmap(8, 8, 1, 1, rows);
        const HBRUSH brush = CreatePatternBrush(bmp);
        Canvas cv(16, 12, 24, 0x80);
        ASSERT_TRUE(FrameRgn(cv.dc, rgn, brush, 1, 1));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool frame = x >= 2 && x < 14 && y >= 2 && y < 10 && !(x >= 3 && x < 13 && y >= 3 && y < 9);
                ASSERT_EQ(cv.value(x, y) != 0x808080, frame) << x << "," << y;
            }
        phases.push_back(cv.snapshot());
        DeleteObject(brush);
        DeleteObject(bmp);
    }
    for (int i = 0; i < 4; ++i) EXPECT_NE(phases[static_cast<std::size_t>(i)], phases[static_cast<std::size_t>((i + 1) % 4)]);
    DeleteObject(rgn);
}

TEST(Regions, InvertTwiceRestoresAndPaintUsesTheSelectedBrush)
{
    const HRGN rgn = CreateEllipticRgn(2, 2, 30, 20);
    Canvas cv(32, 24, 8);
    cv.noise();
    const auto before = cv.snapshot();
    InvertRgn(cv.dc, rgn);
    EXPECT_NE(cv.snapshot(), before);
    InvertRgn(cv.dc, rgn);
    EXPECT_EQ(cv.snapshot(), before);

    Canvas p(32, 24, 24, 0xFF);
    SelectObject(p.dc, GetStockObject(BLACK_BRUSH));
    PaintRgn(p.dc, rgn);
    EXPECT_EQ(p.value(16, 11), 0u);
    EXPECT_EQ(p.value(2, 2), 0xFFFFFFu);
    DeleteObject(rgn);
}

TEST(Regions, DegenerateShapesAreEmpty)
{
    const POINT line[] = {{0, 0}, {10, 10}};
    const POINT flat[] = {{0, 3}, {10, 3}, {5, 3}};
    for (HRGN r : {CreateRectRgn(5, 5, 5, 9), CreateEllipticRgn(0, 0, 0, 10), CreatePolygonRgn(line, 2, WINDING),
                   CreatePolygonRgn(flat, 3, ALTERNATE)}) {
        ASSERT_NE(r, 0);
        RECT box{1, 1, 1, 1};
        EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
        EXPECT_FALSE(PtInRegion(r, 5, 5));
        DeleteObject(r);
    }
    // A reversed rectangle is normalised.
    const HRGN rev = CreateRectRgn(9, 8, 1, 2);
    EXPECT_TRUE(PtInRegion(rev, 1, 2));
    EXPECT_FALSE(PtInRegion(rev, 9, 8));
    DeleteObject(rev);
}

// A region built run by run from a mask (start from the whole rectangle,
// subtract each run of unselected pixels) answers the point test like the
// mask, also for a noisy mask of thousands of runs.
TEST(Regions, BuiltFromMaskRunsMatchesTheMask)
{
    const int w = 300, h = 200;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w * h));
    std::uint32_t seed = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool inBlob = (x - 150) * (x - 150) + (y - 100) * (y - 100) < 80 * 80;
            const bool noise = ((seed >> 16) & 7) == 0;
            mask[static_cast<std::size_t>(y * w + x)] = (inBlob != noise) ? 255 : 0;
        }
    const HRGN rgn = CreateRectRgn(0, 0, w, h);
    int runs = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            if (mask[static_cast<std::size_t>(y * w + x)] >= 128) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && mask[static_cast<std::size_t>(y * w + end)] < 128) ++end;
            const HRGN run = CreateRectRgn(x, y, end, y + 1);
            ASSERT_NE(CombineRgn(rgn, rgn, run, RGN_DIFF), ERROR);
            DeleteObject(run);
            ++runs;
            x = end;
        }
    EXPECT_GT(runs, 5000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(PtInRegion(rgn, x, y) != 0, mask[static_cast<std::size_t>(y * w + x)] >= 128) << x << "," << y;
    DeleteObject(rgn);
}

// Changing a region in place by one rectangle gives exactly the region the
// general combination gives (same bands, so EqualRgn holds).
TEST(Regions, InPlaceRectangleOperationsEqualTheGeneralOnes)
{
    std::uint32_t seed = 5;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    const int ops[] = {RGN_OR, RGN_DIFF, RGN_XOR, RGN_AND};
    const HRGN inPlace = CreateEllipticRgn(5, 5, 40, 30);
    const HRGN general = CreateEllipticRgn(5, 5, 40, 30);
    const HRGN scratch = CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < 400; ++i) {
        const int l = next(50) - 5, t = next(40) - 5;
        const HRGN r = CreateRectRgn(l, t, l + 1 + next(20), t + 1 + next(12));
        const int op = ops[next(i % 50 == 49 ? 4 : 3)];
        const int typeA = CombineRgn(inPlace, inPlace, r, op);
        const int typeB = CombineRgn(scratch, general, r, op);
        CombineRgn(general, scratch, 0, RGN_COPY);
        ASSERT_EQ(typeA, typeB) << i;
        ASSERT_TRUE(EqualRgn(inPlace, general)) << "after step " << i << " op " << op;
        DeleteObject(r);
    }
    for (HRGN h : {inPlace, general, scratch}) DeleteObject(h);
}

TEST(Regions, PaintingUnderAFlippedMapping)
{
    // y up, as the histogram's logical space: logical (x, y) shows at
    // device (x, 19 - y), so a logical row y covers device row 19 - y.
    const POINT tri[] = {{2, 1}, {17, 3}, {6, 15}};
    const HRGN rgn = CreatePolygonRgn(tri, 3, WINDING);
    Canvas flipped(20, 20, 24, 0xFF);
    SetMapMode(flipped.dc, MM_ANISOTROPIC);
    SetWindowExt(flipped.dc, 1, 1);
    SetViewportExt(flipped.dc, 1, -1);
    SetViewportOrg(flipped.dc, 0, 20);
    ASSERT_TRUE(FillRgn(flipped.dc, rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(flipped.value(x, 19 - y) == 0, PtInRegion(rgn, x, y) != 0) << x << "," << y;
    DeleteObject(rgn);
}

} // namespace
