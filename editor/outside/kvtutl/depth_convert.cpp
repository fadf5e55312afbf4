// Depth conversion of a rectangle of a working image (8-bit grey or
// indexed, 24-bit RGB, 32-bit CMYK) to 1, 4, 8 or 24 bits. Indexed targets
// take the ordered dither and the fixed palettes of dither_target.h, the
// same the device colour of a painted pixel uses.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/outside/kvtutl/dither_target.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/kernel/memory.h"

namespace ts::kvtutl {
namespace {

// Null until SetPaletteMaker runs; KvtConvertDepth tests for that and then returns the block
// without a palette.
PaletteMaker& Maker()
{
    static PaletteMaker maker = nullptr;
    return maker;
}

// A view of the locked source: pixels points into the block, so it is valid only until
// ConvertDepthBlock unlocks it. The table is a copy.
struct Source {
    const BYTE* pixels;
    DWORD lineBytes;
    LONG width, height;
    int bits;
    // Zeroed, so a pixel index beyond the declared entries reads as black.
    std::array<RGBQUAD, 256> table{};
    bool grey = true;  // every colour the source can hold is grey

    // The colour of pixel x of the row starting at p.
    Rgb at(const BYTE* row, LONG x) const
    {
        switch (bits) {
        case 24: return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
        case 32: {
            const BYTE* p = row + 4 * x;
            // The ink bytes lie in memory as K, Y, M, C, hence the reversed arguments.
            DWORD c = KvtCmykToRgb(p[3], p[2], p[1], p[0]);
            return {GetRValue(c), GetGValue(c), GetBValue(c)};
        }
        default: {
            const RGBQUAD& e = table[row[x]];
            return {e.rgbRed, e.rgbGreen, e.rgbBlue};
        }
        }
    }
    // Rows are stored bottom up while y counts from the top, so y = 0 is the last row in the
    // block.
    const BYTE* row(LONG y) const { return pixels + std::uint64_t(height - 1 - y) * lineBytes; }
};

bool OpenSource(const BYTE* block, DWORD size, Source& s)
{
    if (size < 40) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    // The limit of 32767 lets ConvertDepthBlock narrow the sizes to 16 bits without loss. Negative
    // heights are refused, so bottom-up order can be assumed everywhere else.
    if (h.biSize != 40 || h.biCompression != 0 || h.biWidth < 1 || h.biHeight < 1 || h.biWidth > 32767 ||
        h.biHeight > 32767)
        return false;
    if (h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32) return false;
    // A 24-bit or 32-bit image may declare a table too; it is counted so that the pixels are found
    // behind it.
    DWORD entries = h.biClrUsed ? h.biClrUsed : (h.biBitCount == 8 ? 256 : 0);
    if (entries > 256) return false;
    s.bits = h.biBitCount;
    s.width = h.biWidth, s.height = h.biHeight;
    s.lineBytes = DWORD(ts::dib::RowBytes(DWORD(h.biWidth), h.biBitCount));
    std::uint64_t need = 40ull + 4ull * entries + std::uint64_t(s.lineBytes) * DWORD(h.biHeight);
    // Must come before the table is copied and the pixel pointer is set; a block longer than
    // needed is accepted.
    if (need > size) return false;
    std::memcpy(s.table.data(), block + 40, 4 * entries);
    s.pixels = block + 40 + 4 * entries;
    // One coloured entry makes the source colour even if no pixel uses it, and a 24-bit image
    // counts as colour even when its pixels are all grey.
    if (s.bits != 8) s.grey = false;
    else
        for (DWORD i = 0; i < entries; ++i)
            if (s.table[i].rgbRed != s.table[i].rgbBlue || s.table[i].rgbGreen != s.table[i].rgbBlue) s.grey = false;
    return true;
}

// Below 8 bits the index is ORed in, leftmost pixel in the highest bits, so the row must start
// zeroed. At 1 bit, x = 3 sets 0x10 in byte 0.
void PutIndex(BYTE* row, LONG x, int bits, int index)
{
    if (bits == 8) row[x] = BYTE(index);
    else if (bits == 4) row[x >> 1] |= BYTE((x & 1) ? index : index << 4);
    else if (index) row[x >> 3] |= BYTE(0x80 >> (x & 7));
}

// f(first, end) over rows 0..rows-1 in ranges of rows: on this thread alone
// for small pictures, else on up to 8 threads. Each thread takes the next
// range when it is free, so this one works while the others start and none
// waits for a late one. f touches only memory already locked.
template <class F>
void ForBands(LONG rows, std::uint64_t rowBytes, F&& f)
{
    constexpr std::uint64_t kBytesPerThread = 1u << 20;
    unsigned n = unsigned(std::min<std::uint64_t>(
        std::clamp(std::thread::hardware_concurrency(), 1u, 8u), std::uint64_t(rows) * rowBytes / kBytesPerThread));
    if (n <= 1) {
        f(LONG(0), rows);
        return;
    }
    const LONG chunk = std::clamp<LONG>(rows / LONG(n * 16), 1, 64);
    std::atomic<LONG> next{0};
    auto work = [&f, &next, rows, chunk] {
        for (LONG y0; (y0 = next.fetch_add(chunk, std::memory_order_relaxed)) < rows;)
            f(y0, std::min(rows, y0 + chunk));
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < n; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (...) {
            break; // no more threads: those running and this one do the rows
        }
    }
    work();
    for (auto& t : helpers) t.join();
}

// Where the converted rows go: row y of the rectangle (0 = its top) at
// first + y * step, each 8-bit index passed through `map` when there is one.
struct Rows {
    BYTE* first;
    std::ptrdiff_t step;
    const BYTE* map = nullptr;
    BYTE* operator()(LONG y) const { return first + std::ptrdiff_t(y) * step; }
    void remap(BYTE* row, LONG w) const
    {
        if (map)
            for (LONG x = 0; x < w; ++x) row[x] = map[row[x]];
    }
};

// Ordered dither, phased by the picture's own coordinates so that a
// converted rectangle matches the same part of the whole picture.
void Dither(const Source& s, const RECT& r, int bits, const DitherTarget& target, const Rows& rows)
{
    static constexpr auto kOffsets = imaging::ThresholdTable();
    LONG w = r.right - r.left, h = r.bottom - r.top;
    if (s.bits == 24 && bits == 8 && !s.grey) {
        // Colour pictures on 8-bit screens, the common case: the cube's
        // tables, the same levels as DitherTarget's Cube6, in bands of rows
        // on several threads for large pictures (each row is independent).
        static const imaging::CubeDither cube(6);
        ForBands(h, std::uint64_t(w) * 3, [&](LONG y0, LONG y1) {
            for (LONG y = y0; y < y1; ++y) {
                BYTE* out = rows(y);
                const BYTE* in = s.row(r.top + y) + 3 * r.left;
                if (rows.map)
                    cube.line(in, int(w), int(r.left), int(r.top + y), rows.map, out);
                else
                    cube.line(in, int(w), int(r.left), int(r.top + y), out);
            }
        });
        return;
    }
    for (LONG y = 0; y < h; ++y) {
        const BYTE* in = s.row(r.top + y);
        BYTE* out = rows(y);
        const BYTE* offsets = kOffsets.data() + ((r.top + y) & 7) * 8;
        for (LONG x = 0; x < w; ++x) {
            LONG ix = r.left + x;
            PutIndex(out, x, bits, target.index(s.at(in, ix), offsets[ix & 7]));
        }
        if (bits == 8) rows.remap(out, w);
    }
}

// The rectangle to convert: `rect` cut to the picture (empty or null = all).
RECT ConvertedArea(const Source& s, const RECT* rect)
{
    RECT r{0, 0, std::int16_t(s.width), std::int16_t(s.height)};
    if (rect && rect->right > rect->left && rect->bottom > rect->top) {
        r.left = std::int16_t(std::clamp<LONG>(rect->left, 0, s.width));
        r.top = std::int16_t(std::clamp<LONG>(rect->top, 0, s.height));
        r.right = std::int16_t(std::clamp<LONG>(rect->right, r.left, s.width));
        r.bottom = std::int16_t(std::clamp<LONG>(rect->bottom, r.top, s.height));
    }
    return r;
}

void Copy24(const Source& s, const RECT& r, BYTE* dst, DWORD dstLine)
{
    LONG w = r.right - r.left, h = r.bottom - r.top;
    for (LONG y = 0; y < h; ++y) {
        const BYTE* in = s.row(r.top + y);
        BYTE* out = dst + std::uint64_t(h - 1 - y) * dstLine;
        if (s.bits == 24) {
            // Copies the pixels only; the padding at the row's end keeps the zeros of the new
            // block.
            std::memcpy(out, in + 3 * r.left, size_t(w) * 3);
            continue;
        }
        for (LONG x = 0; x < w; ++x, out += 3) {
            Rgb c = s.at(in, r.left + x);
            out[0] = BYTE(c.b), out[1] = BYTE(c.g), out[2] = BYTE(c.r);
        }
    }
}

} // namespace

void SetPaletteMaker(PaletteMaker maker) { Maker() = maker; }

HGLOBAL ConvertDepthBlock(HGLOBAL hDib, int bits, const RECT* rect)
{
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
    const BYTE* block = hDib ? static_cast<const BYTE*>(GlobalLock(hDib)) : nullptr;
    if (!block) return 0;
    Source s;
    HGLOBAL result = 0;
    if (OpenSource(block, GlobalSize(hDib), s)) {
        RECT r = ConvertedArea(s, rect);
        LONG w = r.right - r.left, h = r.bottom - r.top;
        if (w > 0 && h > 0) {
            DitherTarget pal(bits, s.grey);
            DWORD entries = bits == 24 ? 0 : DWORD(pal.entries().size());
            DWORD dstLine = DWORD(ts::dib::RowBytes(DWORD(w), DWORD(bits)));
            DWORD size = 40 + 4 * entries + dstLine * DWORD(h);
            result = GlobalAlloc(GHND, size);
            BYTE* out = result ? static_cast<BYTE*>(GlobalLock(result)) : nullptr;
            if (out) {
                BITMAPINFOHEADER dh{};
                std::memcpy(&dh, block, 40);
                dh.biWidth = w, dh.biHeight = h, dh.biBitCount = WORD(bits), dh.biCompression = 0;
                dh.biSizeImage = dstLine * DWORD(h), dh.biClrUsed = dh.biClrImportant = entries, dh.biPlanes = 1;
                std::memcpy(out, &dh, 40);
                if (entries) std::memcpy(out + 40, pal.entries().data(), 4 * entries);
                BYTE* px = out + 40 + 4 * entries;
                if (bits == 24) Copy24(s, r, px, dstLine);
                else
                    Dither(s, r, bits, pal, Rows{px + std::ptrdiff_t(h - 1) * dstLine, -std::ptrdiff_t(dstLine)});
                GlobalUnlock(result);
            } else if (result) {
                GlobalFree(result);
                result = 0;
            }
        }
    }
    GlobalUnlock(hDib);
    return result;
}

bool DitherInto(HGLOBAL hDib, const RECT& rect, const BYTE* map, BYTE* top, std::ptrdiff_t stride)
{
    const BYTE* block = hDib ? static_cast<const BYTE*>(GlobalLock(hDib)) : nullptr;
    if (!block) return false;
    Source s;
    bool ok = OpenSource(block, GlobalSize(hDib), s) && !s.grey && rect.left >= 0 && rect.top >= 0 &&
        rect.right <= s.width && rect.bottom <= s.height;
    if (ok) {
        RECT r = ConvertedArea(s, &rect);
        if (r.right > r.left && r.bottom > r.top) Dither(s, r, 8, DitherTarget(8, false), Rows{top, stride, map});
    }
    GlobalUnlock(hDib);
    return ok;
}

std::vector<RGBQUAD> DitherColours() { return DitherTarget(8, false).entries(); }

HPALETTE MakeDitherPalette()
{
    if (!Maker()) return 0;
    std::vector<RGBQUAD> table = DitherColours();
    return Maker()(table.data(), int(table.size()));
}

} // namespace ts::kvtutl

HGLOBAL KvtConvertDepth(HGLOBAL hDib, int bits, RECT FAR* rect, HPALETTE FAR* palette)
{
    HGLOBAL result = ts::kvtutl::ConvertDepthBlock(hDib, bits, rect);
    // Cleared first, so the caller reads 0 on each path that makes no palette, including a failed
    // conversion.
    if (palette) *palette = 0;
    if (!result || bits > 8 || !palette || !ts::kvtutl::Maker()) return result;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(result));
    if (p) {
        BITMAPINFOHEADER h;
        std::memcpy(&h, p, sizeof h);
        *palette = ts::kvtutl::Maker()(reinterpret_cast<const RGBQUAD*>(p + 40), int(h.biClrUsed));
        GlobalUnlock(result);
    }
    return result;
}
