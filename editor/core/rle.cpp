// Expanding run-length encoded pixels (RLE8 and RLE4) into an 8- or 24-bit
// destination. Every write position is checked: runs, literals and deltas
// that reach past the row or the picture are cut, codes past the end of the
// data or below the last row end the decoding.
#include <algorithm>
#include <cstring>

#include "editor/core/TDib.h"
#include "editor/core/progress_text.h"
#include "editor/core/source_table.h"
#include "platform/kernel/memory.h"

using namespace ts::dib;

namespace {

// Writes decoded indexes into the destination rows, clipped to the picture.
class RowWriter {
public:
    RowWriter(const BITMAPINFOHEADER& dst, BYTE* bits, const Table256& table)
        : width_(dst.biWidth), height_(dst.biHeight), bpp_(dst.biBitCount == 24 ? 3 : 1),
          rowBytes_(RowBytes(DWORD(dst.biWidth), dst.biBitCount)), bits_(bits), table_(table),
          levels_(BlueLevels(table))
    {
    }

    bool done() const { return row_ >= height_; }
    void endOfLine() { x_ = 0, ++row_; }
    void delta(unsigned dx, unsigned dy) { x_ += dx, row_ += dy; }

    // n pixels of one index.
    void run(unsigned index, LONG n)
    {
        BYTE* p = clip(n);
        if (!p) return;
        if (bpp_ == 1) std::memset(p, levels_[index], std::size_t(n));
        else
            for (const RGBQUAD& e = table_[index]; n-- > 0; p += 3) p[0] = e.rgbBlue, p[1] = e.rgbGreen, p[2] = e.rgbRed;
    }
    // n pixels alternating between two indexes (RLE4 runs).
    void run2(unsigned a, unsigned b, LONG n)
    {
        BYTE* p = clip(n);
        for (LONG i = 0; p && i < n; ++i) put(p, (i & 1) ? b : a);
    }
    // n literal indexes; index(i) gives the i-th.
    template <typename Index>
    void literal(LONG n, Index index)
    {
        BYTE* p = clip(n);
        for (LONG i = 0; p && i < n; ++i) put(p, index(i));
    }

private:
    // The address of the next n pixels, n cut to the row; advances x.
    BYTE* clip(LONG& n)
    {
        std::int64_t x = x_;
        x_ += n;
        if (row_ >= height_ || x >= width_) return nullptr;
        n = LONG(std::min<std::int64_t>(n, width_ - x));
        return bits_ + std::uint64_t(row_) * rowBytes_ + std::uint64_t(x) * bpp_;
    }
    void put(BYTE*& p, unsigned index)
    {
        if (bpp_ == 1) *p++ = levels_[index];
        else {
            const RGBQUAD& e = table_[index];
            p[0] = e.rgbBlue, p[1] = e.rgbGreen, p[2] = e.rgbRed;
            p += 3;
        }
    }

    LONG width_, height_;
    int bpp_;
    std::uint64_t rowBytes_;
    BYTE* bits_;
    const Table256& table_;
    std::array<BYTE, 256> levels_;
    std::int64_t x_ = 0, row_ = 0;  // 64 bits: runs and deltas add up without bound
};

template <bool Nibbles>
int Expand(TDib& src, BITMAPINFOHEADER* dstHeader, BYTE* dstBits)
{
    if (!src.hDib || !dstHeader || !dstBits) return 0;
    BYTE* block = static_cast<BYTE*>(GlobalLock(src.hDib));
    if (!block) return 0;
    DWORD blockSize = GlobalSize(src.hDib);
    Table256 table = ExpandTable(block, blockSize, src.Header);
    std::uint64_t start = kInfoHeaderSize + 4ull * src.Header.biClrUsed;
    std::uint64_t avail = start < blockSize ? std::min<std::uint64_t>(src.Header.biSizeImage, blockSize - start) : 0;
    const BYTE* p = block + start;
    const BYTE* end = p + avail;

    RowWriter out(*dstHeader, dstBits, table);
    src.InitCursor(const_cast<char*>(kTextConvert), DWORD(dstHeader->biHeight), 0);
    while (!out.done() && end - p >= 2) {
        unsigned n = p[0], v = p[1];
        p += 2;
        if (n > 0) {
            if constexpr (Nibbles) out.run2(v >> 4, v & 15, LONG(n));
            else out.run(v, LONG(n));
        } else if (v == 0) {
            out.endOfLine();
            src.MySetCursor();
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            if (end - p < 2) break;
            out.delta(p[0], p[1]);
            p += 2;
        } else {
            // Literal of v indexes, padded to a 16-bit boundary.
            std::size_t bytes = Nibbles ? (std::size_t(v) * 4 + 15) / 16 * 2 : (v + 1) / 2 * 2;
            std::size_t have = std::min<std::size_t>(bytes, std::size_t(end - p));
            LONG count = LONG(std::min<std::size_t>(v, Nibbles ? have * 2 : have));
            const BYTE* data = p;
            if constexpr (Nibbles) out.literal(count, [data](LONG i) { return (i & 1) ? data[i / 2] & 15u : data[i / 2] >> 4u; });
            else out.literal(count, [data](LONG i) { return unsigned(data[i]); });
            p += have;
        }
    }
    src.ResetCursor();
    GlobalUnlock(src.hDib);
    return 1;
}

} // namespace

int TDib::ConvRLE8(BITMAPINFOHEADER* dstHeader, BYTE* dstBits) { return Expand<false>(*this, dstHeader, dstBits); }

int TDib::ConvRLE4(BITMAPINFOHEADER* dstHeader, BYTE* dstBits) { return Expand<true>(*this, dstHeader, dstBits); }
