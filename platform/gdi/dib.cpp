/*
 * Turns a caller's bitmap header and bits into a pixel view that drawing code can read. ParseDib
 * comes first: it checks the header and fills the DibLayout that the other two functions rely on.
 * DibSource then builds the view, pointing straight into the caller's bits when they are
 * uncompressed. Run-length data goes through DecodeRle into a scratch buffer, so whichever memory
 * backs the view must outlive it.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/surface_dc.h"

namespace ts::gdi {

namespace {
constexpr int kMaxDibSide = 32767;
constexpr std::uint64_t kMaxRlePixels = 256ull << 20;
} // namespace

bool ParseDib(const BITMAPINFO* info, UINT usage, DcObj* dc, DibLayout& out)
{
    if (!info) return false;
    const auto h = LoadField<BITMAPINFOHEADER>(info);
    // biSize is also the offset of the colour table, so it is bounded at both ends before use.
    // Longer headers pass, and their extra fields are ignored.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return false;
    // The lower bound on biHeight also keeps its negation below from overflowing.
    if (h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight < -kMaxDibSide ||
        h.biHeight > kMaxDibSide)
        return false;
    if (h.biPlanes != 1) return false;
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    if (h.biCompression == BI_RLE8 && bpp != 8) return false;
    if (h.biCompression == BI_RLE4 && bpp != 4) return false;
    if (h.biCompression != BI_RGB && h.biCompression != BI_RLE8 && h.biCompression != BI_RLE4) return false;
    // DecodeRle writes the bottom row first, so a top-down picture cannot be run-length coded
    // here.
    if (h.biCompression != BI_RGB && h.biHeight < 0) return false;
    out = DibLayout{};
    out.width = h.biWidth;
    out.bottomUp = h.biHeight > 0;
    out.height = out.bottomUp ? h.biHeight : -h.biHeight;
    out.bpp = bpp;
    out.compression = h.biCompression;
    out.stride = StrideFor(out.width, bpp);
    out.headerBytes = h.biSize;
    // Widened before multiplying: 32767 rows of 131068 bytes come to 4294705156, too large for a
    // signed int.
    out.imageBytes = static_cast<std::uint64_t>(out.stride) * static_cast<std::uint64_t>(out.height);
    out.sizeImage = h.biSizeImage;
    std::uint32_t entries = 0;
    if (bpp <= 8) {
        // Zero means a full table, 16 entries at 4 bits. A larger count than the depth can index
        // is refused.
        entries = h.biClrUsed ? h.biClrUsed : (1u << bpp);
        if (entries > (1u << bpp)) return false;
    } else {
        // Above 8 bits a table adds to tableBytes but its colours are not loaded, as both loops
        // below test bpp.
        entries = std::min<std::uint32_t>(h.biClrUsed, 256);
    }
    const auto* base = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
    if (usage == DIB_PAL_COLORS) {
        out.tableBytes = entries * 2;
        const PaletteObj* pal = dc ? FindPalette(dc->st.palette) : nullptr;
        for (std::uint32_t i = 0; i < entries && bpp <= 8; ++i) {
            const auto idx = LoadField<WORD>(base + i * 2);
            Rgb c{};
            if (pal && !pal->entries.empty()) {
                // An index past the palette's end takes the last entry instead of failing the
                // call.
                const PALETTEENTRY& e = pal->entries[std::min<std::size_t>(idx, pal->entries.size() - 1)];
                c = Rgb{e.peRed, e.peGreen, e.peBlue};
            }
            out.colours.push_back(c);
        }
    } else {
        out.tableBytes = entries * 4;
        for (std::uint32_t i = 0; i < entries && bpp <= 8; ++i) {
            const std::uint8_t* q = base + i * 4;
            out.colours.push_back(Rgb{q[2], q[1], q[0]});
        }
    }
    return true;
}

// Reads byte pairs: a nonzero count repeats the value, a zero count makes the value a code. For
// BI_RLE8 at 4 by 2, the bytes 3 5, 0 0, 2 7, 0 1 give a bottom row of 5 5 5 0 and 7 7 0 0 above
// it.
bool DecodeRle(const DibLayout& dib, const std::uint8_t* data, std::uint64_t size, std::vector<std::uint8_t>& out)
{
    const std::size_t w = static_cast<std::size_t>(dib.width), hgt = static_cast<std::size_t>(dib.height);
    // The same limit as for surfaces, checked before the buffer is made.
    if (static_cast<std::uint64_t>(w) * hgt > kMaxRlePixels) return false;
    out.assign(w * hgt, 0);
    const bool four = dib.compression == BI_RLE4;
    std::uint64_t pos = 0;
    std::size_t x = 0, y = 0;
    // Pixels past the end of a row are dropped (encoders write runs over
    // the row padding); a pixel above the last row ends the decoding.
    auto put = [&](std::uint8_t v) {
        if (y >= hgt) return false;
        if (x < w) out[y * w + x] = v;
        // x advances even for a dropped pixel, so a long run never wraps into the next row.
        ++x;
        return true;
    };
    while (true) {
        if (pos + 2 > size) return false;
        const std::uint8_t count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                // A 4-bit run alternates the two nibbles, high first: count 5 with value 0x12
                // gives 1 2 1 2 1.
                const std::uint8_t v = four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value;
                if (!put(v)) return false;
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
            continue;
        }
        if (value == 1) return true;  // end of bitmap
        if (value == 2) {             // delta
            if (pos + 2 > size) return false;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
            // y equal to hgt is allowed, since an end-of-bitmap code may follow; put refuses any
            // pixel there.
            if (y > hgt) return false;
            continue;
        }
        // Literal run of `value` pixels, padded to a 16-bit boundary.
        const std::uint64_t bytes = four ? (value + 1u) / 2u : value;
        if (pos + bytes > size) return false;
        for (int i = 0; i < value; ++i) {
            const std::uint8_t b = data[pos + (four ? i / 2 : i)];
            const std::uint8_t v = four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b;
            if (!put(v)) return false;
        }
        // Five 4-bit pixels occupy 3 bytes and move pos by 4. If the padding byte is absent, pos
        // passes size and the check at the top of the loop fails.
        pos += (bytes + 1) & ~std::uint64_t{1};
    }
}

bool DibSource(const DibLayout& dib, const void* bits, int first, int lines, std::vector<std::uint8_t>& scratch,
               PixelSource& out)
{
    if (!bits || lines <= 0 || first < 0) return false;
    out = PixelSource{};
    out.width = dib.width;
    out.height = lines;
    out.colours = dib.colours;
    const auto* p = static_cast<const std::uint8_t*>(bits);
    if (dib.compression != BI_RGB) {
        // Coded rows have no fixed length, so decoding cannot start midway, and sizeImage is the
        // only limit on reading.
        if (first != 0 || lines != dib.height || dib.sizeImage == 0) return false;
        if (!DecodeRle(dib, p, dib.sizeImage, scratch)) return false;
        out.bpp = 8;
        // Decoded rows are unpadded, one byte per pixel. At 4 by 3 the top row starts at offset 8
        // and the stride is -4.
        out.top = scratch.data() + static_cast<std::ptrdiff_t>(dib.height - 1) * dib.width;
        out.stride = -static_cast<std::ptrdiff_t>(dib.width);
        return true;
    }
    out.bpp = dib.bpp;
    if (dib.bottomUp) {
        // The bits begin at scan line first, so the offset counts rows within this block, not
        // within the whole picture.
        out.top = p + static_cast<std::ptrdiff_t>(lines - 1) * dib.stride;
        out.stride = -dib.stride;
    } else {
        out.top = p;
        out.stride = dib.stride;
    }
    return true;
}

} // namespace ts::gdi
