// Painting spans of pixels with a binary raster operation, clipped to a
// region: the one place where drawing primitives touch a surface.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"

namespace ts::gdi {

// What a primitive paints with: one pixel value, or an 8 x 8 pattern whose
// pixel (0, 0) falls on surface point (orgX, orgY).
struct Ink {
    bool patterned = false;
    std::uint32_t solid = 0;
    std::array<std::uint32_t, 64> pattern{};
    int orgX = 0, orgY = 0;
    std::uint32_t at(int x, int y) const
    {
        return patterned ? pattern[static_cast<std::size_t>(((y - orgY) & 7) * 8 + ((x - orgX) & 7))] : solid;
    }
};

// The binary raster operation R2_* on pixel values p (pen) and d (screen).
inline std::uint32_t Rop2(int rop, std::uint32_t p, std::uint32_t d)
{
    const unsigned t = static_cast<unsigned>(rop - 1);
    std::uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r;
}

// All pixel bits of a depth.
inline std::uint32_t ValueMask(int bpp) { return bpp >= 24 ? 0xFFFFFFu : ((1u << bpp) - 1); }

class Painter {
public:
    Painter(Surface& s, const Region& clip, int rop2) : s_(s), clip_(clip), rop_(rop2) {}
    void setInk(const Ink& ink) { ink_ = ink; }
    void setRop(int rop) { rop_ = rop; }
    // Columns x0..x1-1 of row y (surface coordinates), clipped.
    void span(int y, int x0, int x1);
    void rect(const IntRect& r);
    void region(const Region& r);
    void pixel(int x, int y) { span(y, x, x + 1); }

private:
    void fill(int y, int x0, int x1);
    Surface& s_;
    const Region& clip_;
    int rop_;
    Ink ink_;
};

// The ink of the DC's pen colour, of a brush, or of any colour.
Ink SolidInk(ColourMapper& m, COLORREF c);
// Null for a hollow brush.
bool BrushInk(DcObj& dc, ColourMapper& m, HBRUSH brush, Ink& out);

} // namespace ts::gdi
