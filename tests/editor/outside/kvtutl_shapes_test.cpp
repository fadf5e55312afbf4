// Region growing, lines and brush tips: what the bucket, the wand, the line
// tool and the stamp tools rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/outside/kvtutl/brush_tip.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"

namespace {

POINT Pt(int x, int y) { return POINT{std::int16_t(x), std::int16_t(y)}; }
RECT Rc(int l, int t, int r, int b) { return RECT{std::int16_t(l), std::int16_t(t), std::int16_t(r), std::int16_t(b)}; }

// A grey picture from rows of characters: '#' 0, '.' 200, digits d x 10.
TDib Picture(const std::vector<std::string>& rows)
{
    TDib d(8, DWORD(rows[0].size()), DWORD(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const int v = c == '#' ? 0 : c == '.' ? 200 : (c - '0') * 10;
            d.SetPixel(Pt(int(x), int(y)), DWORD(v));
        }
    return d;
}

// The region as rows of 'x' (inside) and ' ', over w x h.
std::vector<std::string> Rows(HRGN rgn, int w, int h)
{
    std::vector<std::string> out(std::size_t(h), std::string(std::size_t(w), ' '));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (PtInRegion(rgn, x, y)) out[std::size_t(y)][std::size_t(x)] = 'x';
    return out;
}

HRGN Grow(TDib& d, POINT seed, int tolerance, RECT limit = RECT{})
{
    HRGN r = 0;
    EXPECT_TRUE(KvtGrowRegion(0, d.hDib, 0, seed, WORD(tolerance), limit, &r));
    return r;
}

} // namespace

TEST(KvtGrowRegion, ToleranceZeroOnATwoColourPictureTakesTheConnectedColour)
{
    TDib d = Picture({
        "..##..",
        "..#...",
        "###.#.",
        "...#..",
    });
    HRGN r = Grow(d, Pt(0, 0), 0);
    EXPECT_EQ(Rows(r, 6, 4),
        (std::vector<std::string>{
            "xx    ",
            "xx    ",
            "      ",
            "      ",
        }));
    DeleteObject(r);
    // Diagonal neighbours do not connect; the seed's own colour is what counts.
    r = Grow(d, Pt(2, 0), 0);
    EXPECT_EQ(Rows(r, 6, 4),
        (std::vector<std::string>{
            "  xx  ",
            "  x   ",
            "xxx   ",
            "      ",
        }));
    DeleteObject(r);
    r = Grow(d, Pt(5, 3), 0);
    EXPECT_EQ(Rows(r, 6, 4),
        (std::vector<std::string>{
            "    xx",
            "   xxx",
            "   x x",
            "    xx",
        }));
    DeleteObject(r);
    d.Clear();
}

TEST(KvtGrowRegion, ToleranceIsPerByteAndTheLimitCutsTheSearch)
{
    TDib d = Picture({
        "012345",
        "012345",
    });
    struct Case {
        int tolerance;
        RECT limit;
        std::vector<std::string> want;
    } cases[] = {
        {0, {}, {"  x   ", "  x   "}},
        {10, {}, {" xxx  ", " xxx  "}},
        {25, {}, {"xxxxx ", "xxxxx "}},
        {300, {}, {"xxxxxx", "xxxxxx"}}, // above 255: everything
        {300, Rc(1, 1, 4, 9), {"      ", " xxx  "}},
        {10, Rc(-5, -5, 3, 100), {" xx   ", " xx   "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        HRGN r = Grow(d, Pt(2, 1), c.tolerance, c.limit);
        EXPECT_EQ(Rows(r, 6, 2), c.want);
        DeleteObject(r);
    }
    HRGN untouched = 0;
    EXPECT_FALSE(KvtGrowRegion(0, d.hDib, 0, Pt(5, 1), 0, Rc(0, 0, 3, 2), &untouched));
    EXPECT_FALSE(KvtGrowRegion(0, d.hDib, 0, Pt(6, 0), 0, RECT{}, &untouched));
    EXPECT_FALSE(KvtGrowRegion(0, d.hDib, 0, Pt(-1, 0), 0, RECT{}, &untouched));
    EXPECT_FALSE(KvtGrowRegion(0, 0, 0, Pt(0, 0), 0, RECT{}, &untouched));
    EXPECT_EQ(untouched, 0);
    d.Clear();
}

TEST(KvtGrowRegion, ColourAndInkPicturesCompareEveryByte)
{
    for (WORD bits : {24, 32}) {
        TDib d(bits, 4, 1);
        const DWORD base = bits == 24 ? RGB(100, 100, 100) : 0x64646464u;
        d.SetPixel(Pt(0, 0), base);
        d.SetPixel(Pt(1, 0), base + 5); // first byte 5 away
        d.SetPixel(Pt(2, 0), base + (6u << 16)); // third byte 6 away
        d.SetPixel(Pt(3, 0), base);
        HRGN r = Grow(d, Pt(0, 0), 5);
        EXPECT_EQ(Rows(r, 4, 1), std::vector<std::string>{"xx  "}) << bits;
        DeleteObject(r);
        d.Clear();
    }
}

TEST(KvtGrowRegion, TheCallersPlaceholderRegionTakesTheResult)
{
    TDib d = Picture({"..#", "..#"});
    HRGN placeholder = CreateRectRgn(0, 0, 10, 10);
    HRGN r = placeholder;
    ASSERT_TRUE(KvtGrowRegion(0, d.hDib, 0, Pt(0, 0), 0, RECT{}, &r));
    EXPECT_EQ(r, placeholder);
    RECT box;
    GetRgnBox(r, &box);
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{0, 0, 2, 2}));
    DeleteObject(r);
    d.Clear();
}

TEST(KvtGrowRegion, ASpiralMazeIsFollowedToItsEnd)
{
    // A square spiral corridor of width 1 between walls, 61 x 61: every
    // corridor pixel is reached from the outer end, and no wall pixel.
    const int n = 61;
    std::vector<std::string> rows(n, std::string(n, '#'));
    int x = 0, y = 0, dx = 1, dy = 0, leg = n - 1, corridor = 0;
    rows[0][0] = '.';
    corridor = 1;
    for (int turn = 0; leg > 0; ++turn) {
        for (int i = 0; i < leg; ++i) {
            x += dx, y += dy;
            rows[std::size_t(y)][std::size_t(x)] = '.';
            ++corridor;
        }
        const int t = dx;
        dx = -dy, dy = t;
        // Legs n - 1, n - 1, n - 1, n - 3, n - 3, n - 5, n - 5, ...
        if (turn >= 2 && turn % 2 == 0) leg -= 2;
    }
    TDib d = Picture(rows);
    HRGN r = Grow(d, Pt(0, 0), 0);
    int inside = 0, wrong = 0;
    for (int yy = 0; yy < n; ++yy)
        for (int xx = 0; xx < n; ++xx) {
            const bool in = PtInRegion(r, xx, yy);
            inside += in;
            wrong += in != (rows[std::size_t(yy)][std::size_t(xx)] == '.');
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(inside, corridor);
    EXPECT_TRUE(PtInRegion(r, x, y)); // the spiral's inner end
    DeleteObject(r);
    d.Clear();
}

TEST(KvtGrowRegion, AOneColourTwelveMegapixelPictureIsOneRectangle)
{
    TDib d(24, 4000, 3000);
    HRGN r = Grow(d, Pt(1234, 2345), 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{0, 0, 4000, 3000}));
    DeleteObject(r);
    d.Clear();
}

namespace {

// The rectangle the line tool pastes back: the box of the two points
// (right and bottom at the larger coordinate), grown by the width, cut to
// the image.
RECT ToolRect(POINT a, POINT b, int w, int width, int height)
{
    auto cut = [](int v, int hi) { return std::int16_t(std::max(0, std::min(v, hi))); };
    return RECT{cut(std::min(a.x, b.x) - w, width), cut(std::min(a.y, b.y) - w, height),
        cut(std::max(a.x, b.x) + w, width), cut(std::max(a.y, b.y) + w, height)};
}

std::vector<int> V(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

LOGPEN Pen(int width, DWORD colour) { return LOGPEN{0, POINT{std::int16_t(width), 0}, colour}; }

// Distance of (x, y) from the segment a-b.
double Distance(int x, int y, POINT a, POINT b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

} // namespace

TEST(KvtDrawLine, TheReturnedPictureIsTheToolsRectangleAtTheImageEdges)
{
    const int W = 40, H = 30;
    TDib d(24, W, H);
    struct Case {
        POINT a, b;
    } cases[] = {
        {Pt(0, 0), Pt(39, 29)},
        {Pt(39, 0), Pt(0, 29)},
        {Pt(0, 15), Pt(39, 15)},
        {Pt(3, 2), Pt(5, 2)},
        {Pt(38, 28), Pt(38, 28)},
        {Pt(1, 28), Pt(2, 1)},
        {Pt(20, 0), Pt(20, 0)},
    };
    for (int w : {1, 10}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(
                testing::Message() << "width " << w << " " << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y);
            const RECT want = ToolRect(c.a, c.b, w, W, H);
            EXPECT_EQ(V(KvtLineRect(c.a, c.b, w, W, H)), V(want));
            HGLOBAL h = KvtDrawLine(d.hDib, c.a, c.b, Pen(w, RGB(255, 0, 0)), 0);
            ASSERT_NE(h, 0);
            TDib l;
            l.SetHandle(h);
            EXPECT_EQ(l.Header.biWidth, want.right - want.left);
            EXPECT_EQ(l.Header.biHeight, want.bottom - want.top);
            EXPECT_EQ(l.Header.biBitCount, 24);
            EXPECT_EQ(l.GetPixel(Pt(c.a.x - want.left, c.a.y - want.top)), RGB(255, 0, 0));
            EXPECT_EQ(l.GetPixel(Pt(c.b.x - want.left, c.b.y - want.top)), RGB(255, 0, 0));
            l.Clear();
        }
    }
    // Widths out of range are held to 1..10 by both.
    EXPECT_EQ(V(KvtLineRect(Pt(10, 10), Pt(12, 12), 0, W, H)), V(ToolRect(Pt(10, 10), Pt(12, 12), 1, W, H)));
    EXPECT_EQ(V(KvtLineRect(Pt(10, 10), Pt(12, 12), 25, W, H)), V(ToolRect(Pt(10, 10), Pt(12, 12), 10, W, H)));
    d.Clear();
}

TEST(KvtDrawLine, WideLinesCoverHalfTheirWidthAroundTheSegmentWithRoundEnds)
{
    TDib d(8, 60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) d.SetPixel(Pt(x, y), DWORD(x + y)); // a ramp, kept outside the line
    const POINT a = Pt(10, 10), b = Pt(45, 27);
    for (int w : {2, 5, 10}) {
        SCOPED_TRACE(w);
        HGLOBAL h = KvtDrawLine(d.hDib, a, b, Pen(w, 255), 0);
        ASSERT_NE(h, 0);
        TDib l;
        l.SetHandle(h);
        const RECT r = KvtLineRect(a, b, w, 60, 40);
        int wrong = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const double dist = Distance(x, y, a, b);
                const DWORD got = l.GetPixel(Pt(x - r.left, y - r.top)) & 0xFF;
                if (dist <= w / 2.0 - 1e-6)
                    wrong += got != 255;
                else if (dist > w / 2.0 + 1e-6)
                    wrong += got != DWORD(x + y);
            }
        EXPECT_EQ(wrong, 0);
        l.Clear();
    }
    d.Clear();
}

TEST(KvtDrawLine, TheMaskDecidesHowMuchOfTheLineIsLaid)
{
    TDib d(24, 8, 3), mask(8, 8, 3);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 3; ++y) d.SetPixel(Pt(x, y), RGB(0, 0, 0));
    mask.SetPixel(Pt(2, 1), 255);
    mask.SetPixel(Pt(3, 1), 128);
    HGLOBAL h = KvtDrawLine(d.hDib, Pt(0, 1), Pt(7, 1), Pen(1, RGB(255, 255, 255)), mask.hDib);
    ASSERT_NE(h, 0);
    TDib l;
    l.SetHandle(h);
    EXPECT_EQ(l.GetPixel(Pt(1, 1)), RGB(0, 0, 0));
    EXPECT_EQ(l.GetPixel(Pt(2, 1)), RGB(255, 255, 255));
    EXPECT_EQ(l.GetPixel(Pt(3, 1)), RGB(128, 128, 128));
    EXPECT_EQ(l.GetPixel(Pt(4, 1)), RGB(0, 0, 0));
    l.Clear();
    // A mask of another size is refused rather than read out of bounds.
    TDib small(8, 4, 3);
    EXPECT_EQ(KvtDrawLine(d.hDib, Pt(0, 1), Pt(7, 1), Pen(1, 0), small.hDib), 0);
    // Both ends outside the image: nothing to draw.
    EXPECT_EQ(KvtDrawLine(d.hDib, Pt(-50, -50), Pt(-40, -40), Pen(3, 0), 0), 0);
    small.Clear(), mask.Clear(), d.Clear();
}

namespace {

struct TipView {
    HGLOBAL h;
    BYTE* p;
    explicit TipView(HGLOBAL tip) : h(tip), p(static_cast<BYTE*>(GlobalLock(tip))) {}
    ~TipView() { GlobalUnlock(h); }
    int word(int at) const
    {
        std::int16_t v;
        std::memcpy(&v, p + at, 2);
        return v;
    }
};

} // namespace

TEST(KvtBrushTip, TheDefaultTipHoldsEveryFieldTheWindowReads)
{
    for (int pressure : {0, 20}) {
        SCOPED_TRACE(pressure);
        HGLOBAL tip = KvtDefaultTip(0, 10, 0, 1, 0, 0, WORD(pressure), 0, 0);
        ASSERT_NE(tip, 0);
        {
            TipView t(tip);
            EXPECT_EQ(t.p[4], pressure ? 204 : 255); // strength from the pressure
            EXPECT_EQ(t.word(7), 1); // spacing
            EXPECT_EQ(t.word(11), pressure);
            EXPECT_EQ(t.word(13), 0); // no stamp limit
            const int left = t.word(19), top = t.word(21), right = t.word(23), bottom = t.word(25);
            EXPECT_EQ((std::vector<int>{left, top, right, bottom}), (std::vector<int>{-5, -5, 5, 5}));
            EXPECT_EQ(t.word(27), 0);
            EXPECT_EQ(t.word(29), 0);
            // The coverage rows and the region name the same pixels: a disc.
            HGLOBAL cov = HGLOBAL(t.word(47));
            HRGN rgn = HRGN(t.word(17));
            ASSERT_TRUE(cov && rgn);
            ASSERT_GE(GlobalSize(cov), 2u + 100u);
            const BYTE* c = static_cast<const BYTE*>(GlobalLock(cov));
            int painted = 0, mismatched = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const BYTE v = c[2 + (y - top) * (right - left) + (x - left)];
                    painted += v > 0;
                    mismatched += (v > 0) != bool(PtInRegion(rgn, x, y));
                    if (v) {
                        EXPECT_EQ(v, 255); // a hard edge
                    }
                }
            GlobalUnlock(cov);
            EXPECT_EQ(mismatched, 0);
            EXPECT_GT(painted, 60);
            EXPECT_LT(painted, 100); // the corners are off
            EXPECT_TRUE(PtInRegion(rgn, 0, 0));
            EXPECT_FALSE(PtInRegion(rgn, -5, -5));
        }
        WORD handle = tip;
        KvtFreeTip(&handle);
        EXPECT_EQ(handle, 0);
    }
    WORD none = 0;
    KvtFreeTip(&none);
    KvtFreeTip(nullptr);
}

TEST(KvtBrushTip, SoftEdgesFadeAndSquaresFillTheirBounds)
{
    using ts::kvtutl::ShapeOf;
    using ts::kvtutl::TipSettings;
    TipSettings soft;
    soft.size = 21, soft.softness = 100;
    auto s = ShapeOf(soft);
    auto at = [&](int x, int y) {
        return int(s.coverage[std::size_t((y - s.top) * (s.right - s.left) + (x - s.left))]);
    };
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_GT(at(5, 0), at(8, 0));
    EXPECT_GT(at(8, 0), 0);
    EXPECT_LT(at(9, 0), 128);
    EXPECT_EQ(at(-10, -10), 0);
    TipSettings square;
    square.shape = 1, square.size = 6;
    s = ShapeOf(square);
    for (BYTE v : s.coverage) EXPECT_EQ(v, 255);
    EXPECT_EQ(s.coverage.size(), 36u);
    TipSettings spray;
    spray.size = 15, spray.airbrush = 1;
    s = ShapeOf(spray);
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_GT(at(3, 0), at(5, 0));
    EXPECT_LT(at(6, 0), 64);
}

TEST(KvtBrushTip, BadSettingsAreHeldToTheirRanges)
{
    HGLOBAL tip = KvtDefaultTip(7, 5000, 900, 400, 3, 65535, 250, 0, 0);
    ASSERT_NE(tip, 0);
    ts::kvtutl::TipSettings s;
    ASSERT_TRUE(ts::kvtutl::ReadTip(tip, s));
    EXPECT_EQ((std::vector<int>{s.shape, s.size, s.softness, s.spacing, s.airbrush, s.maxStamps, s.pressure}),
        (std::vector<int>{1, 100, 100, 100, 1, 100, 100}));
    WORD h = tip;
    KvtFreeTip(&h);
    EXPECT_EQ(KvtDefaultTip(0, 0, 0, 0, 0, 0, 0, 0, 0) != 0, true); // size 0 becomes 1
}

namespace {

void Put(std::vector<BYTE>& b, int at, int v)
{
    WORD w = WORD(v);
    std::memcpy(b.data() + at, &w, 2);
}

// The window's block for a stamp tool (clone = false) or the clone.
std::vector<BYTE> WindowBlock(bool clone, int spacing, int pressureSetting, int stamps)
{
    std::vector<BYTE> b(185, 0);
    Put(b, 0, 0), Put(b, 2, 10), Put(b, 4, 1), Put(b, 6, 20), Put(b, 8, 1);
    b[10] = 255;
    Put(b, 11, 1);
    if (!clone) {
        const char* sp = "\x8a\xd4\x8a\x75(&S):"; // 間隔(&S):
        const char* pr = "\x88\xb3\x97\xcd(&P):"; // 圧力(&P):
        std::memcpy(b.data() + 13, sp, std::strlen(sp));
        std::memcpy(b.data() + 55, pr, std::strlen(pr));
    }
    Put(b, 139, 1), Put(b, 141, 0), Put(b, 143, 1), Put(b, 145, clone ? 0 : 1), Put(b, 147, 0),
        Put(b, 149, clone ? 0 : 1);
    Put(b, 151, spacing);
    Put(b, 155, clone ? pressureSetting : 100 - pressureSetting);
    Put(b, 157, clone ? 0 : stamps);
    Put(b, 161, 0), Put(b, 163, 100);
    Put(b, 169, clone ? 0 : 1), Put(b, 171, clone ? 99 : 100);
    Put(b, 173, 0), Put(b, 175, clone ? 0 : 100);
    Put(b, 181, 1), Put(b, 183, 0);
    return b;
}

} // namespace

TEST(KvtBrushBlock, TheWindowsBlockReadsBackAsTheTipsSettings)
{
    using namespace ts::kvtutl;
    TipSettings tip;
    auto st = ReadBrushBlock(WindowBlock(false, 7, 30, 5).data(), tip);
    EXPECT_TRUE(st.values[0].shown && st.values[1].shown && st.values[2].shown);
    EXPECT_EQ(st.values[0].label, "\x8a\xd4\x8a\x75(&S):");
    EXPECT_EQ(st.values[1].value, 70); // the pressure shown: 100 - 30
    TipSettings s = SettingsOf(st);
    EXPECT_EQ((std::vector<int>{s.spacing, s.pressure, s.maxStamps, s.size}), (std::vector<int>{7, 30, 5, 10}));

    st = ReadBrushBlock(WindowBlock(true, 0, 40, 0).data(), tip);
    EXPECT_FALSE(st.values[2].shown);
    EXPECT_EQ(st.values[0].label, "");
    EXPECT_EQ(st.values[1].value, 40); // the clone shows the setting itself
    s = SettingsOf(st);
    EXPECT_EQ(s.pressure, 40);

    // Values and ranges out of bounds are held to them; a label with no
    // terminator is cut at its field.
    auto bad = WindowBlock(false, 900, 0, 5);
    Put(bad, 155, 0); // pressure 0 below the range 1..100
    Put(bad, 161, 500), Put(bad, 163, 2); // a range upside down
    Put(bad, 2, 0), Put(bad, 183, 700);
    std::memset(bad.data() + 13, 'A', 42);
    st = ReadBrushBlock(bad.data(), tip);
    EXPECT_EQ(st.values[1].value, 1);
    EXPECT_EQ(st.values[0].low, 100);
    EXPECT_EQ(st.values[0].value, 100);
    EXPECT_EQ(st.values[0].label, std::string(42, 'A'));
    EXPECT_EQ(st.tip.size, 1);
    EXPECT_EQ(st.tip.softness, 100);
}
