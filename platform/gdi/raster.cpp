/*
 * Paints horizontal runs of pixels through a raster operation, clipped to a region. Painter's
 * public calls cut their shape to the clip and pass fill runs that need no more clipping; fill
 * picks the quickest way to write them for the depth and operation. The ink is prepared beforehand
 * by SolidInk or BrushInk, which use a ColourMapper so that it already holds pixel values of the
 * surface.
 */
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstring>

namespace ts::gdi {

void Painter::fill(int y, int x0, int x1)
{
    std::uint8_t* row = s_.row(y);
    const std::uint32_t mask = ValueMask(s_.bitsPerPixel);
    // These four operations ignore what is on the surface, so one value serves the whole run and 0
    // can stand in for the screen pixel. R2_NOTCOPYPEN with ink 5 at 8 bits gives 250 after
    // masking.
    if (!ink_.patterned && (rop_ == R2_COPYPEN || rop_ == R2_BLACK || rop_ == R2_WHITE || rop_ == R2_NOTCOPYPEN)) {
        const std::uint32_t v = Rop2(rop_, ink_.solid, 0) & mask;
        if (s_.bitsPerPixel == 8) {
            std::memset(row + x0, static_cast<int>(v), static_cast<std::size_t>(x1 - x0));
            return;
        }
        if (s_.bitsPerPixel == 24) {
            const std::uint8_t b = static_cast<std::uint8_t>(v >> 16), g = static_cast<std::uint8_t>(v >> 8),
                               r = static_cast<std::uint8_t>(v);
            std::uint8_t* p = row + x0 * 3;
            for (int x = x0; x < x1; ++x, p += 3) {
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
            return;
        }
        // Packed depths: the odd pixels at each end, whole bytes between.
        const int perByte = 8 / s_.bitsPerPixel;
        // At 4 bits, columns 3 to 8 set pixels 3 and 8 singly and fill bytes 2 and 3 at once.
        // Testing end against x keeps a run inside a single byte from being painted twice.
        int x = x0;
        for (; x < x1 && x % perByte; ++x) SetPixelValue(s_, x, y, v);
        int end = x1;
        for (; end > x && end % perByte; --end) SetPixelValue(s_, end - 1, y, v);
        if (x < end) {
            // Multiplying by 0x11 puts the value in both halves of the byte: 0xA becomes 0xAA.
            const std::uint8_t fill = s_.bitsPerPixel == 4 ? static_cast<std::uint8_t>(v * 0x11)
                                                            : static_cast<std::uint8_t>(v ? 0xFF : 0);
            std::memset(row + x / perByte, fill, static_cast<std::size_t>((end - x) / perByte));
        }
        return;
    }
    if (s_.bitsPerPixel == 24) {
        std::uint8_t* p = row + x0 * 3;
        for (int x = x0; x < x1; ++x, p += 3) {
            const std::uint32_t d = p[2] | (p[1] << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
            const std::uint32_t v = Rop2(rop_, ink_.at(x, y), d);
            p[0] = static_cast<std::uint8_t>(v >> 16);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v);
        }
        return;
    }
    if (s_.bitsPerPixel == 8) {
        for (int x = x0; x < x1; ++x) row[x] = static_cast<std::uint8_t>(Rop2(rop_, ink_.at(x, y), row[x]));
        return;
    }
    // Rop2 complements all 32 bits, so the mask has to cut the result back to the pixel's own
    // bits.
    for (int x = x0; x < x1; ++x)
        SetPixelValue(s_, x, y, Rop2(rop_, ink_.at(x, y), GetPixelValue(s_, x, y)) & mask);
}

void Painter::span(int y, int x0, int x1)
{
    if (x0 >= x1) return;
    const Band* b = clip_.bandAt(y);
    if (!b) return;
    for (const Span& s : b->spans) {
        if (s.x1 <= x0) continue;
        // Relies on the band's spans running from left to right: once one starts past the run, no
        // later one can touch it.
        if (s.x0 >= x1) break;
        fill(y, std::max(x0, s.x0), std::min(x1, s.x1));
    }
}

void Painter::rect(const IntRect& r)
{
    if (r.empty()) return;
    clip_.forEachRect(r, [&](int y0, int y1, int x0, int x1) {
        for (int y = y0; y < y1; ++y) fill(y, x0, x1);
    });
}

void Painter::region(const Region& r)
{
    const Region cut = Region::Combine(r, clip_, RegionOp::And);
    for (const Band& b : cut.bands())
        for (int y = b.y0; y < b.y1; ++y)
            for (const Span& s : b.spans) fill(y, s.x0, s.x1);
}

Ink SolidInk(ColourMapper& m, COLORREF c)
{
    Ink ink;
    ink.solid = m.value(c);
    return ink;
}

bool BrushInk(DcObj& dc, ColourMapper& m, HBRUSH brush, Ink& out)
{
    const BrushObj* b = FindBrush(brush);
    if (!b || b->style == BS_NULL) return false;
    out = Ink{};
    if (b->style == BS_SOLID) {
        out.solid = m.value(b->color);
        return true;
    }
    out.patterned = true;
    // Both origins go in, so the pattern moves with the DC's origin and not with the shape being
    // painted.
    out.orgX = dc.originX + dc.st.brushOrgX;
    out.orgY = dc.originY + dc.st.brushOrgY;
    // Monochrome patterns take their colours from the DC at this moment: clear bits get the text
    // colour, or the hatch colour, and set bits the background.
    if (b->mono) {
        const std::uint32_t zero = m.value(b->style == BS_HATCHED ? b->color : dc.st.textColor);
        const std::uint32_t one = m.value(dc.st.bkColor);
        for (std::size_t i = 0; i < 64; ++i) out.pattern[i] = b->monoBits[i] ? one : zero;
    } else if (const Surface* s = TargetOf(dc);
               s && b->patternBpp == s->bitsPerPixel && b->patternPalette && b->patternPalette == s->palette) {
        // The same depth and the same palette object mean the stored values fit the surface as
        // they are, with no colour search.
        for (std::size_t i = 0; i < 64; ++i) out.pattern[i] = b->patternValues[i];
    } else {
        for (std::size_t i = 0; i < 64; ++i) out.pattern[i] = m.value(b->pattern[i]);
    }
    return true;
}

} // namespace ts::gdi
