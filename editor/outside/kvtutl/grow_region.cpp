// Region growing by scanline fill: a span is widened left and right on its
// row, and the rows above and below are searched for new spans only under
// it (toward the row it came from, only where it sticks out beyond its
// parent). Pending work is kept in an explicit stack, so the depth of the
// search never touches the call stack, and each pixel is tested a small
// constant number of times.
#include <algorithm>
#include <vector>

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

template <int Bytes>
class Grower {
public:
    Grower(const WorkingImage& image, const Limit& limit, POINT seed, int tolerance)
        : image_(image),
          limit_(limit),
          width_(limit.right - limit.left),
          visited_(std::size_t(width_) * std::size_t(limit.bottom - limit.top), 0),
          rows_(std::size_t(limit.bottom - limit.top))
    {
        const BYTE* s = image.row(seed.y) + std::size_t(seed.x) * Bytes;
        for (int i = 0; i < Bytes; ++i) {
            lo_[i] = BYTE(std::max(0, s[i] - tolerance));
            hi_[i] = BYTE(std::min(255, s[i] + tolerance));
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
    bool matches(const BYTE* p) const
    {
        for (int i = 0; i < Bytes; ++i)
            if (p[i] < lo_[i] || p[i] > hi_[i]) return false;
        return true;
    }
    BYTE* seen(LONG y) { return visited_.data() + std::size_t(y - limit_.top) * std::size_t(width_) - limit_.left; }

    // The span through (x, y), a matching pixel not seen yet: marked and
    // kept, its ends in x0..x1.
    void widen(LONG y, LONG x, LONG& x0, LONG& x1)
    {
        const BYTE* row = image_.row(y);
        BYTE* mark = seen(y);
        x0 = x;
        while (x0 > limit_.left && !mark[x0 - 1] && matches(row + std::size_t(x0 - 1) * Bytes)) --x0;
        x1 = x + 1;
        while (x1 < limit_.right && !mark[x1] && matches(row + std::size_t(x1) * Bytes)) ++x1;
        std::fill(mark + x0, mark + x1, BYTE(1));
        rows_[std::size_t(y - limit_.top)].push_back(gdi::Span{int(x0), int(x1)});
    }

    void search(const Pending& p)
    {
        if (p.y < limit_.top || p.y >= limit_.bottom) return;
        const BYTE* row = image_.row(p.y);
        const BYTE* mark = seen(p.y);
        for (LONG x = p.x0; x < p.x1; ++x) {
            if (mark[x] || !matches(row + std::size_t(x) * Bytes)) continue;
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
    LONG width_;
    BYTE lo_[Bytes], hi_[Bytes];
    std::vector<BYTE> visited_;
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
