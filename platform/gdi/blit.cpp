#include "platform/gdi/blit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/surface_dc.h"

namespace ts::gdi {

PixelSource SourceOf(const Surface& s)
{
    PixelSource p;
    p.top = s.data();
    p.stride = s.stride;
    p.bpp = s.bitsPerPixel;
    p.width = s.width;
    p.height = s.height;
    if (s.palette) p.colours = *s.palette;
    p.surface = &s;
    return p;
}

Converter DibConverter(const PixelSource& src, Surface& dest, ColourMapper& m)
{
    Converter c;
    c.destBpp = dest.bitsPerPixel;
    c.mapper = &m;
    // A 32-bit source is never Raw, even into 24 bits; Direct then hands its colour through
    // unchanged.
    if (src.bpp >= 24) {
        c.mode = (src.bpp == 24 && dest.bitsPerPixel == 24) ? Converter::Mode::Raw : Converter::Mode::Direct;
        return c;
    }
    c.mode = Converter::Mode::Lut;
    // Each palette colour is mapped once here instead of once per pixel. Indices without a colour
    // in the table keep value 0.
    c.lut.assign(std::size_t{1} << src.bpp, 0);
    for (std::size_t i = 0; i < c.lut.size() && i < src.colours.size(); ++i) {
        const Rgb& k = src.colours[i];
        c.lut[i] = m.rgb(k.r, k.g, k.b);
    }
    return c;
}

// Chooses the cheapest faithful translation: values as they are, a table for indexed sources, or a
// computation per pixel for 24-bit ones.
Converter SurfaceConverter(DcObj& dst, Surface& ds, ColourMapper& dm, DcObj& src, const Surface& ss)
{
    Converter c;
    c.destBpp = ds.bitsPerPixel;
    c.mapper = &dm;
    // Equal depth is not enough for indexed surfaces: the same index means another colour under
    // another palette. Two 1-bit surfaces are the exception, their bits are copied whatever the
    // palettes hold.
    const bool samePixels = ss.bitsPerPixel == ds.bitsPerPixel &&
                            (!ss.indexed() || ss.bitsPerPixel == 1 || ss.palette == ds.palette);
    if (samePixels) {
        c.mode = Converter::Mode::Raw;
        return c;
    }
    if (ss.bitsPerPixel == 1) {
        // Monochrome to colour: 0 is the text colour, 1 the background.
        c.mode = Converter::Mode::Lut;
        // Both colours come from the destination DC; those of the source DC play no part in this
        // direction.
        c.lut = {dm.value(dst.st.textColor), dm.value(dst.st.bkColor)};
        return c;
    }
    // Going from colour to monochrome, source pixels equal to the source DC's background become 1
    // and the others 0. The background is mapped through the source surface because the comparison
    // is made on source pixel values.
    std::uint32_t srcBk = 0;
    if (ds.bitsPerPixel == 1) {
        ColourMapper sm(src, ss);
        srcBk = sm.value(src.st.bkColor);
    }
    if (ss.bitsPerPixel == 24) {
        c.mode = Converter::Mode::Direct;
        c.monoByBackground = ds.bitsPerPixel == 1;
        c.bkValue = srcBk;
        return c;
    }
    c.mode = Converter::Mode::Lut;
    c.lut.assign(std::size_t{1} << ss.bitsPerPixel, 0);
    for (std::size_t i = 0; i < c.lut.size(); ++i) {
        if (ds.bitsPerPixel == 1) {
            // If the background maps to index 5, entry 5 holds 1 and the rest hold 0.
            c.lut[i] = i == srcBk ? 1u : 0u;
        } else if (i < ss.palette->size()) {
            const Rgb& k = (*ss.palette)[i];
            c.lut[i] = dm.rgb(k.r, k.g, k.b);
        }
    }
    return c;
}

namespace {

// The leftmost pixel sits in the high bits. At 4 bits, x = 3 is the low half of byte 1; at 1 bit,
// x = 10 is byte 1 shifted right by 5.
inline std::uint32_t ReadIndex(const std::uint8_t* row, int bpp, int x)
{
    switch (bpp) {
    case 8: return row[x];
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

// Source pixels xs[0..n) of row sy as destination values.
void ReadRow(const PixelSource& s, int sy, const int* xs, int n, Converter& c, std::uint32_t* out)
{
    const std::uint8_t* row = s.row(sy);
    if (s.bpp >= 24) {
        const int step = s.bpp / 8;
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* p = row + xs[i] * step;
            // Bytes are stored blue first, and the value is built with red lowest, as in a
            // COLORREF. The fourth byte of a 32-bit pixel is ignored.
            const std::uint32_t rgb = p[2] | (p[1] << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
            out[i] = c.mode == Converter::Mode::Raw ? rgb : c.direct(rgb);
        }
        return;
    }
    if (c.mode == Converter::Mode::Lut) {
        const std::size_t size = c.lut.size();
        for (int i = 0; i < n; ++i) {
            const std::uint32_t v = ReadIndex(row, s.bpp, xs[i]);
            out[i] = v < size ? c.lut[v] : 0;
        }
        return;
    }
    // Raw mode: source and destination share their indices, so no table is needed.
    for (int i = 0; i < n; ++i) out[i] = ReadIndex(row, s.bpp, xs[i]);
}

// Works on whole 32-bit words, so inverting codes also set bits above the pixel's depth; WriteRow
// cuts them off when storing.
inline std::uint32_t Rop3(unsigned code, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    switch (code) {
    case 0xCC: return s;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x33: return ~s;
    case 0xF0: return p;
    case 0x55: return ~d;
    case 0x00: return 0;
    case 0xFF: return ~0u;
    default: break;
    }
    std::uint32_t r = 0;
    // Bit i of the code is the result for pattern = bit 2 of i, source = bit 1 and destination =
    // bit 0. Code 0x5A has bits 1, 3, 4 and 6 set, the cases where pattern and destination differ,
    // which gives P ^ D.
    for (unsigned i = 0; i < 8; ++i)
        if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

// Expects values already converted for this surface. A plain copy (0xCC) skips reading the
// destination and the ink, which is looked up by surface coordinates so that a pattern stays
// aligned between separate rows and clip rectangles.
void WriteRow(Surface& d, int y, int x0, int n, const std::uint32_t* vals, unsigned code, const Ink& ink)
{
    std::uint8_t* row = d.row(y);
    const std::uint32_t mask = ValueMask(d.bitsPerPixel);
    if (d.bitsPerPixel == 24) {
        std::uint8_t* p = row + x0 * 3;
        for (int i = 0; i < n; ++i, p += 3) {
            std::uint32_t v = vals[i];
            if (code != 0xCC) {
                const std::uint32_t dv = p[2] | (p[1] << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
                v = Rop3(code, ink.at(x0 + i, y), v, dv);
            }
            p[0] = static_cast<std::uint8_t>(v >> 16);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v);
        }
        return;
    }
    if (d.bitsPerPixel == 8) {
        for (int i = 0; i < n; ++i) {
            std::uint32_t v = vals[i];
            if (code != 0xCC) v = Rop3(code, ink.at(x0 + i, y), v, row[x0 + i]);
            row[x0 + i] = static_cast<std::uint8_t>(v);
        }
        return;
    }
    // Pixels smaller than a byte share it with neighbours, so they go through the accessors one at
    // a time, masked to the depth.
    for (int i = 0; i < n; ++i) {
        std::uint32_t v = vals[i];
        if (code != 0xCC) v = Rop3(code, ink.at(x0 + i, y), v, GetPixelValue(d, x0 + i, y));
        SetPixelValue(d, x0 + i, y, v & mask);
    }
}

// Source offsets of destination offsets first .. first + count - 1 of a
// block `d` long reading `s` source pixels from `base`: nearest sample,
// floor(i * s / d), counted from the far end when mirrored.
void StepTable(int first, int count, int d, int s, int base, bool flip, std::vector<int>& out)
{
    out.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (count <= 0) return;
    // The offsets of i0, i0 + 1, ... (written backwards when mirrored),
    // stepped by s / d with a remainder instead of a division each.
    const long long i0 = flip ? static_cast<long long>(d) - first - count : first;
    if (i0 < 0 || s < 0 || d <= 0) {
        for (int k = 0; k < count; ++k) {
            long long i = first + k;
            if (flip) i = d - 1 - i;
            out[static_cast<std::size_t>(k)] = base + static_cast<int>((i * s) / d);
        }
        return;
    }
    const long long qs = s / d, rs = s % d;
    long long q = i0 * s / d, r = i0 * s % d;
    for (int k = 0; k < count; ++k) {
        out[static_cast<std::size_t>(flip ? count - 1 - k : k)] = base + static_cast<int>(q);
        q += qs;
        r += rs;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
}

// The source offsets destination offset i of a block `d` long gathers when
// it shrinks `s` source pixels: [lo, hi), at least one.
std::pair<int, int> SourceSpan(long long i, int d, int s, int base, bool flip)
{
    if (flip) i = d - 1 - i;
    // Eight pixels shrunk to three give the spans [0, 2), [2, 5) and [5, 8). On an axis that
    // grows, lo and hi can be equal, and the span is then widened to one pixel.
    const int lo = static_cast<int>((i * s) / d), hi = static_cast<int>(((i + 1) * s) / d);
    return {base + lo, base + std::max(hi, lo + 1)};
}

// Whole runs of a whole-number enlargement, from source pixel `p` on:
// `runs` source pixels, each written K times. Every store may run up to two
// bytes past its run, into the pixel after, which the caller writes later;
// so the caller keeps at least one destination pixel after the last run.
template <int B, int K>
void EnlargeRuns(const std::uint8_t* p, int runs, std::uint8_t* out)
{
    int j = 0;
    if constexpr (B == 1) {
#if defined(__SSE2__)
        for (; j + 16 <= runs; j += 16, p += 16, out += 16 * K) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i lo = _mm_unpacklo_epi8(v, v), hi = _mm_unpackhi_epi8(v, v);
            if constexpr (K == 2) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lo);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), hi);
            } else {
                auto* o = reinterpret_cast<__m128i*>(out);
                _mm_storeu_si128(o, _mm_unpacklo_epi16(lo, lo));
                _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(lo, lo));
                _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(hi, hi));
                _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(hi, hi));
            }
        }
#endif
        for (; j < runs; ++j, ++p, out += K)
            for (int k = 0; k < K; ++k) out[k] = p[0];
    } else {
        // A pixel twice in the low six bytes of a word, stored eight bytes at
        // a time. The four bytes read at p end in the next source pixel,
        // which the destination pixel after the runs shows, so it exists.
        for (; j < runs; ++j, p += 3, out += 3 * K) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            const std::uint64_t one = v & 0xFFFFFFu, two = one | one << 24;
            std::memcpy(out, &two, 8);
            if constexpr (K == 4) std::memcpy(out + 6, &two, 8);
        }
    }
}

// A row of a whole-number enlargement by K of B-byte pixels: destination
// pixel i shows source pixel xs[i], and the source pixels of whole runs are
// consecutive; the row starts `phase` pixels into a run.
template <int B, int K>
void EnlargeRow(const std::uint8_t* in, const int* xs, int n, int phase, std::uint8_t* out)
{
    int i = 0;
    if (phase)
        for (; i < n && i < K - phase; ++i, out += B) std::memcpy(out, in + xs[i] * B, B);
    // Whole runs, keeping at least one pixel for the tail.
    if (i + K < n) {
        const int runs = (n - 1 - i) / K;
        EnlargeRuns<B, K>(in + xs[i] * B, runs, out);
        i += runs * K;
        out += runs * K * B;
    }
    for (; i < n; ++i, out += B) std::memcpy(out, in + xs[i] * B, B);
}

} // namespace

// Shrinking in BLACKONWHITE (AND) or WHITEONBLACK (OR) mode: each
// destination pixel combines all the source pixels it stands for, so thin
// black (or white) lines survive.
void TransferCombined(DcObj& dst, Surface& ds, const IntRect& area, const IntRect& to, const PixelSource& src,
                      int sx, int sy, int sw, int sh, unsigned code, const Ink& ink, Converter& conv, bool flipX,
                      bool flipY)
{
    // `area` must already be trimmed as Transfer does it: the low end of a span equals the nearest
    // sample from StepTable, so at least one pixel is left after the clamping below.
    const int dw = to.right - to.left, dh = to.bottom - to.top;
    const bool useAnd = dst.st.stretchMode == BLACKONWHITE;
    std::vector<int> xs;
    std::vector<std::uint32_t> vals, one;
    ClipOf(dst).forEachRect(area, [&](int y0, int y1, int x0, int x1) {
        const int n = x1 - x0;
        vals.assign(static_cast<std::size_t>(n), 0);
        for (int y = y0; y < y1; ++y) {
            auto [r0, r1] = SourceSpan(y - to.top, dh, sh, sy, flipY);
            r0 = std::max(r0, 0);
            r1 = std::min(r1, src.height);
            bool first = true;
            for (int sr = r0; sr < r1; ++sr) {
                for (int i = 0; i < n; ++i) {
                    auto [c0, c1] = SourceSpan(x0 + i - to.left, dw, sw, sx, flipX);
                    c0 = std::max(c0, 0);
                    c1 = std::min(c1, src.width);
                    xs.resize(static_cast<std::size_t>(std::max(c1 - c0, 0)));
                    for (int c = c0; c < c1; ++c) xs[static_cast<std::size_t>(c - c0)] = c;
                    one.resize(xs.size());
                    ReadRow(src, sr, xs.data(), static_cast<int>(xs.size()), conv, one.data());
                    // The first source row starts from the neutral value, all ones for AND and
                    // zero for OR; later rows continue from what vals holds. The pixels are
                    // converted before combining, so the operation acts on destination values.
                    std::uint32_t acc = first ? (useAnd ? ~0u : 0u) : vals[static_cast<std::size_t>(i)];
                    for (std::uint32_t v : one) acc = useAnd ? (acc & v) : (acc | v);
                    vals[static_cast<std::size_t>(i)] = acc;
                }
                first = false;
            }
            WriteRow(ds, y, x0, n, vals.data(), code, ink);
        }
    });
}

void Transfer(DcObj& dst, Surface& ds, const IntRect& to, const PixelSource& src, int sx, int sy, int sw, int sh,
              DWORD rop, Converter& conv, ColourMapper& dm, bool flipX, bool flipY)
{
    const int dw = to.right - to.left, dh = to.bottom - to.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const unsigned code = (rop >> 16) & 0xFF;
    Ink ink;
    if (RopUsesPattern(rop) && !BrushInk(dst, dm, dst.st.brush, ink)) ink = Ink{};
    // Only the part of the block the clip can show is worked out.
    const IntRect box = ClipOf(dst).box();
    const IntRect win{std::max(to.left, box.left), std::max(to.top, box.top), std::min(to.right, box.right),
                      std::min(to.bottom, box.bottom)};
    if (win.empty()) return;
    std::vector<int> xs, ys;
    StepTable(win.left - to.left, win.right - win.left, dw, sw, sx, flipX, xs);
    StepTable(win.top - to.top, win.bottom - win.top, dh, sh, sy, flipY, ys);
    // Destination columns and rows whose source lies inside it (the tables
    // are monotonic, so they form one range).
    auto outside = [](int v, int limit) { return v < 0 || v >= limit; };
    int c0 = 0, c1 = win.right - win.left, r0 = 0, r1 = win.bottom - win.top;
    while (c0 < c1 && outside(xs[static_cast<std::size_t>(c0)], src.width)) ++c0;
    while (c1 > c0 && outside(xs[static_cast<std::size_t>(c1 - 1)], src.width)) --c1;
    while (r0 < r1 && outside(ys[static_cast<std::size_t>(r0)], src.height)) ++r0;
    while (r1 > r0 && outside(ys[static_cast<std::size_t>(r1 - 1)], src.height)) --r1;
    if (c0 >= c1 || r0 >= r1) return;
    const IntRect area{win.left + c0, win.top + r0, win.left + c1, win.top + r1};
    if ((dst.st.stretchMode == BLACKONWHITE || dst.st.stretchMode == WHITEONBLACK) && (sw > dw || sh > dh)) {
        TransferCombined(dst, ds, area, to, src, sx, sy, sw, sh, code, ink, conv, flipX, flipY);
        return;
    }
    const bool rawCopy = code == 0xCC && conv.mode == Converter::Mode::Raw &&
                         (ds.bitsPerPixel == 8 || ds.bitsPerPixel == 24) && src.bpp == ds.bitsPerPixel;
    // 8-bit indices through a table into 8 or 24 bits (grey and dithered
    // pictures set into bitmaps and screens).
    const bool lutCopy = code == 0xCC && conv.mode == Converter::Mode::Lut && src.bpp == 8 && conv.lut.size() == 256 &&
        (ds.bitsPerPixel == 8 || ds.bitsPerPixel == 24);
    std::uint8_t lut8[256] = {};
    if (lutCopy)
        for (int i = 0; i < 256; ++i) lut8[i] = static_cast<std::uint8_t>(conv.lut[static_cast<std::size_t>(i)]);
    const int bytesPP = ds.bitsPerPixel / 8;
    const bool oneToOne = dw == sw && !flipX;
    // Whole-number enlargements: each source pixel fills a run of `factor`
    // destination pixels.
    const int factor = !flipX && dw > sw && dw % sw == 0 ? dw / sw : 0;
    std::vector<std::uint32_t> vals(xs.size());
    ClipOf(dst).forEachRect(area, [&](int y0, int y1, int x0, int x1) {
        const int n = x1 - x0;
        const int* xsp = xs.data() + (x0 - win.left);
        int lastSrcRow = -1;
        for (int y = y0; y < y1; ++y) {
            const int syRow = ys[static_cast<std::size_t>(y - win.top)];
            if (rawCopy) {
                std::uint8_t* out = ds.row(y) + x0 * bytesPP;
                if (syRow == lastSrcRow) {
                    std::memcpy(out, ds.row(y - 1) + x0 * bytesPP, static_cast<std::size_t>(n * bytesPP));
                } else if (oneToOne) {
                    std::memmove(out, src.row(syRow) + xsp[0] * bytesPP, static_cast<std::size_t>(n * bytesPP));
                } else if (factor == 2 || factor == 4) {
                    const std::uint8_t* in = src.row(syRow);
                    const int phase = (x0 - to.left) % factor;
                    if (bytesPP == 1)
                        factor == 2 ? EnlargeRow<1, 2>(in, xsp, n, phase, out)
                                    : EnlargeRow<1, 4>(in, xsp, n, phase, out);
                    else
                        factor == 2 ? EnlargeRow<3, 2>(in, xsp, n, phase, out)
                                    : EnlargeRow<3, 4>(in, xsp, n, phase, out);
                } else if (bytesPP == 3) {
                    const std::uint8_t* in = src.row(syRow);
                    // Each pixel is stored as four bytes at once; the fourth
                    // belongs to the next pixel, which is written after it.
                    int i = 0;
                    for (; i + 2 < n; ++i, out += 3) {
                        const std::uint8_t* p = in + xsp[i] * 3;
                        std::uint8_t four[4] = {p[0], p[1], p[2], 0};
                        std::memcpy(out, four, 4);
                    }
                    for (; i < n; ++i, out += 3) {
                        const std::uint8_t* p = in + xsp[i] * 3;
                        out[0] = p[0];
                        out[1] = p[1];
                        out[2] = p[2];
                    }
                } else {
                    const std::uint8_t* in = src.row(syRow);
                    for (int i = 0; i < n; ++i) out[i] = in[xsp[i]];
                }
                lastSrcRow = syRow;
                continue;
            }
            if (lutCopy) {
                std::uint8_t* out = ds.row(y) + x0 * bytesPP;
                const std::uint8_t* in = src.row(syRow);
                const std::uint32_t* lut = conv.lut.data();
                if (bytesPP == 1 && oneToOne) {
                    // Eight at a time: one store for eight looked-up bytes.
                    const std::uint8_t* from = in + xsp[0];
                    int i = 0;
                    for (; i + 8 <= n; i += 8) {
                        std::uint8_t eight[8];
                        for (int k = 0; k < 8; ++k) eight[k] = lut8[from[i + k]];
                        std::memcpy(out + i, eight, 8);
                    }
                    for (; i < n; ++i) out[i] = lut8[from[i]];
                } else if (bytesPP == 1) {
                    for (int i = 0; i < n; ++i) out[i] = lut8[in[xsp[i]]];
                } else {
                    for (int i = 0; i < n; ++i, out += 3) {
                        const std::uint32_t v = lut[in[xsp[i]]];
                        out[0] = static_cast<std::uint8_t>(v >> 16);
                        out[1] = static_cast<std::uint8_t>(v >> 8);
                        out[2] = static_cast<std::uint8_t>(v);
                    }
                }
                continue;
            }
            ReadRow(src, syRow, xsp, n, conv, vals.data());
            WriteRow(ds, y, x0, n, vals.data(), code, ink);
        }
    });
}

} // namespace ts::gdi

// ---- the classic block transfer calls ---------------------------------------
using namespace ts::gdi;

namespace {

// A raster operation without a source as a binary one (pattern as pen).
int Rop2Of(DWORD rop)
{
    const unsigned c = (rop >> 16) & 0xFF;
    // Bits of P,S=0,D: 0 (P0 D0), 1 (P0 D1), 4 (P1 D0), 5 (P1 D1).
    const unsigned t = ((c >> 0) & 1) | (((c >> 1) & 1) << 1) | (((c >> 4) & 1) << 2) | (((c >> 5) & 1) << 3);
    // The binary codes are numbered from 1 in truth table order. PATCOPY (0xF0) gives t = 12 and
    // so 13, R2_COPYPEN; PATINVERT (0x5A) gives 6 and so 7, R2_XORPEN.
    return static_cast<int>(t) + 1;
}

IntRect DestRect(const DcObj& dc, int x, int y, int w, int h) { return MapRect(dc, x, y, x + w, y + h); }


} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return FALSE;
    Surface* s = TargetOf(*dc);
    if (!s) return FALSE;
    if (RopUsesSource(rop)) return FALSE;
    ColourMapper m(*dc, *s);
    Ink ink;
    // A brush without ink, when the operation needs one, draws nothing and still counts as
    // success.
    if (RopUsesPattern(rop) && !BrushInk(*dc, m, dc->st.brush, ink)) return TRUE;
    Painter paint(*s, ClipOf(*dc), Rop2Of(rop));
    paint.setInk(ink);
    paint.rect(DestRect(*dc, x, y, w, h));
    return TRUE;
}

namespace {

// Rows top .. bottom - 1 of s as a surface of their own (row 0 = top); null
// when the memory cannot be had.
std::unique_ptr<Surface> RowSnapshot(const Surface& s, int top, int bottom)
{
    auto c = std::make_unique<Surface>();
    c->width = s.width;
    c->height = bottom - top;
    c->bitsPerPixel = s.bitsPerPixel;
    c->stride = s.stride;
    c->palette = s.palette;
    const std::size_t bytes = static_cast<std::size_t>(s.stride) * static_cast<std::size_t>(bottom - top);
    if (bytes == 0) return c;
    try {
        c->bits = SurfaceBits(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::memcpy(c->bits.data(), s.row(top), bytes);
    return c;
}

} // namespace

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop)
{
    if (!RopUsesSource(rop)) return PatBlt(hdst, x, y, w, h, rop);
    DcObj* dst = FindDC(hdst);
    DcObj* src = FindDC(hsrc);
    if (!dst || !src) return FALSE;
    Surface* ds = TargetOf(*dst);
    Surface* ss = TargetOf(*src);
    if (!ds || !ss) return FALSE;
    // Both blocks in surface coordinates; extents of opposite signs mirror.
    const Run dx = RunOf(MapX(*dst, x), MapX(*dst, x + w)), dy = RunOf(MapY(*dst, y), MapY(*dst, y + h));
    const Run fx = RunOf(MapX(*src, sx), MapX(*src, sx + sw)), fy = RunOf(MapY(*src, sy), MapY(*src, sy + sh));
    const IntRect to{dx.from, dy.from, dx.to, dy.to};
    const IntRect from{fx.from, fy.from, fx.to, fy.to};
    const bool flipX = dx.backwards != fx.backwards, flipY = dy.backwards != fy.backwards;
    ColourMapper dm(*dst, *ds);
    Converter conv = SurfaceConverter(*dst, *ds, dm, *src, *ss);
    // Copying within one surface: work from a snapshot of the source rows,
    // as the blocks may overlap.
    std::unique_ptr<Surface> copy;
    int bandTop = 0;
    if (ss == ds) {
        bandTop = std::clamp(from.top, 0, ss->height);
        copy = RowSnapshot(*ss, bandTop, std::clamp(from.bottom, bandTop, ss->height));
        if (!copy) return FALSE;
    }
    const PixelSource ps = SourceOf(copy ? *copy : *ss);
    Transfer(*dst, *ds, to, ps, from.left, from.top - bandTop, from.right - from.left, from.bottom - from.top, rop,
        conv, dm, flipX, flipY);
    return TRUE;
}

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, DWORD rop)
{
    if (!RopUsesSource(rop)) return PatBlt(hdst, x, y, w, h, rop);
    DcObj* dst = FindDC(hdst);
    DcObj* src = FindDC(hsrc);
    if (!dst || !src) return FALSE;
    // The source block has the destination's device size.
    const IntRect to = DestRect(*dst, x, y, w, h);
    // The source start is mapped to pixels, moved by the destination's pixel width and mapped
    // back. For 20 destination pixels, a source DC with two logical units per pixel gets sw = 40
    // from sx = 0, which keeps the copy one to one.
    const int sw = UnmapX(*src, MapX(*src, sx) + (to.right - to.left)) - sx;
    const int sh = UnmapY(*src, MapY(*src, sy) + (to.bottom - to.top)) - sy;
    return StretchBlt(hdst, x, y, w, h, hsrc, sx, sy, sw, sh, rop);
}
