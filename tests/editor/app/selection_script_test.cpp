// Selections and their edit steps in the editor as a user runs them from a
// session script: a rectangle dragged over the picture, cut with Shift+Del,
// undone with Alt+Backspace, redone from the Edit menu, pasted with
// Shift+Ins at a click, everything selected, the selection inverted and
// nothing selected from the Area menu, a selection made from a grey
// document's alpha channel, and a selection enlarged, skewed, distorted and
// put in perspective by its handles; each step read back from a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/editor/window/transform_reference.h"
#include "tests/platform/backend/png_read.h"

namespace {

namespace fs = std::filesystem;

DWORD Colour(int x, int y) { return DWORD(RGB(x * 3, y * 5, 128)); }

class SelectionScript : public editortest::EditorScriptTest {
protected:
    SelectionScript() : EditorScriptTest("tsedit-selection") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorScriptTest::SetUp());
        editortest::WriteBmp((dir / "pic.bmp").string(), 24, 64, 48, Colour);
    }

    // Runs the editor headless on the picture with `script`; its exit status.
    int Run(const std::string& script, std::string& errors)
    {
        return EditorScriptTest::Run(
            "--script '" + Write("script.txt", script) + "' '" + (dir / "pic.bmp").string() + "'", errors);
    }
    std::string Shot(const std::string& name) { return (dir / (name + ".png")).string(); }
    backendtest::Rgb Read(const std::string& name)
    {
        backendtest::Rgb shot;
        EXPECT_TRUE(backendtest::ReadPng(Shot(name), 1024, 768, shot)) << name;
        return shot;
    }
    // The screen colour of picture pixel (x, y).
    COLORREF At(const backendtest::Rgb& shot, int x, int y)
    {
        const unsigned char* p = shot.at(x0 + x, y0 + y);
        return RGB(p[0], p[1], p[2]);
    }
    // Where picture pixel (0, 0) shows, from a first run.
    void FindPicture()
    {
        std::string errors;
        ASSERT_EQ(Run("screenshot " + Shot("first") + "\n", errors), 0) << errors;
        ASSERT_TRUE(FindPictureIn(Read("first"))) << "the picture is not on the screen";
    }
    // Where picture pixel (0, 0) shows on `shot`, kept in x0, y0.
    bool FindPictureIn(const backendtest::Rgb& shot)
    {
        for (int y = 0; y + 1 < shot.height; ++y)
            for (int x = 0; x + 1 < shot.width; ++x) {
                const unsigned char* p = shot.at(x, y);
                const unsigned char* q = shot.at(x + 1, y);
                if (p[0] == 0 && p[1] == 0 && p[2] == 128 && q[0] == 3 && q[1] == 0 &&
                    (x == 0 || shot.at(x - 1, y)[2] != 128)) {
                    x0 = x, y0 = y;
                    return true;
                }
            }
        return false;
    }
    std::string Point(int x, int y) { return std::to_string(x0 + x) + " " + std::to_string(y0 + y); }

    int x0 = -1, y0 = -1;
};

TEST_F(SelectionScript, CutUndoRedoPasteSelectAllInvert)
{
    FindPicture();
    const COLORREF white = RGB(255, 255, 255);
    std::string script = "drag " + Point(10, 10) + " " + Point(40, 30) + "\n" +
        "key Shift+Delete\n"
        "screenshot " +
        Shot("cut") + "\n" +
        "key Alt+Backspace\n"
        "screenshot " +
        Shot("undone") + "\n" +
        "key Alt+E\n"
        "key R\n"
        "screenshot " +
        Shot("redone") + "\n" +
        "key Shift+Insert\n"
        "click " +
        Point(45, 2) + "\n" + "screenshot " + Shot("pasted") + "\n" +
        "key Alt+A\n"
        "key A\n"
        "key Alt+A\n"
        "key I\n"
        "key Shift+Delete\n"
        "screenshot " +
        Shot("inverted") + "\n" + "drag " + Point(2, 32) + " " + Point(20, 44) + "\n" +
        "key Alt+A\n"
        "key N\n"
        "key Shift+Delete\n"
        "screenshot " +
        Shot("none") + "\n";
    std::string errors;
    ASSERT_EQ(Run(script, errors), 0) << errors;
    EXPECT_EQ(errors, "");

    backendtest::Rgb cut = Read("cut"), undone = Read("undone"), redone = Read("redone"), pasted = Read("pasted"),
                     inverted = Read("inverted");
    for (POINT p : {POINT{15, 15}, POINT{35, 25}}) {
        SCOPED_TRACE(p.x);
        EXPECT_EQ(At(cut, p.x, p.y), white);
        EXPECT_EQ(At(undone, p.x, p.y), Colour(p.x, p.y));
        EXPECT_EQ(At(redone, p.x, p.y), white);
    }
    EXPECT_EQ(At(cut, 5, 5), Colour(5, 5));
    // The cut pixels at the click (cut at the picture's right edge).
    EXPECT_EQ(At(pasted, 50, 6), Colour(15, 14));
    EXPECT_EQ(At(pasted, 60, 20), Colour(25, 28));
    EXPECT_EQ(At(pasted, 44, 6), Colour(44, 6));
    // Everything selected, then inverted: nothing is selected, so Cut does nothing.
    EXPECT_EQ(At(inverted, 50, 6), Colour(15, 14));
    EXPECT_EQ(At(inverted, 5, 40), Colour(5, 40));
    // A new selection, then Select None: Cut again does nothing.
    backendtest::Rgb none = Read("none");
    EXPECT_EQ(At(none, 10, 40), Colour(10, 40));
    EXPECT_EQ(At(none, 3, 33), Colour(3, 33));
}

TEST_F(SelectionScript, EnlargeBySelectionHandles)
{
    FindPicture();
    // A selection of (10, 10)-(30, 20), Image > Shape > Enlarge/Reduce,
    // the bottom-right handle dragged to (50, 40).
    std::string script = "drag " + Point(10, 10) + " " + Point(30, 20) + "\n" +
        "key Alt+I\n"
        "key S\n"
        "key E\n"
        "drag " +
        Point(30, 20) + " " + Point(50, 40) + "\n" + "screenshot " + Shot("enlarged") + "\n";
    std::string errors;
    ASSERT_EQ(Run(script, errors), 0) << errors;
    backendtest::Rgb shot = Read("enlarged");
    // The 20 x 10 box now spans 40 x 30: pixel (10 + 2i, 10 + 3j) shows (10 + i, 10 + j).
    for (POINT p : {POINT{14, 16}, POINT{30, 31}, POINT{44, 34}}) {
        SCOPED_TRACE(p.x);
        int sx = 10 + (p.x - 10) / 2, sy = 10 + (p.y - 10) / 3;
        EXPECT_EQ(At(shot, p.x, p.y), Colour(sx, sy));
    }
    EXPECT_EQ(At(shot, 55, 45), Colour(55, 45));
}

// Channel > Alpha Channel > Select Alpha Channel from a grey document: the
// picture brought to the front from the Window menu's list, the grey
// picture whose left half is white chosen in the dialog, and Cut takes that
// half.
TEST_F(SelectionScript, TheAlphaChannelSelectsFromAGreyDocument)
{
    editortest::WriteBmp((dir / "half.bmp").string(), 8, 64, 48, [](int x, int) { return x < 32 ? 255u : 0u; });
    const std::string script = Write("alpha.txt",
        "key Alt+W\nkey 1\nwait\nscreenshot " + Shot("front") +
            "\nkey Alt+C\nkey A\nkey G\nkey Enter\nkey Shift+Delete\nwait\nscreenshot " + Shot("cut") + "\n");
    std::string errors;
    ASSERT_EQ(EditorScriptTest::Run("--script '" + script + "' '" + (dir / "pic.bmp").string() + "' '" +
                      (dir / "half.bmp").string() + "'",
                  errors),
        0)
        << errors;
    backendtest::Rgb front = Read("front"), cut = Read("cut");
    ASSERT_TRUE(FindPictureIn(front)) << "the picture is in front";
    // Inside the selection's outline, and beside it.
    for (POINT p : {POINT{2, 2}, POINT{10, 20}, POINT{29, 45}}) EXPECT_EQ(At(cut, p.x, p.y), RGB(255, 255, 255));
    for (POINT p : {POINT{35, 2}, POINT{40, 20}, POINT{63, 47}}) EXPECT_EQ(At(cut, p.x, p.y), Colour(p.x, p.y));
}

// Distance of point p from the segment a-b.
double FromSegment(double px, double py, POINT a, POINT b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, n = dx * dx + dy * dy;
    const double t = n == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / n, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// The other modes of Image > Shape, each from its key: a selection of
// (10, 10)-(50, 40), one handle dragged, and the screen compared with the
// image core's own transform of the box into the quadrilateral the drag
// makes (away from the handles and the outlines drawn over it).
TEST_F(SelectionScript, EachShapeModeByItsHandle)
{
    FindPicture();
    const RECT box{10, 10, 50, 40};
    using Quad = std::array<POINT, 4>;
    struct Case {
        const char* name;
        const char* key;
        int tool;
        POINT from, to;
        Quad shape; // what the drag makes of the box
    } cases[] = {
        // The paired corner moves with the handle.
        {"skew", "S", TOOL_SKEW, {10, 10}, {10, 4}, {POINT{10, 4}, {50, 10}, {50, 40}, {10, 34}}},
        {"distort", "T", TOOL_DISTORT, {50, 40}, {58, 46}, {POINT{10, 10}, {50, 10}, {58, 46}, {10, 40}}},
        // The paired corner mirrors the handle about the box's centre line.
        {"perspective horizontal", "H", TOOL_PERSPECTIVE_H, {10, 10}, {10, 16},
            {POINT{10, 16}, {50, 10}, {50, 40}, {10, 34}}},
        {"perspective vertical", "V", TOOL_PERSPECTIVE_V, {50, 10}, {44, 10},
            {POINT{16, 10}, {44, 10}, {50, 40}, {10, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = "drag " + Point(10, 10) + " " + Point(50, 40) + "\nkey Alt+I\nkey S\nkey " + c.key +
            "\ndrag " + Point(c.from.x, c.from.y) + " " + Point(c.to.x, c.to.y) + "\nscreenshot " + Shot("shape") +
            "\n";
        std::string errors;
        ASSERT_EQ(Run(script, errors), 0) << errors;
        backendtest::Rgb shot = Read("shape");
        TDib want(24, 64, 48);
        ASSERT_TRUE(want.hDib);
        for (int y = 0; y < 48; ++y) {
            BYTE* row = want.GetLinePointer(DWORD(y));
            for (int x = 0; x < 64; ++x) {
                const DWORD v = Colour(x, y);
                row[3 * x] = GetBValue(v), row[3 * x + 1] = GetGValue(v), row[3 * x + 2] = GetRValue(v);
            }
        }
        ASSERT_TRUE(dochost::TransformByCore(want, c.tool, box, c.shape));
        const Quad& q = c.shape;
        const RECT dst{
            std::min(q[0].x, q[3].x), std::min(q[0].y, q[1].y), std::max(q[1].x, q[2].x), std::max(q[2].y, q[3].y)};
        const Quad frame{
            POINT{dst.left, dst.top}, {dst.right, dst.top}, {dst.right, dst.bottom}, {dst.left, dst.bottom}};
        int checked = 0, moved = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // Not under a handle (at the corners of the shape and of its
                // box) or an outline (the shape's and its box's edges).
                bool covered = false;
                for (const Quad* outline : {&q, &frame})
                    for (int k = 0; k < 4; ++k) {
                        const POINT a = (*outline)[std::size_t(k)], b = (*outline)[std::size_t((k + 1) % 4)];
                        covered |= std::max(std::abs(x - a.x), std::abs(y - a.y)) <= 6 || FromSegment(x, y, a, b) < 2;
                    }
                if (covered) continue;
                ++checked;
                moved += want.GetPixel(POINT{std::int16_t(x), std::int16_t(y)}) != Colour(x, y);
                ASSERT_EQ(At(shot, x, y), want.GetPixel(POINT{std::int16_t(x), std::int16_t(y)})) << x << "," << y;
            }
        EXPECT_GT(checked, 64 * 48 / 2);
        EXPECT_GT(moved, 200) << "the pixels the drag moved are checked";
        want.Clear();
    }
}

} // namespace
