// Zoom factors and their steps, centring and scroll ranges, and the two
// coordinate mappings, on document windows of the test program.
#include "tests/editor/window/dochost_fixture.h"

namespace {

class Zoom : public dochost::Session {
protected:
    // The window's client area made exactly w x h.
    void SizeClient(TDibWindow* doc, int w, int h)
    {
        InProgram([&] {
            RECT outer, inner;
            GetWindowRect(doc->HWindow, &outer);
            GetClientRect(doc->HWindow, &inner);
            // Scroll bars come and go with the ranges: size twice.
            for (int i = 0; i < 3; ++i) {
                GetWindowRect(doc->HWindow, &outer);
                GetClientRect(doc->HWindow, &inner);
                int dw = w - inner.right, dh = h - inner.bottom;
                if (!dw && !dh) break;
                SetWindowPos(doc->HWindow, 0, 0, 0, outer.right - outer.left + dw, outer.bottom - outer.top + dh,
                    SWP_NOMOVE | SWP_NOZORDER);
            }
        });
    }
    int ScaleAfter(TDibWindow* doc, int from, int v)
    {
        int result = 0;
        InProgram([&] {
            doc->iScale = from;
            doc->MySetScale(v);
            result = doc->GetScale();
        });
        return result;
    }
};

TEST_F(Zoom, StepsAndExplicitFactors)
{
    TDibWindow* doc = Open("1", nullptr, [] { return dochost::MakePicture(24, 40, 30, dochost::Pattern); });
    ASSERT_TRUE(doc);
    struct Case {
        int from, v, to;
    } cases[] = {
        // 999 doubles, -999 halves; the factors skip -1 and 0.
        {1, 999, 2},
        {2, 999, 4},
        {9, 999, 16},
        {16, 999, 16},
        {-2, 999, 1},
        {-3, 999, 1},
        {-4, 999, -2},
        {-16, 999, -8},
        {1, -999, -2},
        {2, -999, 1},
        {5, -999, 2},
        {16, -999, 8},
        {-2, -999, -4},
        {-9, -999, -16},
        {-16, -999, -16},
        // 99 one step larger, -99 one step smaller.
        {1, 99, 2},
        {15, 99, 16},
        {16, 99, 16},
        {-2, 99, 1},
        {-3, 99, -2},
        {-16, 99, -15},
        {1, -99, -2},
        {2, -99, 1},
        {16, -99, 15},
        {-2, -99, -3},
        {-15, -99, -16},
        {-16, -99, -16},
        // Explicit factors within -16..16; 0 and beyond leave it; -1 means 1.
        {1, 7, 7},
        {3, -5, -5},
        {4, 16, 16},
        {4, -16, -16},
        {5, 0, 5},
        {5, 17, 5},
        {5, -17, 5},
        {5, -1, 1},
        {-4, -1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleAfter(doc, c.from, c.v), c.to) << c.from << " with " << c.v;
}

// A 320-pixel picture in a 500-pixel client: centred at 1:1; at x2 it is
// 640 pixels, starts at 0 and scrolls 140 pixels in units of 16.
TEST_F(Zoom, OriginAndScrollRangesFollowTheFactor)
{
    TDibWindow* doc = Open(
        "1", nullptr, [] { return dochost::MakePicture(24, 320, 200, dochost::Pattern); }, 560, 500);
    ASSERT_TRUE(doc);
    SizeClient(doc, 500, 400);
    ASSERT_EQ(Client(doc).right, 500);
    EXPECT_EQ(doc->ptOrigin.x, 90);
    EXPECT_EQ(doc->ptOrigin.y, 100);
    EXPECT_EQ(doc->Scroller->XRange, 0);
    EXPECT_EQ(doc->Scroller->XUnit, 8);
    InProgram([&] { doc->SetScale(2); });
    RECT c = Client(doc);
    EXPECT_EQ(doc->ptOrigin.x, 0);
    EXPECT_EQ(doc->Scroller->XUnit, 16);
    EXPECT_EQ(doc->Scroller->XRange, (640 - c.right + 15) / 16);
    EXPECT_EQ(doc->ptOrigin.y, (c.bottom - 400) / 2 > 0 ? (c.bottom - 400) / 2 : 0);
    // Reduced to a third: 106 x 66, centred, unit 8.
    InProgram([&] { doc->SetScale(-3); });
    c = Client(doc);
    EXPECT_EQ(doc->ptOrigin.x, (c.right - 106) / 2);
    EXPECT_EQ(doc->ptOrigin.y, (c.bottom - 66) / 2);
    EXPECT_EQ(doc->Scroller->XUnit, 8);
    EXPECT_EQ(doc->Scroller->XRange, 0);
}

// Image -> client -> image gives the point back at every enlargement and the
// point rounded toward zero to a multiple of the factor at every reduction,
// centred or scrolled.
TEST_F(Zoom, MappingsRoundTripAtEveryFactor)
{
    TDibWindow* doc = Open("1", nullptr, [] { return dochost::MakePicture(24, 3000, 2000, dochost::Pattern); });
    ASSERT_TRUE(doc);
    const POINT points[] = {{0, 0}, {1, 1}, {17, 5}, {999, 1234}, {2999, 1999}, {1500, 7}};
    for (int s = -16; s <= 16; ++s) {
        if (s == 0 || s == -1) continue;
        InProgram([&] {
            doc->SetScale(s);
            doc->Scroller->ScrollTo(3, 2);
        });
        for (POINT p : points) {
            LONG sx = doc->Scroller->XPos * doc->Scroller->XUnit, sy = doc->Scroller->YPos * doc->Scroller->YUnit;
            LONG ex = (s >= 1 ? LONG(p.x) * s : p.x / -s) - sx + doc->ptOrigin.x;
            LONG ey = (s >= 1 ? LONG(p.y) * s : p.y / -s) - sy + doc->ptOrigin.y;
            if (ex > 32767 || ey > 32767) continue; // beyond what a client point can hold
            POINT q = p;
            InProgram([&] { doc->MyLPtoDP(&q, 1); });
            EXPECT_EQ(q.x, ex) << "factor " << s;
            EXPECT_EQ(q.y, ey) << "factor " << s;
            InProgram([&] { doc->MyDPtoLP(&q, 1); });
            POINT want = s >= 1 ? p : POINT{std::int16_t(p.x / -s * -s), std::int16_t(p.y / -s * -s)};
            EXPECT_EQ(q.x, want.x) << "factor " << s << " x " << p.x;
            EXPECT_EQ(q.y, want.y) << "factor " << s << " y " << p.y;
        }
    }
}

// At x16 a 3000-pixel picture is 48000 screen pixels wide: the sums do not
// wrap, and far points clip instead of coming back on the other side.
TEST_F(Zoom, LargeZoomedExtentsDoNotWrap)
{
    TDibWindow* doc = Open("1", nullptr, [] { return dochost::MakePicture(24, 3000, 2500, dochost::Pattern); });
    ASSERT_TRUE(doc);
    InProgram([&] { doc->SetScale(16); });
    RECT c = Client(doc);
    EXPECT_EQ(doc->Scroller->XRange, (48000 - c.right + 127) / 128);
    POINT far{2999, 2499};
    InProgram([&] { doc->MyLPtoDP(&far, 1); });
    EXPECT_EQ(far.x, 32767);
    EXPECT_EQ(far.y, 32767);
    // Scrolled to the end, the last pixel is on the screen where it belongs.
    InProgram([&] { doc->Scroller->ScrollTo(doc->Scroller->XRange, doc->Scroller->YRange); });
    POINT last{2999, 2499};
    InProgram([&] { doc->MyLPtoDP(&last, 1); });
    ASSERT_GE(last.x, 0);
    ASSERT_LT(last.x + 15, c.right);
    EXPECT_EQ(At(doc, last.x + 8, last.y + 8), dochost::Pattern(2999, 2499));
    POINT back = last;
    InProgram([&] { doc->MyDPtoLP(&back, 1); });
    EXPECT_EQ(back.x, 2999);
    EXPECT_EQ(back.y, 2499);
}

} // namespace
