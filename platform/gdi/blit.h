// Block transfers: a source block (a surface or DIB bits) is converted to
// the destination's pixel values, stretched by nearest sampling and combined
// with the destination and the DC's brush by a ternary raster operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/raster.h"

namespace ts::gdi {

// Rows of source pixels, top row first (stride negative for bottom-up DIBs).
struct PixelSource {
    const std::uint8_t* top = nullptr;
    std::ptrdiff_t stride = 0;
    int bpp = 24;  // 1, 4, 8, 24 or 32
    int width = 0, height = 0;
    std::vector<Rgb> colours;           // indexed sources
    const Surface* surface = nullptr;   // when the source is a surface
    const std::uint8_t* row(int y) const { return top + stride * y; }
};

PixelSource SourceOf(const Surface& s);

// How source pixels become destination values; chosen once per call.
class Converter {
public:
    enum class Mode { Raw, Lut, Direct };
    Mode mode = Mode::Raw;
    std::vector<std::uint32_t> lut;  // Lut: source index -> value
    int destBpp = 24;
    bool monoByBackground = false;   // Direct to 1 bit: value == bkValue -> 1
    std::uint32_t bkValue = 0;
    ColourMapper* mapper = nullptr;  // Direct to indexed
    std::uint32_t direct(std::uint32_t rgb)
    {
        if (destBpp == 24) return rgb;
        if (monoByBackground) return rgb == bkValue ? 1u : 0u;
        return mapper->rgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    }
};

// For DIB bits: colours through the DC's mapping (luminance into 1 bit).
Converter DibConverter(const PixelSource& src, Surface& dest, ColourMapper& m);
// For a surface-to-surface blit with the classic monochrome rules.
Converter SurfaceConverter(DcObj& dst, Surface& ds, ColourMapper& dm, DcObj& src, const Surface& ss);

// Draws source block (sx, sy, sw, sh) into destination block `to` (surface
// coordinates), clipped to the DC, mirrored on the axes asked for.
// Destination pixels whose source falls outside the source are left alone.
void Transfer(DcObj& dst, Surface& ds, const IntRect& to, const PixelSource& src, int sx, int sy, int sw, int sh,
              DWORD rop, Converter& conv, ColourMapper& dm, bool flipX = false, bool flipY = false);

// Device columns (or rows) of a block from a to b: [a, b) when it runs
// forwards; a backwards block (b < a) covers b + 1 .. a, so that a block at
// x + w - 1 with extent -w covers the same pixels as one at x with w.
struct Run {
    int from, to;
    bool backwards;
};
inline Run RunOf(int a, int b) { return b >= a ? Run{a, b, false} : Run{b + 1, a + 1, true}; }

// True when the operation reads the source.
inline bool RopUsesSource(DWORD rop)
{
    const unsigned c = (rop >> 16) & 0xFF;
    return ((c >> 2) & 0x33) != (c & 0x33);
}
inline bool RopUsesPattern(DWORD rop)
{
    const unsigned c = (rop >> 16) & 0xFF;
    return ((c >> 4) & 0x0F) != (c & 0x0F);
}

} // namespace ts::gdi
