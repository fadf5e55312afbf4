// The box blur that feathers a grey mask around a rectangle: each pixel of
// the grown rectangle becomes the integer mean of the unchanged pixels of
// its (2r + 1)-square window, cut to the image.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "editor/core/row_bands.h"

using namespace ts::dib;

namespace {

// x / d by a multiply: with m = floor((2^64 - 1) / d) + 1, (x m) >> 64 is
// exactly x / d for every x below 2^32 (the error of m stays below one
// part in 2^64 of x, less than 1 / d). The divisor changes only where the
// window meets the picture's edges, so m is worked out again only there.
class Divider {
public:
    std::uint64_t operator()(std::uint64_t x, std::uint64_t d)
    {
        if (d != d_) d_ = d, m_ = d > 1 ? ~std::uint64_t(0) / d + 1 : 0;
        if (d == 1) return x;
        return std::uint64_t((static_cast<unsigned __int128>(x) * m_) >> 64);
    }

private:
    std::uint64_t d_ = 0, m_ = 0;
};

// Writes the window means of rows first..end-1 of `area` from `in` into
// `out` (a copy of it).
void BlurRows(const Pixels& in, const Pixels& out, const RECT& area, LONG rad, LONG first, LONG end)
{
    // Column sums over the window rows, for the columns any window reaches,
    // kept up to date as the window slides down; then a running sum along
    // the row. 64-bit sums never overflow whatever the radius.
    LONG c0 = std::max<LONG>(0, area.left - rad), c1 = std::min<LONG>(in.width, area.right + rad);
    std::vector<std::uint64_t> column(size_t(c1 - c0), 0), prefix(size_t(c1 - c0) + 1, 0);
    LONG top = std::max<LONG>(0, first - rad), bottom = top; // rows summed: top..bottom-1
    // Every window sum is below 2^32 when the whole picture's is.
    const bool small = 255ull * std::uint64_t(in.width) * std::uint64_t(in.height) < (1ull << 32);
    Divider divide;
    for (LONG y = first; y < end; ++y) {
        LONG wantTop = std::max<LONG>(0, y - rad), wantBottom = std::min<LONG>(in.height, y + rad + 1);
        for (; bottom < wantBottom; ++bottom) {
            const BYTE* p = in.at(c0, bottom);
            for (size_t i = 0; i < column.size(); ++i) column[i] += p[i];
        }
        for (; top < wantTop; ++top) {
            const BYTE* p = in.at(c0, top);
            for (size_t i = 0; i < column.size(); ++i) column[i] -= p[i];
        }
        for (size_t i = 0; i < column.size(); ++i) prefix[i + 1] = prefix[i] + column[i];
        std::uint64_t rows = std::uint64_t(bottom - top);
        BYTE* q = out.at(area.left, y);
        for (LONG x = area.left; x < area.right; ++x) {
            LONG lo = std::max<LONG>(0, x - rad), hi = std::min<LONG>(in.width, x + rad + 1);
            std::uint64_t sum = prefix[size_t(hi - c0)] - prefix[size_t(lo - c0)];
            std::uint64_t count = rows * std::uint64_t(hi - lo);
            *q++ = BYTE(small ? divide(sum, count) : sum / count);
        }
    }
}

// The rows of `area` in bands, one a thread: each band sums its first
// window afresh, so bands are only worth it when they are much taller than
// the window.
void Blur(TDib& self, const Pixels& in, const Pixels& out, const RECT& area, LONG rad)
{
    LONG rows = area.bottom - area.top;
    unsigned threads = RowThreads(rows, std::uint64_t(in.stride));
    threads = unsigned(std::clamp<LONG>(rows / (4 * rad + 1), 1, LONG(threads)));
    LONG band = (rows + LONG(threads) - 1) / LONG(threads);
    RowProgress progress(self, kTextBlur, DWORD(rows), false);
    ForEachRowRange(
        rows, threads, &progress,
        [&](unsigned, LONG first, LONG end) { BlurRows(in, out, area, rad, area.top + first, area.top + end); }, band);
}

} // namespace

int TDib::DibBlur(unsigned int r, RECT* rect)
{
    if (!rect || Header.biBitCount != 8 || !hDib) return 0;
    // Radii past the picture add nothing: every window is then the image.
    LONG rad = LONG(std::min<unsigned>(r, 32767));
    auto grow = [](LONG v) { return std::int16_t(std::clamp<LONG>(v, -32768, 32767)); };
    RECT grown{grow(LONG(rect->left) - rad), grow(LONG(rect->top) - rad), grow(LONG(rect->right) + rad),
               grow(LONG(rect->bottom) + rad)};
    RECT area = ClipToImage(grown, Header.biWidth, Header.biHeight);
    if (IsEmpty(area)) return 0;
    OwnedDib copy(DibDup());
    if (!copy) return 0;
    {
        Pixels in(this), out(copy.get());
        if (!in || !out) return 0;
        Blur(*this, in, out, area, rad);
    }
    // The blurred copy's block replaces this image's.
    HGLOBAL h = copy->hDib;
    copy->hDib = 0;
    if (!SetHandle(h)) {
        GlobalFree(h);
        return 0;
    }
    *rect = area;
    return 1;
}
