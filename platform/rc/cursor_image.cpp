// Cursor and icon images: the layout is described in templates.h.
#include <map>

#include "platform/gdi/dib_layout.h"
#include "platform/rc/byte_io.h"
#include "platform/rc/templates.h"

namespace ts::rc {

namespace {

// ParseCursor and WriteCursor both take their strides from here, so the two sides agree on where
// each row starts.
std::size_t RowBytes(std::uint64_t width, unsigned bits)
{
    return static_cast<std::size_t>(ts::dib::RowBytes(width, bits));
}

// Returning false lets a check store its message and leave in one statement.
bool Fail(std::string& error, const char* what)
{
    error = what;
    return false;
}

} // namespace

// Reads the header, palette, one-bit mask and colour rows, in that order, and unpacks both pixel
// planes to one element per pixel, top row as stored first. The image is built in a local and
// moved to `out` after the last check, so a failure leaves `out` as it was.
bool ParseCursor(ByteSpan data, CursorImage& out, std::string& error)
{
    ByteReader r(data);
    CursorImage c;
    c.width = r.u16();
    c.height = r.u16();
    c.hotX = r.u16();
    c.hotY = r.u16();
    std::uint16_t bits = r.u16();
    std::uint16_t paletteSize = r.u16();
    if (!r.ok()) return Fail(error, "cursor header truncated");
    if (c.width == 0 || c.height == 0 || c.width > kMaxCursorSide || c.height > kMaxCursorSide)
        return Fail(error, "cursor size out of range");
    // Coordinates count from zero, so a 32-pixel-wide image takes hotX 0 to 31.
    if (c.hotX >= c.width || c.hotY >= c.height) return Fail(error, "cursor hotspot outside the image");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return Fail(error, "unsupported cursor depth");
    // A 24-bit image must declare no palette; an indexed one needs at least one entry and at most
    // what its depth can address, so 4 bits allow 1 to 16.
    if (bits == 24 ? paletteSize != 0 : (paletteSize == 0 || paletteSize > (1u << bits)))
        return Fail(error, "cursor palette size does not fit its depth");

    std::vector<std::uint32_t> palette(paletteSize);
    for (std::uint32_t& p : palette) {
        // Entries are stored blue, green, red, then a spare byte. The declarators initialise left
        // to right, which keeps the reads in that order; bytes 10 20 30 (hex) become 0x302010.
        std::uint8_t b = r.u8(), g = r.u8(), rr = r.u8();
        r.u8();
        p = (static_cast<std::uint32_t>(rr) << 16) | (g << 8) | b;
    }
    const std::size_t maskStride = RowBytes(c.width, 1);
    const std::size_t colorStride = RowBytes(c.width, bits);
    const std::size_t pixels = std::size_t{c.width} * c.height;
    // This covers both planes at once, because the loops below read through raw pointers with no
    // further bounds checks.
    if (!r.has(maskStride * c.height + colorStride * c.height)) return Fail(error, "cursor image truncated");

    c.andMask.resize(pixels);
    const std::uint8_t* mask = r.here();
    for (int y = 0; y < c.height; ++y) {
        const std::uint8_t* row = mask + y * maskStride;
        // The leftmost pixel sits in the high bit: x = 10 reads byte 1 shifted right by 5.
        for (int x = 0; x < c.width; ++x) c.andMask[y * c.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    r.skip(maskStride * c.height);

    c.xorColor.resize(pixels);
    const std::uint8_t* color = r.here();
    for (int y = 0; y < c.height; ++y) {
        const std::uint8_t* row = color + y * colorStride;
        std::uint32_t* dst = &c.xorColor[y * c.width];
        for (int x = 0; x < c.width; ++x) {
            if (bits == 24) {
                const std::uint8_t* p = row + 3 * x;
                dst[x] = (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
                continue;
            }
            unsigned index;
            if (bits == 8)
                index = row[x];
            else if (bits == 4)
                index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
            else
                index = (row[x >> 3] >> (7 - (x & 7))) & 1;
            // A palette may be shorter than the depth allows, so a 4-bit pixel can hold 9 with
            // only five entries present.
            if (index >= paletteSize) return Fail(error, "cursor pixel outside its palette");
            dst[x] = palette[index];
        }
    }
    r.skip(colorStride * c.height);
    if (!r.atEnd()) return Fail(error, "bytes after the cursor image");
    out = std::move(c);
    return true;
}

// Produces the layout ParseCursor reads. Both planes must already hold width * height elements in
// row order, since sizes and hotspot are not checked here.
Bytes WriteCursor(const CursorImage& c)
{
    // A palette when the colours fit in 8 bits, in order of first use.
    std::vector<std::uint32_t> palette;
    std::map<std::uint32_t, unsigned> indexOf;
    bool indexed = true;
    for (std::uint32_t color : c.xorColor) {
        if (indexOf.count(color)) continue;
        // Known colours were skipped above, so it takes a 257th distinct colour to get here and
        // give up on a palette.
        if (palette.size() == 256) {
            indexed = false;
            break;
        }
        indexOf[color] = static_cast<unsigned>(palette.size());
        palette.push_back(color);
    }
    unsigned bits = 24;
    // Two colours fit 1 bit, three need 4 and seventeen need 8. Without a palette the partial one
    // is cleared, so the header carries the zero size that ParseCursor demands at 24 bits.
    if (indexed) bits = palette.size() <= 2 ? 1 : palette.size() <= 16 ? 4 : 8;
    else palette.clear();

    ByteWriter w;
    w.u16(c.width);
    w.u16(c.height);
    w.u16(c.hotX);
    w.u16(c.hotY);
    w.u16(static_cast<std::uint16_t>(bits));
    w.u16(static_cast<std::uint16_t>(palette.size()));
    for (std::uint32_t p : palette) {
        w.u8(static_cast<std::uint8_t>(p));
        w.u8(static_cast<std::uint8_t>(p >> 8));
        w.u8(static_cast<std::uint8_t>(p >> 16));
        w.u8(0);
    }
    const std::size_t maskStride = RowBytes(c.width, 1);
    const std::size_t colorStride = RowBytes(c.width, bits);
    for (int y = 0; y < c.height; ++y) {
        // Starts zeroed because mask bits are ORed in and the padding should stay zero.
        Bytes row(maskStride, 0);
        for (int x = 0; x < c.width; ++x) {
            if (c.andMask[y * c.width + x]) row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
        w.bytes(row.data(), row.size());
    }
    for (int y = 0; y < c.height; ++y) {
        Bytes row(colorStride, 0);
        for (int x = 0; x < c.width; ++x) {
            std::uint32_t v = c.xorColor[y * c.width + x];
            if (bits == 24) {
                row[3 * x] = static_cast<std::uint8_t>(v);
                row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
            } else if (bits == 8) {
                row[x] = static_cast<std::uint8_t>(indexOf[v]);
            } else if (bits == 4) {
                // The lookup cannot insert here: an indexed image had each of its colours recorded
                // in the first loop. Even x goes to the high half of the byte.
                row[x >> 1] |= static_cast<std::uint8_t>(indexOf[v] << ((x & 1) ? 0 : 4));
            } else {
                row[x >> 3] |= static_cast<std::uint8_t>(indexOf[v] << (7 - (x & 7)));
            }
        }
        w.bytes(row.data(), row.size());
    }
    return w.take();
}

} // namespace ts::rc
