// Glyphs of the system bitmap font and of the scalable outline font.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/objects.h"

namespace ts::gdi {

struct Glyph {
    int width = 0, height = 0;  // of the bitmap
    int left = 0, top = 0;      // bitmap offset from the pen position: left, rows above the baseline
    int advance = 0;
    std::vector<std::uint8_t> bits;  // width * height, 1 = ink
};

struct FontMetrics {
    int height = 16, ascent = 14, descent = 2;
    int aveWidth = 8, maxWidth = 16;
};

// The glyph of one character: a single byte, or a double-byte Shift-JIS code
// (lead byte in the high byte). Never null: a character without a glyph gets
// an empty one with the cell's advance.
const Glyph& GlyphOf(const FontObj& font, std::uint16_t code);
FontMetrics MetricsOf(const FontObj& font);

// JIS X 0208 row/cell code of a double-byte Shift-JIS code, or 0.
std::uint16_t SjisToJis(std::uint16_t sjis);

// Path settings for tests; the defaults are the Debian locations.
struct FontPaths {
    const char* singleByte = "/usr/share/fonts/X11/misc/shnm8x16r.pcf.gz"; // JIS X 0201: 0x5C is the yen sign
    const char* latin = "/usr/share/fonts/X11/misc/shnm8x16a.pcf.gz"; // ISO 8859-1: 0x5C is the backslash
    const char* doubleByte = "/usr/share/fonts/X11/misc/shnmk16.pcf.gz";
    const char* outline = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    const char* mincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
};

} // namespace ts::gdi
