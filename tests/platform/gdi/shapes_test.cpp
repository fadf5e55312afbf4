// Inclusion rules of lines, rectangles, ellipses and fills, and the raster
// operations they are drawn with.
#include <gtest/gtest.h>

#include "tests/platform/gdi/canvas.h"

using gdi_test::Canvas;
using gdi_test::Picture;

namespace {

// Draws small figures with GDI calls and checks exactly which pixels they cover and what value
// each one gets. Each test draws through the DC of its own Canvas, then reads the surface back as
// colours, pixel values, a mask of what differs from white, or a whole snapshot. Expected results
// come from hand-drawn pictures, arithmetic on the box, or a second canvas or region built by
// another route. Pens, brushes, raster operation, mapping and current position live in the DC, so
// they must be set before the drawing call they affect.
constexpr std::uint32_t kWhite = 0xFFFFFF;

TEST(Lines, OmitTheirEndPoint)
{
    // Horizontal, vertical, diagonal, shallow and steep lines, with the first and fourth repeated
    // in reverse, since leaving out the end point makes a line and its reverse cover different
    // pixels.
    struct Case {
        int x0, y0, x1, y1;
    } cases[] = {{1, 1, 8, 1}, {8, 1, 1, 1}, {2, 0, 2, 9}, {1, 1, 8, 8}, {8, 8, 1, 1}, {0, 9, 9, 3}, {3, 2, 5, 9}};
    for (const Case& c : cases) {
        Canvas cv(10, 10, 24, 0xFF);
        MoveTo(cv.dc, c.x0, c.y0);
        LineTo(cv.dc, c.x1, c.y1);
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1 << "\n"
                                        << cv.mask(kWhite));
        EXPECT_EQ(cv.at(c.x0, c.y0), RGB(0, 0, 0));
        EXPECT_EQ(cv.at(c.x1, c.y1), RGB(255, 255, 255));
        // The longer axis sets the pixel count, with one pixel per step and none for the end:
        // (0,9) to (9,3) spans 9 by 6 and inks 9 pixels.
        EXPECT_EQ(cv.count(0), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
        // The current position moves to the end point although that pixel stays blank, so a
        // following LineTo starts there and fills it in. The result packs x in the low word and y
        // in the high word.
        EXPECT_EQ(GetCurrentPosition(cv.dc), static_cast<DWORD>(MAKELONG(c.x1, c.y1)));
    }
}

TEST(Lines, PolylineDrawsEachVertexOnce)
{
    Canvas cv(8, 8, 24, 0xFF);
    // With the black pen this operation inverts the screen, so a corner drawn by two segments
    // would turn white again and show as a gap in the picture.
    SetROP2(cv.dc, R2_NOTXORPEN);
    // Each segment leaves its last pixel to the next one. The final segment stops short of (1,1),
    // which the first has already drawn, giving 4 x 5 = 20 pixels.
    const POINT pts[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 1}};
    Polyline(cv.dc, pts, 5);
    // A closed square: every border pixel inverted exactly once.
    EXPECT_EQ(cv.mask(kWhite), Picture({"........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".#....#.",
                                        ".######.", "........"}));
}

TEST(Rectangles, PenBorderInsideTheBoxAndNullPenOneShort)
{
    Canvas cv(8, 7, 24, 0xFF);
    SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    // Right and bottom are exclusive, and without a pen one more column and row drop out: the box
    // 1..6 x 1..5 fills columns 1 to 4 and rows 1 to 3.
    Rectangle(cv.dc, 1, 1, 6, 5);
    EXPECT_EQ(cv.mask(kWhite), Picture({"........", ".####...", ".####...", ".####...", "........", "........",
                                        "........"}));

    Canvas framed(8, 7, 24, 0xFF);
    // The DC still has its default black pen, so the border alone is drawn, this time reaching
    // column 5 and row 4.
    SelectObject(framed.dc, GetStockObject(NULL_BRUSH));
    Rectangle(framed.dc, 1, 1, 6, 5);
    EXPECT_EQ(framed.mask(kWhite), Picture({"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........",
                                            "........"}));
}

TEST(Rectangles, WidePenStaysInsideAndBrushFillsTheRest)
{
    Canvas cv(10, 10, 24, 0xFF);
    const HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    const HGDIOBJ oldPen = SelectObject(cv.dc, pen);
    const HGDIOBJ oldBrush = SelectObject(cv.dc, brush);
    // The box covers columns 1 to 8 and rows 1 to 7. A border two pixels thick, lying wholly
    // inside it, leaves columns 3 to 6 and rows 3 to 5 to the brush.
    Rectangle(cv.dc, 1, 1, 9, 8);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inBox = x >= 1 && x <= 8 && y >= 1 && y <= 7;
            const bool inner = x >= 3 && x <= 6 && y >= 3 && y <= 5;
            const COLORREF want = !inBox ? RGB(255, 255, 255) : inner ? RGB(0, 0, 255) : RGB(255, 0, 0);
            ASSERT_EQ(cv.at(x, y), want) << x << "," << y;
        }
    // The old pen and brush go back first, because an object must not be deleted while a DC has it
    // selected; the deletions below are expected to succeed.
    SelectObject(cv.dc, oldPen);
    SelectObject(cv.dc, oldBrush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(Ellipses, InscribedInTheRectangleBox)
{
    // Odd and even sizes, down to a 3 x 3 box and one only 2 pixels wide and 11 high, where
    // rounding in the curve would most easily miss a side of the box.
    struct Case {
        int l, t, r, b;
    } cases[] = {{0, 0, 9, 7}, {2, 3, 12, 9}, {1, 1, 4, 4}, {0, 0, 16, 16}, {3, 1, 5, 12}};
    for (const Case& c : cases) {
        Canvas cv(20, 20, 24, 0xFF);
        SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
        Ellipse(cv.dc, c.l, c.t, c.r, c.b);
        const Canvas::Box box = cv.inkBox(kWhite);
        SCOPED_TRACE(cv.mask(kWhite));
        EXPECT_EQ(box.left, c.l);
        EXPECT_EQ(box.top, c.t);
        // The ink box holds the last inked column and row, while the ellipse's right and bottom
        // are exclusive: for {0, 0, 9, 7} the outline ends at column 8 and row 6.
        EXPECT_EQ(box.right, c.r - 1);
        EXPECT_EQ(box.bottom, c.b - 1);

        Canvas filled(20, 20, 24, 0xFF);
        SelectObject(filled.dc, GetStockObject(NULL_PEN));
        SelectObject(filled.dc, GetStockObject(BLACK_BRUSH));
        Ellipse(filled.dc, c.l, c.t, c.r, c.b);
        const Canvas::Box fb = filled.inkBox(kWhite);
        // Without a pen the ellipse shrinks by one column and row, as a rectangle does: for {0, 0,
        // 9, 7} the fill ends at column 7 and row 5.
        EXPECT_EQ(fb.right, c.r - 2);
        EXPECT_EQ(fb.bottom, c.b - 2);
    }
}

TEST(Ellipses, OutlineAndFillAreDisjointAndCoverTheEllipse)
{
    // Filled with a pen and a brush of different colours: the union is the
    // elliptic region of the same box, and no pixel is left out between them.
    Canvas cv(24, 18, 24, 0xFF);
    // Blue sets the fill apart from the default black outline and the white background, so a gap
    // between the two would show up as white inside the region.
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(cv.dc, brush);
    Ellipse(cv.dc, 2, 1, 21, 16);
    const HRGN rgn = CreateEllipticRgn(2, 1, 21, 16);
    int interior = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool in = PtInRegion(rgn, x, y);
            EXPECT_EQ(cv.at(x, y) != RGB(255, 255, 255), in) << x << "," << y;
            interior += cv.at(x, y) == RGB(0, 0, 255);
        }
    // The region check accepts black as well as blue, so this count makes sure that the brush, not
    // just the pen, painted the inside.
    EXPECT_GT(interior, 100);
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(rgn);
}

TEST(Fills, FillFrameAndInvertRect)
{
    Canvas cv(8, 6, 24, 0xFF);
    const RECT r{1, 1, 6, 5};
    FillRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(cv.mask(kWhite), Picture({"........", ".#####..", ".#####..", ".#####..", ".#####..", "........"}));
    const RECT inner{2, 2, 5, 4};
    // The inner rectangle is 3 x 2 pixels, so its one-pixel frame covers it completely and turns
    // all six pixels white.
    FrameRect(cv.dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(cv.mask(kWhite), Picture({"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}));
    // Only pixels within r flip: the black ring turns white, the white centre turns black, and the
    // white margin outside stays as it was.
    InvertRect(cv.dc, &r);
    EXPECT_EQ(cv.mask(kWhite), Picture({"........", "........", "..###...", "..###...", "........", "........"}));
}

// Rubber bands: drawing a figure twice with R2_NOTXORPEN and the black pen
// restores every pixel, at every screen depth.
TEST(RasterOps, NotXorFiguresDrawnTwiceRestoreTheSurface)
{
    using Draw = void (*)(HDC);
    // A lambda without captures converts to a plain function pointer, so each figure takes its
    // raster operation and brush from the DC the loop has set up.
    const struct {
        const char* name;
        Draw draw;
    } figures[] = {
        {"line", [](HDC dc) { MoveTo(dc, 2, 3); LineTo(dc, 41, 29); }},
        {"steep line", [](HDC dc) { MoveTo(dc, 30, 45); LineTo(dc, 27, 1); }},
        {"rectangle", [](HDC dc) { Rectangle(dc, 5, 6, 40, 33); }},
        {"ellipse", [](HDC dc) { Ellipse(dc, 4, 2, 45, 30); }},
        {"polygon", [](HDC dc) {
             const POINT p[] = {{3, 4}, {40, 2}, {25, 30}, {45, 44}, {5, 38}, {30, 15}};
             Polygon(dc, p, 6);
         }},
        {"wide line", [](HDC dc) {
             // The figure makes its own pen and puts the old one back before deleting it, so the
             // second call starts from the same DC state as the first.
             const HPEN pen = CreatePen(PS_SOLID, 3, 0);
             const HGDIOBJ old = SelectObject(dc, pen);
             MoveTo(dc, 4, 40);
             LineTo(dc, 44, 9);
             SelectObject(dc, old);
             DeleteObject(pen);
         }},
    };
    for (int bpp : {24, 8, 4, 1}) {
        for (const auto& f : figures) {
            Canvas cv(48, 48, bpp);
            // A noisy background has pixels of differing values, so merely repainting one colour
            // cannot pass for restoring it.
            cv.noise(static_cast<std::uint32_t>(bpp));
            // For a pen value p and screen value d, one pass gives ~(p ^ d), and a second gives
            // ~(p ^ ~(p ^ d)) = d. With p = 0, an 8-bit 0x5A becomes 0xA5 and then 0x5A again.
            SetROP2(cv.dc, R2_NOTXORPEN);
            SelectObject(cv.dc, GetStockObject(HOLLOW_BRUSH));
            const auto before = cv.snapshot();
            f.draw(cv.dc);
            // Without this check a figure that drew nothing would pass the restore test below.
            EXPECT_NE(cv.snapshot(), before) << f.name << " at " << bpp << " bits drew nothing";
            f.draw(cv.dc);
            EXPECT_EQ(cv.snapshot(), before) << f.name << " at " << bpp << " bits";
        }
    }
}

TEST(RasterOps, AllSixteenBinaryOperations)
{
    // pen P and screen D per operation, on pixel values.
    auto expect = [](int rop, std::uint32_t p, std::uint32_t d) -> std::uint32_t {
        // Works on all 32 bits, so the complements also set bits above the colour; the caller
        // masks the result to 24 bits before comparing. R2_WHITE falls to the default case.
        switch (rop) {
        case R2_BLACK: return 0;
        case R2_NOTMERGEPEN: return ~(p | d);
        case R2_MASKNOTPEN: return ~p & d;
        case R2_NOTCOPYPEN: return ~p;
        case R2_MASKPENNOT: return p & ~d;
        case R2_NOT: return ~d;
        case R2_XORPEN: return p ^ d;
        case R2_NOTMASKPEN: return ~(p & d);
        case R2_MASKPEN: return p & d;
        case R2_NOTXORPEN: return ~(p ^ d);
        case R2_NOP: return d;
        case R2_MERGENOTPEN: return ~p | d;
        case R2_COPYPEN: return p;
        case R2_MERGEPENNOT: return p | ~d;
        case R2_MERGEPEN: return p | d;
        default: return ~0u;
        }
    };
    // The red and green bytes each contain all four pairings of a pen bit with a screen bit, so no
    // two of the sixteen operations give the same result. For red, 0xC3 and 0x96 give 0x82 under
    // R2_MASKPEN and 0x55 under R2_XORPEN.
    const std::uint32_t pen = RGB(0xC3, 0x5A, 0x0F), dst = RGB(0x96, 0x3C, 0xF0);
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        Canvas cv(4, 1);
        ts::gdi::SetPixelValue(*cv.surface, 1, 0, dst);
        const HPEN p = CreatePen(PS_SOLID, 1, pen);
        const HGDIOBJ old = SelectObject(cv.dc, p);
        // SetROP2 returns the previous mode, which also confirms that a fresh DC starts with
        // R2_COPYPEN.
        EXPECT_EQ(SetROP2(cv.dc, rop), R2_COPYPEN);
        MoveTo(cv.dc, 1, 0);
        // From x = 1 to x = 2 the line covers just pixel 1, the one preset to dst. Pixel 2 must
        // keep its initial 0.
        LineTo(cv.dc, 2, 0);
        EXPECT_EQ(cv.value(1, 0), expect(rop, pen, dst) & 0xFFFFFF) << "rop " << rop;
        EXPECT_EQ(cv.value(2, 0), 0u) << "rop " << rop << " passed the end point";
        SelectObject(cv.dc, old);
        DeleteObject(p);
    }
}

TEST(Pixels, SetAndGetThroughMappingAndClip)
{
    Canvas cv(10, 10);
    // Shifts logical coordinates by (3, 2), so logical (1, 1) is device (4, 3). Canvas::at reads
    // device pixels and thus checks the mapping independently of GetPixel.
    SetViewportOrg(cv.dc, 3, 2);
    EXPECT_EQ(SetPixel(cv.dc, 1, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(cv.at(4, 3), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(cv.dc, 1, 1), RGB(10, 20, 30));
    // The clip box is logical too and covers device columns 3 to 4 and rows 2 to 3. Logical (3, 3)
    // is device (6, 5): on the surface but clipped, so SetPixel reports -1 and writes nothing.
    IntersectClipRect(cv.dc, 0, 0, 2, 2);
    EXPECT_EQ(SetPixel(cv.dc, 3, 3, RGB(1, 1, 1)), static_cast<COLORREF>(-1));
    EXPECT_EQ(cv.at(6, 5), 0u);
    // Maps to device (23, 22), beyond the 10 x 10 surface, so there is no colour to return.
    EXPECT_EQ(GetPixel(cv.dc, 20, 20), static_cast<COLORREF>(-1));
}

TEST(Polygons, WindingAndAlternateFill)
{
    // A five-pointed star: its centre is inside by winding, outside by parity.
    const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {WINDING, ALTERNATE}) {
        Canvas cv(21, 21, 24, 0xFF);
        SelectObject(cv.dc, GetStockObject(NULL_PEN));
        SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(cv.dc, mode);
        Polygon(cv.dc, star, 5);
        EXPECT_EQ(cv.at(10, 10) == 0, mode == WINDING) << cv.mask(kWhite);
        // The top point of the star is enclosed just once, so both modes fill it.
        EXPECT_EQ(cv.at(10, 3), 0u);
    }
}

TEST(Polygons, RectangularPolygonCoversLikeFillRect)
{
    Canvas a(10, 10, 24, 0xFF), b(10, 10, 24, 0xFF);
    const POINT quad[] = {{2, 1}, {8, 1}, {8, 7}, {2, 7}};
    SelectObject(a.dc, GetStockObject(NULL_PEN));
    SelectObject(a.dc, GetStockObject(BLACK_BRUSH));
    // Without a pen the polygon fills columns 2 to 7 and rows 1 to 6, the full half-open box,
    // whereas Rectangle with NULL_PEN would stop one column and row earlier.
    Polygon(a.dc, quad, 4);
    const RECT r{2, 1, 8, 7};
    FillRect(b.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(a.mask(kWhite), b.mask(kWhite));
}

// Figures far larger than the surface (a zoomed view) are cut to what the
// surface shows, with device coordinates past 16 bits.
TEST(Clipping, HugeFiguresFillWhatTheSurfaceShows)
{
    Canvas cv(40, 30, 24, 0xFF);
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    SetWindowExt(cv.dc, 1, 1);
    SetViewportExt(cv.dc, 1000, 1000);
    SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    // The ellipse is centred on device (500, 500) with a radius of 30500, so the whole 40 x 30
    // view lies deep inside it.
    Ellipse(cv.dc, -30, -30, 31, 31);  // device -30000 .. 31000
    EXPECT_EQ(cv.count(0), 40 * 30);

    Canvas tri(40, 30, 24, 0xFF);
    SetMapMode(tri.dc, MM_ANISOTROPIC);
    SetWindowExt(tri.dc, 1, 1);
    SetViewportExt(tri.dc, 100, 100);
    SetViewportOrg(tri.dc, -49980, 0);  // the view sits on the hypotenuse
    SelectObject(tri.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(tri.dc, GetStockObject(NULL_PEN));
    const POINT pts[] = {{0, 0}, {1000, 0}, {0, 1000}};  // device x up to 100000
    Polygon(tri.dc, pts, 3);
    // Pixel (x, y) of the view is device (x + 49980, y), whose centre is
    // inside when x + 49980 + y + 1 < 100000: every pixel here.
    EXPECT_EQ(tri.count(0), 40 * 30);
    Canvas edge(40, 30, 24, 0xFF);
    SetMapMode(edge.dc, MM_ANISOTROPIC);
    SetWindowExt(edge.dc, 1, 1);
    SetViewportExt(edge.dc, 100, 100);
    // Now the slanted edge meets the top of the view at x = 20. A centre is inside when x + y + 1
    // < 20, so row 0 is inked up to column 18, row 18 has one pixel and row 19 has none.
    SetViewportOrg(edge.dc, -99980, 0);
    SelectObject(edge.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(edge.dc, GetStockObject(NULL_PEN));
    Polygon(edge.dc, pts, 3);
    // Centres on the right-hand edge are outside, as for rectangles.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(edge.value(x, y) == 0, x + y < 19) << x << "," << y;

    // An outline far outside leaves the view alone.
    Canvas ring(40, 30, 24, 0xFF);
    SetMapMode(ring.dc, MM_ANISOTROPIC);
    SetWindowExt(ring.dc, 1, 1);
    SetViewportExt(ring.dc, 1000, 1000);
    SelectObject(ring.dc, GetStockObject(NULL_BRUSH));
    // The curve passes more than 29000 pixels from the view, so none of its black pixels may land
    // there.
    Ellipse(ring.dc, -30, -30, 31, 31);
    EXPECT_EQ(ring.count(0), 0);
}

// Solid fills of packed depths write whole bytes in the middle of a row and
// single pixels at its ends: every alignment must touch exactly its pixels.
TEST(Fills, PackedDepthsAtEveryAlignment)
{
    for (int bpp : {1, 4}) {
        // Left edges 0 to 8 start at every bit of a byte, and the right edge moves by 3 to vary
        // where the fill ends. At one bit per pixel, columns 3 to 20 take five single pixels, one
        // whole byte and five more. When r equals l the fill is empty and must change nothing.
        for (int l = 0; l < 9; ++l)
            for (int r = l; r < 27; r += 3) {
                Canvas cv(28, 2, bpp);
                cv.noise(static_cast<std::uint32_t>(l * 31 + r));
                const auto before = cv.snapshot();
                Canvas ref(28, 2, bpp);
                // Both surfaces start from the same noise, so a stray write beside the fill, or in
                // row 0, shows up in the final comparison.
                ref.surface->bits.assign(before.begin(), before.end());
                for (int x = l; x < r; ++x) ts::gdi::SetPixelValue(*ref.surface, x, 1, bpp == 1 ? 1u : 9u);
                // ColorOfValue turns the pixel value back into a colour, so the brush should write
                // the same value that the reference loop stores directly.
                const HBRUSH brush = CreateSolidBrush(ts::gdi::ColorOfValue(*cv.surface, bpp == 1 ? 1u : 9u));
                const RECT rc{static_cast<std::int16_t>(l), 1, static_cast<std::int16_t>(r), 2};
                FillRect(cv.dc, &rc, brush);
                DeleteObject(brush);
                ASSERT_EQ(cv.snapshot(), ref.snapshot()) << bpp << " bits, columns " << l << ".." << r;
            }
    }
}

TEST(Polygons, OutlineAndFillArePaintedOnceEach)
{
    // With R2_NOT every covered pixel is inverted exactly once: the result
    // is the union of the filled polygon and its closed outline.
    const POINT pts[] = {{2, 2}, {28, 5}, {20, 26}, {12, 9}, {4, 24}};
    Canvas inv(32, 30, 24, 0xFF);
    // R2_NOT ignores the pen and brush colours, so a pixel painted by both fill and outline would
    // flip back to white.
    SetROP2(inv.dc, R2_NOT);
    SelectObject(inv.dc, GetStockObject(BLACK_BRUSH));
    Polygon(inv.dc, pts, 5);

    Canvas ref(32, 30, 24, 0xFF);
    // ALTERNATE is the fill mode a DC starts with, which the Polygon call above uses.
    const HRGN rgn = CreatePolygonRgn(pts, 5, ALTERNATE);
    FillRgn(ref.dc, rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Polyline does not join its ends as Polygon does, so the first point is repeated. This canvas
    // draws in R2_COPYPEN, where painting a pixel twice does no harm.
    const POINT closed[] = {{2, 2}, {28, 5}, {20, 26}, {12, 9}, {4, 24}, {2, 2}};
    Polyline(ref.dc, closed, 6);
    EXPECT_EQ(inv.mask(kWhite), ref.mask(kWhite));
    DeleteObject(rgn);
}

// A wide pen is the union of w x w squares centred on the pixels of the
// one-pixel line (which the same call with a thin pen draws).
TEST(Lines, WidePenIsTheUnionOfSquaresOnTheThinLine)
{
    // Odd and even widths from 2 to 7, on level, upright and slanted lines drawn in different
    // directions.
    struct Case {
        int x0, y0, x1, y1, w;
    } cases[] = {{3, 3, 30, 9, 3}, {30, 9, 3, 3, 4}, {5, 28, 9, 2, 5}, {2, 15, 31, 15, 2}, {16, 2, 16, 29, 6},
                 {4, 4, 27, 27, 3}, {28, 3, 3, 28, 7}};
    for (const Case& c : cases) {
        Canvas thin(34, 32, 24, 0xFF), wide(34, 32, 24, 0xFF);
        MoveTo(thin.dc, c.x0, c.y0);
        LineTo(thin.dc, c.x1, c.y1);
        const HPEN pen = CreatePen(PS_SOLID, c.w, 0);
        const HGDIOBJ old = SelectObject(wide.dc, pen);
        MoveTo(wide.dc, c.x0, c.y0);
        LineTo(wide.dc, c.x1, c.y1);
        SelectObject(wide.dc, old);
        DeleteObject(pen);
        std::vector<bool> want(34 * 32, false);
        // Squares start w / 2 before the thin pixel, so an even width has its extra pixel on the
        // upper left. For (2,15) to (31,15) with width 2, the thin line inks columns 2 to 30 and
        // the wide one columns 1 to 30 of rows 14 and 15. Parts off the surface are dropped.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 34; ++x)
                if (thin.value(x, y) == 0)
                    for (int v = y - c.w / 2; v < y - c.w / 2 + c.w; ++v)
                        for (int u = x - c.w / 2; u < x - c.w / 2 + c.w; ++u)
                            if (u >= 0 && v >= 0 && u < 34 && v < 32) want[static_cast<std::size_t>(v * 34 + u)] = true;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 34; ++x)
                ASSERT_EQ(wide.value(x, y) == 0, want[static_cast<std::size_t>(y * 34 + x)])
                    << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1 << " width " << c.w << " at " << x << "," << y;
    }
}

TEST(Lines, VeryLongLinesUnderZoomMatchTheirVisiblePart)
{
    // A line from far outside to far outside, zoomed 1000 times: the
    // surface shows the same pixels as the equivalent short line.
    Canvas zoomed(40, 30, 24, 0xFF), plain(40, 30, 24, 0xFF);
    SetMapMode(zoomed.dc, MM_ANISOTROPIC);
    SetWindowExt(zoomed.dc, 1, 1);
    SetViewportExt(zoomed.dc, 1000, 1000);
    MoveTo(zoomed.dc, -20, -15);
    LineTo(zoomed.dc, 20, 15);  // device (-20000, -15000) -> (20000, 15000)
    // The same line in plain device coordinates, traced through the view.
    MoveTo(plain.dc, -20000, -15000);
    LineTo(plain.dc, 20000, 15000);
    EXPECT_EQ(zoomed.snapshot(), plain.snapshot());
    // The line passes through the origin with slope 3/4, so it must ink (0, 0) and (4, 3). These
    // checks keep two blank surfaces from counting as a match.
    EXPECT_EQ(zoomed.value(0, 0), 0u);
    EXPECT_EQ(zoomed.value(4, 3), 0u);
    SetROP2(zoomed.dc, R2_NOTXORPEN);
    Canvas noise(40, 30);
    noise.noise();
    SetMapMode(noise.dc, MM_ANISOTROPIC);
    SetWindowExt(noise.dc, 1, 1);
    SetViewportExt(noise.dc, 1000, 1000);
    SetROP2(noise.dc, R2_NOTXORPEN);
    const auto before = noise.snapshot();
    for (int k = 0; k < 2; ++k) {
        MoveTo(noise.dc, -20, 15);
        LineTo(noise.dc, 25, -15);
    }
    EXPECT_EQ(noise.snapshot(), before);
}

} // namespace
