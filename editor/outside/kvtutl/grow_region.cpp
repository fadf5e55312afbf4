// Region growing by scanline fill: a span is widened left and right on its
// row, and the rows above and below are searched for new spans only under
// it (toward the row it came from, only where it sticks out beyond its
// parent). Pending work is kept in an explicit stack, so the depth of the
// search never touches the call stack, and each pixel is tested a small
// constant number of times.
#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/outside/kvtutl/working_image.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace ts::kvtutl {
namespace {

struct Limit {
    LONG left, top, right, bottom;
};

// Rows y (searched from x0 to x1) whose spans grow from a parent row of
// spans px0..px1 lying in direction -dir.
struct Pending {
    LONG y, x0, x1, dir;
};

// One bit per pixel of the limit rectangle: the pixels already taken.
class SeenBits {
public:
    SeenBits(LONG left, LONG top, LONG width, LONG height)
        : left_(left), top_(top), words_(std::size_t(width + 63) / 64), bits_(words_ * std::size_t(height), 0)
    {}
    bool test(LONG y, LONG x) const
    {
        const std::size_t i = std::size_t(x - left_);
        return (row(y)[i / 64] >> (i % 64)) & 1;
    }
    void set(LONG y, LONG x0, LONG x1)
    {
        std::uint64_t* r = row(y);
        for (std::size_t i = std::size_t(x0 - left_), end = std::size_t(x1 - left_); i < end;) {
            const std::size_t bit = i % 64, n = std::min<std::size_t>(64 - bit, end - i);
            r[i / 64] |= (n == 64 ? ~0ull : ((1ull << n) - 1)) << bit;
            i += n;
        }
    }
    // The first taken pixel in x0..x1 - 1, or x1.
    LONG firstSet(LONG y, LONG x0, LONG x1) const
    {
        const std::uint64_t* r = row(y);
        std::size_t i = std::size_t(x0 - left_);
        const std::size_t end = std::size_t(x1 - left_);
        while (i < end) {
            const std::uint64_t w = r[i / 64] >> (i % 64);
            if (w) return std::min(x1, LONG(i + std::size_t(__builtin_ctzll(w))) + left_);
            i = (i / 64 + 1) * 64;
        }
        return x1;
    }
    // The last taken pixel in x0..x1 - 1, or x0 - 1.
    LONG lastSet(LONG y, LONG x0, LONG x1) const
    {
        const std::uint64_t* r = row(y);
        const std::size_t start = std::size_t(x0 - left_);
        std::size_t i = std::size_t(x1 - left_); // one past
        while (i > start) {
            const std::size_t bit = (i - 1) % 64;
            const std::uint64_t w = r[(i - 1) / 64] << (63 - bit);
            if (w) {
                const LONG at = LONG(i - 1 - std::size_t(__builtin_clzll(w))) + left_;
                return at >= x0 ? at : x0 - 1;
            }
            i -= bit + 1;
        }
        return x0 - 1;
    }

private:
    std::uint64_t* row(LONG y) { return bits_.data() + std::size_t(y - top_) * words_; }
    const std::uint64_t* row(LONG y) const { return bits_.data() + std::size_t(y - top_) * words_; }
    LONG left_, top_;
    std::size_t words_;
    std::vector<std::uint64_t> bits_;
};

template <int Bytes>
class Grower {
public:
    Grower(const WorkingImage& image, const Limit& limit, POINT seed, int tolerance)
        : image_(image),
          limit_(limit),
          seen_(limit.left, limit.top, limit.right - limit.left, limit.bottom - limit.top),
          rows_(std::size_t(limit.bottom - limit.top))
    {
        const BYTE* s = image.row(seed.y) + std::size_t(seed.x) * Bytes;
        for (int i = 0; i < Bytes; ++i) {
            lo_[i] = BYTE(std::max(0, s[i] - tolerance));
            range_[i] = BYTE(std::min(255, s[i] + tolerance) - lo_[i]);
        }
        for (int i = 0; i < kBlockBytes; ++i) {
            loBlock_[i] = lo_[i % Bytes];
            hiBlock_[i] = BYTE(lo_[i % Bytes] + range_[i % Bytes]);
        }
    }

    void run(POINT seed)
    {
        LONG x0, x1;
        widen(seed.y, seed.x, x0, x1);
        work_.push_back({seed.y - 1, x0, x1, -1});
        work_.push_back({seed.y + 1, x0, x1, 1});
        while (!work_.empty()) {
            Pending p = work_.back();
            work_.pop_back();
            search(p);
        }
    }

    std::vector<std::vector<gdi::Span>>& rows() { return rows_; }

private:
    // lo <= v <= lo + range as one unsigned compare per byte, the same test
    // as runEnd's.
    bool matches(const BYTE* p) const
    {
        bool in = true;
        for (int i = 0; i < Bytes; ++i) in &= BYTE(p[i] - lo_[i]) <= range_[i];
        return in;
    }

    // The first pixel from x on (step +1 or -1) that does not match, or
    // `end`. The bounds are held in locals so the bytes' tests unroll.
    template <int Step>
    LONG runEnd(const BYTE* row, LONG x, LONG end) const
    {
        if (x == end) return x;
        BYTE lo[Bytes], range[Bytes];
        for (int i = 0; i < Bytes; ++i) lo[i] = lo_[i], range[i] = range_[i];
        const BYTE* p = row + std::ptrdiff_t(x) * Bytes;
        if constexpr (Step == 1) skipMatchingBlocks(p, x, end);
        for (; x != end; x += Step, p += Step * Bytes) {
            bool in = true;
#pragma GCC unroll 4
            for (int i = 0; i < Bytes; ++i) in &= BYTE(p[i] - lo[i]) <= range[i];
            if (!in) break;
        }
        return x;
    }

    // Moves p and x on over whole blocks of 16 matching pixels (a picture of
    // one colour is grown at about the speed of reading it); the pixel test
    // finishes the run.
    void skipMatchingBlocks(const BYTE*& p, LONG& x, LONG end) const
    {
#if defined(__SSE2__)
        __m128i lo[Bytes], hi[Bytes];
        for (int v = 0; v < Bytes; ++v) {
            lo[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(loBlock_ + 16 * v));
            hi[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hiBlock_ + 16 * v));
        }
        const __m128i zero = _mm_setzero_si128();
        for (; end - x >= kBlockPixels; x += kBlockPixels, p += kBlockBytes) {
            __m128i outside = zero;
            for (int v = 0; v < Bytes; ++v) {
                const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * v));
                outside = _mm_or_si128(outside, _mm_or_si128(_mm_subs_epu8(px, hi[v]), _mm_subs_epu8(lo[v], px)));
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(outside, zero)) != 0xFFFF) break;
        }
#else
        (void)p, (void)x, (void)end;
#endif
    }

    // The span through (x, y), a matching pixel not taken yet: the run of
    // matching pixels around it up to the first taken ones, marked and kept.
    void widen(LONG y, LONG x, LONG& x0, LONG& x1)
    {
        const BYTE* row = image_.row(y);
        const LONG left = runEnd<-1>(row, x - 1, limit_.left - 1) + 1;
        const LONG right = runEnd<1>(row, x + 1, limit_.right);
        x0 = seen_.lastSet(y, left, x) + 1;
        x1 = seen_.firstSet(y, x + 1, right);
        seen_.set(y, x0, x1);
        rows_[std::size_t(y - limit_.top)].push_back(gdi::Span{int(x0), int(x1)});
    }

    void search(const Pending& p)
    {
        if (p.y < limit_.top || p.y >= limit_.bottom) return;
        const BYTE* row = image_.row(p.y);
        for (LONG x = p.x0; x < p.x1; ++x) {
            if (seen_.test(p.y, x) || !matches(row + std::size_t(x) * Bytes)) continue;
            LONG x0, x1;
            widen(p.y, x, x0, x1);
            work_.push_back({p.y + p.dir, x0, x1, p.dir});
            // Back toward the parent row only where the span reaches beyond it.
            if (x0 < p.x0) work_.push_back({p.y - p.dir, x0, p.x0, -p.dir});
            if (x1 > p.x1) work_.push_back({p.y - p.dir, p.x1, x1, -p.dir});
            x = x1;
        }
    }

    const WorkingImage& image_;
    Limit limit_;
    SeenBits seen_;
    static constexpr int kBlockPixels = 16, kBlockBytes = 16 * Bytes;
    BYTE lo_[Bytes], range_[Bytes];
    // lo and lo + range repeated over one block of pixels.
    BYTE loBlock_[kBlockBytes], hiBlock_[kBlockBytes];
    std::vector<std::vector<gdi::Span>> rows_;
    std::vector<Pending> work_;
};

template <int Bytes>
gdi::Region Grow(const WorkingImage& image, const Limit& limit, POINT seed, int tolerance)
{
    Grower<Bytes> grower(image, limit, seed, tolerance);
    grower.run(seed);
    auto& rows = grower.rows();
    // Spans of a row found from different sides may touch: sort and join.
    for (auto& spans : rows) {
        std::sort(spans.begin(), spans.end(), [](const gdi::Span& a, const gdi::Span& b) { return a.x0 < b.x0; });
        std::size_t n = 0;
        for (const gdi::Span& s : spans) {
            if (n && spans[n - 1].x1 >= s.x0)
                spans[n - 1].x1 = std::max(spans[n - 1].x1, s.x1);
            else
                spans[n++] = s;
        }
        spans.resize(n);
    }
    return gdi::Region::FromRows(int(limit.top), rows);
}

} // namespace
} // namespace ts::kvtutl

BOOL KvtGrowRegion(HWND, HGLOBAL dib, WORD, POINT seed, WORD tolerance, RECT limit, HRGN FAR* region)
{
    using namespace ts::kvtutl;
    if (!region) return FALSE;
    LockedBlock block(dib);
    WorkingImage image;
    if (!OpenWorkingImage(block.data(), block.size(), image)) return FALSE;
    Limit l{0, 0, image.width, image.height};
    if (limit.right > limit.left && limit.bottom > limit.top) {
        l.left = std::max<LONG>(limit.left, 0), l.top = std::max<LONG>(limit.top, 0);
        l.right = std::min<LONG>(limit.right, image.width), l.bottom = std::min<LONG>(limit.bottom, image.height);
    }
    if (seed.x < l.left || seed.x >= l.right || seed.y < l.top || seed.y >= l.bottom) return FALSE;
    const int tol = std::min<int>(tolerance, 255);
    ts::gdi::Region grown = image.bytes == 1 ? Grow<1>(image, l, seed, tol)
        : image.bytes == 3                   ? Grow<3>(image, l, seed, tol)
                                             : Grow<4>(image, l, seed, tol);
    if (ts::gdi::RegionObj* existing = *region ? ts::gdi::FindRegion(*region) : nullptr) {
        existing->rgn = std::move(grown);
        return TRUE;
    }
    HRGN made = ts::gdi::NewRegion(std::move(grown));
    if (!made) return FALSE;
    *region = made;
    return TRUE;
}
