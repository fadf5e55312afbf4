// The selection's two forms kept in step: the region rebuilt from the soft
// mask (its pixels of 128 or more), the box of the mask's non-zero pixels,
// and the mask written inside a region.
//
// The region is built as its rows of spans in one pass over the mask, so
// the cost follows the picture's size and not the number of runs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/window/TDibWindow.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace {

// 領域作成
constexpr char kTextRegion[] = "\x97\xcc\x88\xe6\x8d\xec\x90\xac";

// A locked 8-bit mask, row 0 at the top.
class MaskRows {
public:
    explicit MaskRows(TDib* m)
        : mask_(m && m->hDib && m->Header.biBitCount == 8 ? m : nullptr),
          top_(mask_ ? mask_->GetLinePointer(0) : nullptr)
    {
        if (top_) width = mask_->Header.biWidth, height = mask_->Header.biHeight, stride = mask_->LineBytes;
    }
    ~MaskRows()
    {
        if (top_) GlobalUnlock(mask_->hDib);
    }
    MaskRows(const MaskRows&) = delete;
    MaskRows& operator=(const MaskRows&) = delete;
    explicit operator bool() const { return top_ != nullptr; }
    BYTE* row(LONG y) const { return top_ - std::int64_t(y) * std::int64_t(stride); }

    LONG width = 0, height = 0;
    DWORD stride = 0;

private:
    TDib* mask_;
    BYTE* top_;
};

bool RowHasAny(const BYTE* p, LONG n)
{
    LONG i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w) return true;
    }
    for (; i < n; ++i)
        if (p[i]) return true;
    return false;
}

LONG FirstNonZero(const BYTE* p, LONG n)
{
    for (LONG i = 0; i < n; ++i)
        if (p[i]) return i;
    return n;
}

LONG LastNonZero(const BYTE* p, LONG n)
{
    for (LONG i = n - 1; i >= 0; --i)
        if (p[i]) return i;
    return -1;
}

// One bit per mask byte of eight (bit i for byte i): set when the byte is
// 128 or more, which is when its top bit is set.
unsigned Selected8(const BYTE* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    w = (w >> 7) & 0x0101010101010101ull;
    return unsigned((w * 0x0102040810204080ull) >> 56);
}

// The spans of one mask row whose bytes are 128 or more. Eight bytes are
// looked at together and only their edges are walked, so the time goes
// with the row's length and its number of runs, without a guess per byte.
void RowSpans(const BYTE* p, LONG n, std::vector<ts::gdi::Span>& out)
{
    bool inside = false;
    int start = 0;
    auto edge = [&](int x) {
        if (inside)
            out.push_back({start, x});
        else
            start = x;
        inside = !inside;
    };
    LONG x = 0;
    for (; x + 8 <= n; x += 8) {
        unsigned bits = Selected8(p + x);
        // The bytes whose state differs from the one before them.
        unsigned edges = (bits ^ ((bits << 1) | (inside ? 1u : 0u))) & 0xFFu;
        while (edges) {
            int i = __builtin_ctz(edges);
            edge(int(x) + i);
            edges &= edges - 1;
        }
    }
    for (; x < n; ++x)
        if ((p[x] >= 128) != inside) edge(int(x));
    if (inside) out.push_back({start, int(n)});
}

} // namespace

void TDibWindow::RgnFromMask()
{
    if (hRgn) DeleteObject(hRgn);
    hRgn = 0;
    MaskRows m(MaskDib);
    if (!m) return;
    Dib->InitCursor(const_cast<char*>(kTextRegion), DWORD(m.height), 0);
    std::vector<std::vector<ts::gdi::Span>> rows(std::size_t(m.height));
    for (LONG y = 0; y < m.height; ++y) {
        // Neighbouring rows have about as many runs.
        if (y) rows[std::size_t(y)].reserve(rows[std::size_t(y - 1)].size());
        RowSpans(m.row(y), m.width, rows[std::size_t(y)]);
        Dib->MySetCursor();
    }
    Dib->ResetCursor();
    ts::gdi::Region region = ts::gdi::Region::FromRows(0, std::move(rows));
    // No pixel of 128 or more: no selection, not an empty one.
    if (!region.empty()) hRgn = ts::gdi::NewRegion(std::move(region));
}

void TDibWindow::MyGetRgnBox(RECT* r, unsigned)
{
    if (!r) return;
    SetRectEmpty(r);
    MaskRows m(MaskDib);
    if (!m) return;
    Dib->InitCursor(const_cast<char*>(kTextRegion), DWORD(m.height) * 4, 0);
    LONG top = 0;
    while (top < m.height && !RowHasAny(m.row(top), m.width)) ++top, Dib->MySetCursor();
    if (top == m.height) {
        Dib->ResetCursor();
        return;
    }
    LONG bottom = m.height - 1;
    while (bottom > top && !RowHasAny(m.row(bottom), m.width)) --bottom, Dib->MySetCursor();
    LONG left = m.width, right = -1;
    for (LONG y = top; y <= bottom && left > 0; ++y, Dib->MySetCursor())
        left = std::min(left, FirstNonZero(m.row(y), left));
    for (LONG y = top; y <= bottom && right < m.width - 1; ++y, Dib->MySetCursor()) {
        const BYTE* row = m.row(y);
        LONG last = LastNonZero(row + right + 1, m.width - right - 1);
        if (last >= 0) right += last + 1;
    }
    Dib->ResetCursor();
    SetRect(r, int(left), int(top), int(right + 1), int(bottom + 1));
}

void TDibWindow::UpdateMask()
{
    MyGetRgnBox(&rcMask);
    if (IsRectEmpty(&rcMask)) {
        if (hRgn) DeleteObject(hRgn);
        hRgn = 0;
        SetRectEmpty(&rcRgn);
        return;
    }
    RgnFromMask();
    if (hRgn)
        GetRgnBox(hRgn, &rcRgn);
    else
        SetRectEmpty(&rcRgn);
}

void TDibWindow::FillMaskRegion(HRGN region, const RECT& box, BYTE value)
{
    ts::gdi::RegionObj* g = ts::gdi::FindRegion(region);
    MaskRows m(MaskDib);
    if (!g || !m) return;
    ts::gdi::IntRect clip{std::max<int>(box.left, 0), std::max<int>(box.top, 0), std::min<int>(box.right, m.width),
        std::min<int>(box.bottom, m.height)};
    if (clip.empty()) return;
    g->rgn.forEachRect(clip, [&](int y0, int y1, int x0, int x1) {
        for (int y = y0; y < y1; ++y) std::memset(m.row(y) + x0, value, std::size_t(x1 - x0));
    });
}
