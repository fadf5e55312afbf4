// The transform handles: each tool's drag rule, and each mode's handle
// dragged through the harness with the result compared against the image
// core's transform called directly on the same pixels and quadrilateral.
#include <array>

#include "editor/window/transform_drag.h"
#include "tests/editor/window/plain_document.h"
#include "tests/editor/window/transform_reference.h"

namespace {

using dochost::Pattern;
using dochost::PlainDocument;
using Quad = std::array<POINT, 4>;

constexpr int W = 120, H = 90;
const RECT kImage{0, 0, W, H};

Quad BoxQuad(const RECT& r)
{
    return {POINT{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
}

bool SameQuad(const Quad& a, const Quad& b)
{
    for (int i = 0; i < 4; ++i)
        if (a[size_t(i)].x != b[size_t(i)].x || a[size_t(i)].y != b[size_t(i)].y) return false;
    return true;
}

TEST(TransformDrag, EachToolsRule)
{
    const RECT box{10, 10, 50, 50};
    struct Case {
        int tool, handle;
        POINT p;
        int d;
        bool taken;
        Quad after;
    } cases[] = {
        // Scale keeps the box upright and never turns it inside out.
        {TOOL_SCALE, 0, {5, 8}, 0, true, {POINT{5, 8}, {50, 8}, {50, 50}, {5, 50}}},
        {TOOL_SCALE, 5, {60, 30}, 0, true, {POINT{10, 10}, {60, 10}, {60, 50}, {10, 50}}},
        {TOOL_SCALE, 5, {5, 30}, 0, false, BoxQuad(box)},
        {TOOL_SCALE, 6, {30, 9}, 0, false, BoxQuad(box)},
        // Skew moves the paired corner by the same vector.
        {TOOL_SKEW, 0, {15, 7}, 40, true, {POINT{15, 7}, {50, 10}, {50, 50}, {15, 47}}},
        {TOOL_SKEW, 1, {52, 12}, 40, true, {POINT{12, 12}, {52, 12}, {50, 50}, {10, 50}}},
        {TOOL_SKEW, 0, {15, 60}, 40, false, BoxQuad(box)}, // the pair would leave the picture
        {TOOL_SKEW, 4, {30, 5}, 40, false, BoxQuad(box)}, // corners only
        // Horizontal perspective mirrors about the centre line (d = top + bottom).
        {TOOL_PERSPECTIVE_H, 0, {10, 20}, 60, true, {POINT{10, 20}, {50, 10}, {50, 50}, {10, 40}}},
        {TOOL_PERSPECTIVE_H, 0, {10, 30}, 60, false, BoxQuad(box)},
        {TOOL_PERSPECTIVE_V, 1, {45, 10}, 60, true, {POINT{15, 10}, {45, 10}, {50, 50}, {10, 50}}},
        {TOOL_DISTORT, 2, {70, 60}, 0, true, {POINT{10, 10}, {50, 10}, {70, 60}, {10, 50}}},
        {TOOL_DISTORT, 2, {8, 60}, 0, false, BoxQuad(box)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool * 100 + c.handle);
        Quad q = BoxQuad(box);
        RECT image{0, 0, 120, 90};
        EXPECT_EQ(ts::window::TransformDrag(c.tool, c.handle, c.p, c.d, image, q.data()), c.taken);
        EXPECT_TRUE(SameQuad(q, c.after));
    }
}

class TransformHandles : public PlainDocument {
protected:
    void SetUp() override
    {
        PlainDocument::SetUp();
        doc = OpenPicture(24, W, H);
        ASSERT_TRUE(doc);
        Drag({{20, 20}, {60, 50}});
        ASSERT_EQ(doc->rcMask, box);
    }
    void TearDown() override
    {
        TDibWindow::Info.iTool = TOOL_RECTSEL;
        PlainDocument::TearDown();
    }
    void Enter(int tool)
    {
        TDibWindow::Info.iTool = tool;
        Run([&] { EXPECT_TRUE(doc->EnterSkewMode()); });
    }
    // The picture as the image core transforms the original's box into the
    // quadrilateral, laid over the original through the result's mask.
    TDib* Expected(int tool, const Quad& q)
    {
        TDib* picture = dochost::MakePicture(24, W, H, [](int x, int y) { return DWORD(Pattern(x, y)); });
        EXPECT_TRUE(dochost::TransformByCore(*picture, tool, box, q));
        return picture;
    }
    int Differences(TDib* want)
    {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (PixelAt(x, y) != want->GetPixel(POINT{short(x), short(y)})) ++n;
        return n;
    }
    int FromOriginal()
    {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (PixelAt(x, y) != DWORD(Pattern(x, y))) ++n;
        return n;
    }

    const RECT box{20, 20, 60, 50};
};

TEST_F(TransformHandles, EachModeMatchesTheImageCore)
{
    struct Case {
        int tool, handle;
        POINT to;
        int d;
    } cases[] = {
        {TOOL_SCALE, 2, {80, 70}, 0},
        {TOOL_SKEW, 0, {30, 15}, 30},
        {TOOL_PERSPECTIVE_H, 0, {20, 30}, 70},
        {TOOL_PERSPECTIVE_V, 1, {50, 20}, 80},
        {TOOL_DISTORT, 2, {75, 62}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Enter(c.tool);
        ASSERT_EQ(doc->bSkewMode, 1);
        POINT start = BoxQuad(box)[size_t(c.handle)];
        Drag({start, c.to});
        Quad q = BoxQuad(box);
        ASSERT_TRUE(ts::window::TransformDrag(c.tool, c.handle, c.to, c.d, kImage, q.data()));
        TDib* want = Expected(c.tool, q);
        EXPECT_EQ(Differences(want), 0);
        EXPECT_GT(FromOriginal(), 0);
        EXPECT_EQ(doc->wUndo, UNDO_SKEW | UNDO_DONE);
        // Undo puts the pixels, the box and the handles back.
        Run([&] { doc->DoUndo(); });
        EXPECT_EQ(FromOriginal(), 0);
        EXPECT_EQ(doc->rcMask, box);
        EXPECT_EQ(TDibWindow::Para.ptQuad[0].x, box.left);
        EXPECT_EQ(TDibWindow::Para.ptQuad[2].y, box.bottom);
        Run([&] { doc->DoRedo(); });
        EXPECT_EQ(Differences(want), 0);
        Run([&] { doc->DoUndo(); });
        want->Clear();
        delete want;
    }
}

// Distort drags accumulate on the untransformed pixels: two drags give the
// final quadrilateral applied once; a press that misses every handle keeps
// the result.
TEST_F(TransformHandles, DistortStartsAgainFromTheUntransformedPixels)
{
    Enter(TOOL_DISTORT);
    Drag({{20, 20}, {12, 14}});
    Drag({{60, 50}, {75, 62}});
    Quad q = BoxQuad(box);
    q[0] = POINT{12, 14};
    q[2] = POINT{75, 62};
    TDib* want = Expected(TOOL_DISTORT, q);
    EXPECT_EQ(Differences(want), 0);
    Drag({{100, 80}, {104, 82}});
    EXPECT_EQ(Differences(want), 0);
    EXPECT_EQ(doc->wUndo, UNDO_SKEW | UNDO_DONE);
    want->Clear();
    delete want;
    // Leaving the mode with another tool commits the step.
    TDibWindow::Info.iTool = TOOL_RECTSEL;
    Run([&] { doc->FixChange(); });
    EXPECT_EQ(doc->bSkewMode, 0);
    EXPECT_EQ(doc->wUndo, UNDO_NONE);
}

} // namespace
