// The DIB transfer calls: SetDIBits, GetDIBits, SetDIBitsToDevice,
// StretchDIBits and CreateDIBitmap.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dib.h"
#include "platform/gdi/surface_dc.h"

using namespace ts::gdi;

namespace {

// A DC-like view of a bitmap for drawing into it with `like`'s palette.
struct BitmapTarget {
    DcObj dc;
    // Gives a bitmap just enough of a DC to be drawn into: type, target and, when `like` is given,
    // its palette handle. It keeps a pointer to the surface, which must outlive it.
    BitmapTarget(Surface& s, const DcObj* like)
    {
        dc.type = DcType::Surface;
        dc.target = &s;
        if (like) dc.st.palette = like->st.palette;
    }
};

// Draws DIB block (view coordinates) into `to` of `dst`.
bool DrawDib(DcObj& dst, Surface& ds, const IntRect& to, const DibLayout& dib, const void* bits, int first,
             int lines, int sx, int sy, int sw, int sh, DWORD rop, bool flipX = false, bool flipY = false)
{
    // For run-length data src points into scratch, so scratch has to live until Transfer returns.
    std::vector<std::uint8_t> scratch;
    PixelSource src;
    // Failing here leaves the destination untouched, because nothing is painted before the source
    // is ready.
    if (!DibSource(dib, bits, first, lines, scratch, src)) return false;
    ColourMapper m(dst, ds);
    Converter conv = DibConverter(src, ds, m);
    Transfer(dst, ds, to, src, sx, sy, sw, sh, rop, conv, m, flipX, flipY);
    return true;
}

} // namespace

int SetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, const void FAR* bits, const BITMAPINFO FAR* info,
              UINT usage)
{
    // A null hdc is accepted, as the DC only supplies the palette for index tables and colour
    // mapping.
    DcObj* dc = hdc ? FindDC(hdc) : nullptr;
    BitmapObj* b = FindBitmap(bmp);
    DibLayout dib;
    if (!b || !b->surface || !ParseDib(info, usage, dc, dib) || lines == 0) return 0;
    // Run-length data can only be decoded whole, so the caller's range is replaced by the full
    // picture, as DibSource demands.
    if (dib.compression != BI_RGB) {
        start = 0;
        lines = static_cast<UINT>(dib.height);
    }
    if (start >= static_cast<UINT>(dib.height)) return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(dib.height) - start);
    Surface& s = *b->surface;
    BitmapTarget t(s, dc);
    // Scan line k of a bottom-up picture sits at row height - 1 - k of the
    // bitmap (counted from the bitmap's own bottom).
    const int n = static_cast<int>(lines);
    const int top = dib.bottomUp ? s.height - static_cast<int>(start) - n : static_cast<int>(start);
    const IntRect to{0, top, dib.width, top + n};
    if (!DrawDib(t.dc, s, to, dib, bits, static_cast<int>(start), n, 0, 0, dib.width, n, SRCCOPY)) return 0;
    return n;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, int w, int h, int xSrc, int ySrc, UINT start, UINT lines,
                      const void FAR* bits, const BITMAPINFO FAR* info, UINT usage)
{
    DcObj* dc = FindDC(hdc);
    DibLayout dib;
    if (!dc || !ParseDib(info, usage, dc, dib) || lines == 0 || w <= 0 || h <= 0) return 0;
    Surface* s = TargetOf(*dc);
    if (!s) return 0;
    if (dib.compression != BI_RGB) {
        start = 0;
        lines = static_cast<UINT>(dib.height);
    }
    const int first = static_cast<int>(start), n = static_cast<int>(lines);
    // The view's top row is scan line first + n - 1 (bottom-up) or first.
    const int sy = dib.bottomUp ? first + n - ySrc - h : ySrc - first;
    // Only the corner is mapped; w and h are taken as device pixels, so this call does not scale.
    const IntRect to{MapX(*dc, x), MapY(*dc, y), MapX(*dc, x) + w, MapY(*dc, y) + h};
    if (!DrawDib(*dc, *s, to, dib, bits, first, n, xSrc, sy, w, h, SRCCOPY)) return 0;
    return n;
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int xSrc, int ySrc, int sw, int sh, const void FAR* bits,
                  const BITMAPINFO FAR* info, UINT usage, DWORD rop)
{
    DcObj* dc = FindDC(hdc);
    DibLayout dib;
    if (!dc || !ParseDib(info, usage, dc, dib) || sw == 0 || sh == 0) return 0;
    Surface* s = TargetOf(*dc);
    if (!s) return 0;
    // Extents of opposite signs mirror (backwards blocks as in blit.h).
    const Run dx = RunOf(MapX(*dc, x), MapX(*dc, x + w)), dy = RunOf(MapY(*dc, y), MapY(*dc, y + h));
    const Run fx = RunOf(xSrc, xSrc + sw), fy = RunOf(ySrc, ySrc + sh);
    // Two reversals on the same axis cancel out, so only a difference between source and
    // destination mirrors.
    const bool flipX = dx.backwards != fx.backwards, flipY = dy.backwards != fy.backwards;
    // The source block is rewritten as its ordered run, so the row flip below and the returned sh
    // work on that and not on the caller's signed extents.
    xSrc = fx.from;
    sw = fx.to - fx.from;
    ySrc = fy.from;
    sh = fy.to - fy.from;
    const int sy = dib.bottomUp ? dib.height - ySrc - sh : ySrc;
    const IntRect to{dx.from, dy.from, dx.to, dy.to};
    if (!DrawDib(*dc, *s, to, dib, bits, 0, dib.height, xSrc, sy, sw, sh, rop, flipX, flipY)) return 0;
    return sh;
}

namespace {

// The colour table GetDIBits writes for an indexed format.
std::vector<Rgb> TableFor(const Surface& s, DcObj* dc, int bpp)
{
    const std::size_t n = std::size_t{1} << bpp;
    std::vector<Rgb> t;
    // GetDIBits copies indices unconverted under the same indexed and depth test, so the two
    // conditions must change together.
    if (s.indexed() && s.bitsPerPixel <= bpp && s.palette) {
        t = *s.palette;  // the bitmap's own indices fit
    } else if (bpp == 1) {
        t = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    } else if (const PaletteObj* p = dc ? FindPalette(dc->st.palette) : nullptr) {
        for (const PALETTEENTRY& e : p->entries) t.push_back(Rgb{e.peRed, e.peGreen, e.peBlue});
    }
    // The caller writes one entry for each possible index, so a 20-entry palette is cut to 16 at 4
    // bits and padded to 256 at 8 bits.
    t.resize(n);
    return t;
}

} // namespace

// Works in three stages chosen by the input: a zero biBitCount only fills in the header, null bits
// stop after the header and colour table, and otherwise the scan lines are written too. Output is
// BI_RGB whatever compression was asked for.
int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, void FAR* bits, BITMAPINFO FAR* info, UINT usage)
{
    DcObj* dc = hdc ? FindDC(hdc) : nullptr;
    BitmapObj* b = FindBitmap(bmp);
    if (!b || !b->surface || !info) return 0;
    const Surface& s = *b->surface;
    auto h = LoadField<BITMAPINFOHEADER>(info);
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (h.biBitCount == 0) {
        h.biWidth = s.width;
        h.biHeight = s.height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(s.bitsPerPixel);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(StrideFor(s.width, s.bitsPerPixel)) * static_cast<DWORD>(s.height);
        StoreField(info, h);
        return static_cast<int>(s.height);
    }
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return 0;
    // The width is forced to the bitmap's own, while a nonzero height stays as given and only its
    // sign matters, choosing the row order.
    h.biWidth = s.width;
    if (h.biHeight == 0) h.biHeight = s.height;
    const bool bottomUp = h.biHeight > 0;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    const int stride = StrideFor(s.width, bpp);
    h.biSizeImage = static_cast<DWORD>(stride) * static_cast<DWORD>(s.height);
    // Zero stands for a full table, which is what gets written below and how ParseDib reads it
    // back.
    if (bpp <= 8) h.biClrUsed = 0;
    StoreField(info, h);
    std::vector<Rgb> table;
    if (bpp <= 8) {
        table = TableFor(s, dc, bpp);
        // The table follows the header at the caller's biSize. The buffer needs room for every
        // entry: at 8 bits, 1024 bytes of colours or 512 of palette indices.
        auto* q = reinterpret_cast<std::uint8_t*>(info) + h.biSize;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (usage == DIB_PAL_COLORS) {
                const WORD idx = static_cast<WORD>(i);
                std::memcpy(q + i * 2, &idx, 2);
            } else {
                q[i * 4] = table[i].b;
                q[i * 4 + 1] = table[i].g;
                q[i * 4 + 2] = table[i].r;
                q[i * 4 + 3] = 0;
            }
        }
    }
    if (!bits) return static_cast<int>(s.height);
    if (start >= static_cast<UINT>(s.height)) return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(s.height) - start);
    // Indices that fit are kept as they are, such as a 4-bit bitmap read at 8 bits. Going from 8
    // bits to 4 matches each colour to the nearest table entry.
    const bool raw = s.indexed() && s.bitsPerPixel <= bpp;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (UINT k = 0; k < lines; ++k) {
        const int scan = static_cast<int>(start + k);
        const int row = bottomUp ? s.height - 1 - scan : scan;
        std::uint8_t* o = out + static_cast<std::size_t>(k) * static_cast<std::size_t>(stride);
        // The 4-bit and 1-bit cases below OR into the row, so it must start at zero; this also
        // clears the padding.
        std::memset(o, 0, static_cast<std::size_t>(stride));
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = GetPixelValue(s, x, row);
            if (bpp >= 24) {
                const COLORREF c = ColorOfValue(s, v);
                std::uint8_t* p = o + x * (bpp / 8);
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
                continue;
            }
            std::uint32_t idx = v;
            if (!raw) {
                const COLORREF c = ColorOfValue(s, v);
                idx = static_cast<std::uint32_t>(NearestIndex(table, Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}));
            }
            if (bpp == 8) {
                o[x] = static_cast<std::uint8_t>(idx);
            } else if (bpp == 4) {
                // The left pixel of a pair takes the high nibble: x 5 lands in the low half of
                // byte 2.
                o[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? (idx & 0x0F) : ((idx & 0x0F) << 4));
            } else if (idx & 1) {
                // The leftmost pixel is the highest bit: x 10 sets 0x20 in byte 1.
                o[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
            }
        }
    }
    return static_cast<int>(lines);
}

// The header decides only the size of the new bitmap, while info describes the layout of the bits.
// The depth comes from the DC, and SetDIBits converts the pixels to it.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER FAR* header, DWORD init, const void FAR* bits,
                       const BITMAPINFO FAR* info, UINT usage)
{
    if (!header) return 0;
    const auto hdr = LoadField<BITMAPINFOHEADER>(header);
    if (hdr.biWidth <= 0 || hdr.biHeight == 0 || hdr.biHeight < -32767 || hdr.biHeight > 32767) return 0;
    const int h = hdr.biHeight < 0 ? -hdr.biHeight : hdr.biHeight;
    const HBITMAP bmp = NewBitmap(hdr.biWidth, h, CompatibleDepth(hdc));
    if (!bmp) return 0;
    // Without the flag, the bits or info, the new bitmap is returned without being filled.
    if ((init & CBM_INIT) && bits && info) {
        // Asking for h lines is only an upper limit, since SetDIBits trims it to the height in
        // info. If nothing could be set, the bitmap is deleted so that its handle does not leak.
        if (SetDIBits(hdc, bmp, 0, static_cast<UINT>(h), bits, info, usage) == 0) {
            DeleteObject(bmp);
            return 0;
        }
    }
    return bmp;
}
