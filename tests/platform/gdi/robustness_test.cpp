// Random calls with hostile values (huge, negative and empty extents,
// flipped mappings, wide pens, odd raster operations) on every depth: the
// engine must stay inside its surfaces (the sanitizer build checks every
// access) and leave no objects behind.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/gdi/canvas.h"
#include "tests/platform/gdi/dib_builder.h"

using gdi_test::Canvas;

namespace {

// Drives drawing surfaces with a repeatable stream of pseudo-random GDI calls. The generator
// supplies coordinates, extents and choices, Step turns them into one small group of calls, and
// RunRandomCalls repeats that on a fresh canvas per depth. Mapping, clip, raster mode and text
// settings carry over between steps, so later calls run under whatever earlier ones left set. The
// drawn pixels are not compared: the checks here are the size of the surface and the number of GDI
// objects.
class Random {
public:
    explicit Random(std::uint32_t seed) : s_(seed) {}
    std::uint32_t next()
    {
        // Unsigned arithmetic wraps at 32 bits. Dropping the low eight bits on return leaves
        // values from 0 to 0xFFFFFF.
        s_ = s_ * 1664525u + 1013904223u;
        return s_ >> 8;
    }
    // n is the divisor, so it must be above zero; results run from 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Mostly near the surface, sometimes far away.
    int coord()
    {
        // About one draw in ten falls in -30000..30000, one in -1000..1000 and the rest in
        // -30..59. These all fit 16 bits, so the int16_t casts in Step keep the value.
        switch (below(10)) {
        case 0: return below(60001) - 30000;
        case 1: return below(2001) - 1000;
        default: return below(90) - 30;
        }
    }
    int extent()
    {
        // Gives 0, -39..0, 0..4999 or, in about five draws of eight, 0..49.
        switch (below(8)) {
        case 0: return 0;
        case 1: return -below(40);
        case 2: return below(5000);
        default: return below(50);
        }
    }

private:
    std::uint32_t s_;
};

void Step(Random& r, HDC dc, HDC src, const gdi_test::Dib& dib)
{
    static const DWORD rops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY, MERGECOPY, PATCOPY,
                                 PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, 0x00B8074A, 0x00E20746};
    // The bound must match the number of entries in rops. The draw happens even when the chosen
    // case ignores rop, so moving it changes the sequence that a seed produces.
    const DWORD rop = rops[r.below(13)];
    switch (r.below(22)) {
    case 0:
        SetMapMode(dc, r.below(2) ? MM_ANISOTROPIC : MM_TEXT);
        SetWindowExt(dc, r.extent(), r.extent());
        SetViewportExt(dc, r.extent(), r.extent());
        break;
    case 1: SetViewportOrg(dc, r.coord(), r.coord()); break;
    case 2: SetWindowOrg(dc, r.coord(), r.coord()); break;
    case 3: IntersectClipRect(dc, r.coord(), r.coord(), r.coord(), r.coord()); break;
    // A null region removes the clip. The intersect and exclude cases can only shrink it, so
    // without a reset later steps would tend to draw nothing.
    case 4: SelectClipRgn(dc, 0); break;
    case 5: MoveTo(dc, r.coord(), r.coord()); LineTo(dc, r.coord(), r.coord()); break;
    case 6: Rectangle(dc, r.coord(), r.coord(), r.coord(), r.coord()); break;
    case 7: Ellipse(dc, r.coord(), r.coord(), r.coord(), r.coord()); break;
    case 8: {
        POINT pts[8];
        // 1 to 8 points, no more than pts holds; one or two points make a polygon without area.
        const int n = 1 + r.below(8);
        for (int i = 0; i < n; ++i) pts[i] = POINT{static_cast<std::int16_t>(r.coord()), static_cast<std::int16_t>(r.coord())};
        if (r.below(2)) Polygon(dc, pts, n); else Polyline(dc, pts, n);
        break;
    }
    case 9: {
        const RECT rc{static_cast<std::int16_t>(r.coord()), static_cast<std::int16_t>(r.coord()),
                      static_cast<std::int16_t>(r.coord()), static_cast<std::int16_t>(r.coord())};
        // Stock indexes 0 to 5 are the brushes, from white to black and then the null brush.
        const HBRUSH b = static_cast<HBRUSH>(GetStockObject(r.below(6)));
        if (r.below(3) == 0) FillRect(dc, &rc, b); else if (r.below(2)) FrameRect(dc, &rc, b); else InvertRect(dc, &rc);
        break;
    }
    case 10: PatBlt(dc, r.coord(), r.coord(), r.extent(), r.extent(), rop); break;
    case 11: BitBlt(dc, r.coord(), r.coord(), r.extent(), r.extent(), src, r.coord(), r.coord(), rop); break;
    case 12:
        SetStretchBltMode(dc, 1 + r.below(3));
        StretchBlt(dc, r.coord(), r.coord(), r.extent(), r.extent(), src, r.coord(), r.coord(), r.extent(), r.extent(), rop);
        break;
    case 13:
        // A first scan of 0..2 plus at most 3 scans stays within the five rows of the DIB.
        SetDIBitsToDevice(dc, r.coord(), r.coord(), r.extent(), r.extent(), r.coord(), r.coord(), static_cast<UINT>(r.below(3)),
                          static_cast<UINT>(r.below(4)), dib.bits(), dib.info(), DIB_RGB_COLORS);
        break;
    case 14:
        StretchDIBits(dc, r.coord(), r.coord(), r.extent(), r.extent(), r.coord(), r.coord(), r.extent(), r.extent(),
                      dib.bits(), dib.info(), DIB_RGB_COLORS, rop);
        break;
    case 15: {
        std::string text;
        const int n = r.below(12);
        // Zero bytes can occur, so the calls below pass the length instead of relying on a
        // terminator.
        for (int i = 0; i < n; ++i) text += static_cast<char>(r.below(256));
        SetBkMode(dc, r.below(2) ? OPAQUE : TRANSPARENT);
        SetTextAlign(dc, static_cast<UINT>(r.below(32)));
        TextOut(dc, r.coord(), r.coord(), text.data(), static_cast<int>(text.size()));
        RECT rc{static_cast<std::int16_t>(r.coord()), static_cast<std::int16_t>(r.coord()),
                static_cast<std::int16_t>(r.coord()), static_cast<std::int16_t>(r.coord())};
        // The flag range includes DT_CALCRECT, which writes to rc, but stops below
        // DT_MODIFYSTRING, which would let the call change the text.
        DrawText(dc, text.data(), static_cast<int>(text.size()), &rc, static_cast<UINT>(r.below(0x1000)));
        break;
    }
    case 16: {
        const HRGN rgn = r.below(2) ? CreateEllipticRgn(r.coord(), r.coord(), r.coord(), r.coord())
                                    : CreateRectRgn(r.coord(), r.coord(), r.coord(), r.coord());
        const HBRUSH b = static_cast<HBRUSH>(GetStockObject(r.below(5)));
        switch (r.below(4)) {
        case 0: FrameRgn(dc, rgn, b, r.extent(), r.extent()); break;
        case 1: FillRgn(dc, rgn, b); break;
        case 2: InvertRgn(dc, rgn); break;
        default: SelectClipRgn(dc, rgn); break;
        }
        // SelectClipRgn works with a copy, so the region can go even after becoming the clip.
        // Keeping it would raise the object count.
        DeleteObject(rgn);
        break;
    }
    case 17: SetPixel(dc, r.coord(), r.coord(), r.next()); GetPixel(dc, r.coord(), r.coord()); break;
    case 18: {
        const HPEN pen = CreatePen(r.below(7), r.extent(), r.next() & 0xFFFFFF);
        const HGDIOBJ old = SelectObject(dc, pen);
        SetROP2(dc, 1 + r.below(16));
        MoveTo(dc, r.coord(), r.coord());
        LineTo(dc, r.coord(), r.coord());
        Ellipse(dc, r.coord(), r.coord(), r.coord(), r.coord());
        // GDI does not delete a pen that is still selected, so the old one goes back first. The
        // ROP2 mode is not put back and applies to later steps.
        SelectObject(dc, old);
        DeleteObject(pen);
        break;
    }
    case 19: {
        const int saved = SaveDC(dc);
        SetMapMode(dc, MM_ANISOTROPIC);
        // Taking off 20 turns the common 0..49 range into -20..29, so axes often flip. RestoreDC
        // then drops this mapping again.
        SetViewportExt(dc, r.extent() - 20, r.extent() - 20);
        Rectangle(dc, r.coord(), r.coord(), r.coord(), r.coord());
        RestoreDC(dc, saved);
        break;
    }
    case 20: OffsetClipRgn(dc, r.coord(), r.coord()); break;
    default: ExcludeClipRect(dc, r.coord(), r.coord(), r.coord(), r.coord()); break;
    }
}

void RunRandomCalls(std::uint32_t seed, int steps)
{
    std::vector<RGBQUAD> table;
    for (int i = 0; i < 16; ++i) table.push_back(gdi_test::Quad(static_cast<BYTE>(i * 16), static_cast<BYTE>(i * 7), 99));
    // x + y peaks at 8 + 4 = 12, which fits a 4-bit index and the 16-entry table.
    const gdi_test::Dib dib = gdi_test::MakeDib(9, 5, 4, table, [](int x, int y) { return static_cast<std::uint32_t>(x + y); });
    for (int bpp : {24, 8, 4, 1}) {
        Random r(static_cast<std::uint32_t>(bpp) * 7919u + seed);
        Canvas cv(37, 23, bpp);
        // The source never has the depth of the destination, so blits have to convert pixels.
        Canvas source(16, 12, bpp == 24 ? 8 : 24);
        source.noise();
        const std::size_t size = cv.surface->bits.size();
        for (int i = 0; i < steps; ++i) Step(r, cv.dc, source.dc, dib);
        EXPECT_EQ(cv.surface->bits.size(), size);
        ts::gdi::ResetSurfaceDC(cv.dc);
    }
}

TEST(Robustness, RandomCallsStayInsideTheSurfaces)
{
    // The canvases live inside RunRandomCalls and are gone when it returns, so a higher count
    // afterwards means that something was left behind.
    const std::size_t before = ts::gdi::GdiObjectCount();
    RunRandomCalls(0, 1500);
    EXPECT_EQ(ts::gdi::GdiObjectCount(), before);
}

} // namespace
