// The palette's tools end to end (painting, retouching, the colour picker,
// the ellipse, lasso and wand selections, the hand): the editor started
// headless by its launcher on a picture, a session script that picks a tool
// in the palette and uses it with the mouse, and the screen it leaves read
// back pixel for pixel (at 1:1 on a 24-bit screen the document shows the
// picture's own colours).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/harness/harness.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/platform/backend/png_read.h"

namespace {

namespace fs = std::filesystem;

// Larger than the document's client area, so that it is shown from its
// top-left corner: image and client points agree.
constexpr int kWidth = 1200, kHeight = 900;

DWORD Colour(int x, int y) { return RGB((x * 7) ^ (y * 3), (x * 5 + y * 11) & 0xFF, (x ^ (y * 13)) & 0xFF); }

using Layout = editortest::EditorLayout;

class PaintScript : public editortest::EditorScriptTest {
protected:
    PaintScript() : EditorScriptTest("tsedit-paint") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorScriptTest::SetUp());
        picture = (dir / "PIC.BMP").string();
        editortest::WriteBmp(picture, 24, kWidth, kHeight, Colour);
        layout = editortest::LearnLayout(picture);
    }

    // The palette cell of a tool (two columns of 24 x 24 cells, tool 1 first).
    std::string Tool(int tool) const
    {
        int i = tool - 1;
        return "click " + std::to_string(layout.tools.left + (i % 2) * 24 + 12) + " " +
            std::to_string(layout.tools.top + (i / 2) * 24 + 12) + "\n";
    }
    // A point of the picture on the screen.
    std::string At(int x, int y) const
    {
        return std::to_string(layout.document.left + x) + " " + std::to_string(layout.document.top + y);
    }

    // Runs the editor on the picture with the script; the screen it leaves.
    bool RunScript(const std::string& actions, backendtest::Rgb& shot)
    {
        std::string end = (dir / "end.png").string(), errors;
        int status = EditorScriptTest::Run(
            "--script '" + Write("paint.txt", actions) + "' --screenshot '" + end + "' '" + picture + "'", errors);
        EXPECT_EQ(status, 0) << actions << errors;
        return backendtest::ReadPng(end, 1024, 768, shot);
    }
    // The screen colour of picture point (x, y).
    DWORD Shown(const backendtest::Rgb& shot, int x, int y) const
    {
        const unsigned char* p = shot.at(layout.document.left + x, layout.document.top + y);
        return RGB(p[0], p[1], p[2]);
    }

    std::string picture;
    Layout layout;
};

struct Expect {
    int x, y;
    enum { Black, White, Original, Changed, SourceOf, Between } what; // Between: neither white nor the original
    int sx = 0, sy = 0; // SourceOf: the picture point whose colour it shows
};

TEST_F(PaintScript, EachToolPaintsWhereTheMouseGoes)
{
    ASSERT_GT(layout.document.right - layout.document.left, 600);
    ASSERT_GT(layout.document.bottom - layout.document.top, 400);
    struct Case {
        const char* name;
        std::string script;
        std::vector<Expect> expect;
    } cases[] = {
        {"pencil", Tool(10) + "drag " + At(300, 200) + " " + At(340, 200) + "\n",
            {{300, 200, Expect::Black}, {340, 200, Expect::Black}, {305, 200, Expect::Original}}},
        {"brush", Tool(13) + "drag " + At(300, 200) + " " + At(380, 200) + "\n",
            {{340, 200, Expect::Black}, {380, 203, Expect::Black}, {340, 220, Expect::Original}}},
        // Two strokes are one step: Edit Undo gives the picture back.
        {"brush undone",
            Tool(13) + "drag " + At(300, 200) + " " + At(380, 200) + "\ndrag " + At(300, 300) + " " + At(380, 300) +
                "\nkey Alt+E\nkey U\n",
            {{340, 200, Expect::Original}, {380, 300, Expect::Original}}},
        // Its dialog (a double click on its button): a square tip of 30
        // pixels with a hard edge paints a band 30 pixels high, square at its
        // ends.
        {"square brush of 30",
            "dbl" + Tool(13) +
                "key Alt+H\nkey Down\nkey Alt+Z\nkey Home\nkey Shift+End\ntype 30\nkey Alt+F\nkey Home\n"
                "key Shift+End\ntype 0\nkey Enter\ndrag " +
                At(300, 200) + " " + At(380, 200) + "\n",
            {{340, 200, Expect::Black}, {340, 186, Expect::Black}, {340, 213, Expect::Black}, {393, 213, Expect::Black},
                {340, 182, Expect::Original}, {340, 218, Expect::Original}}},
        {"airbrush", Tool(14) + "drag " + At(300, 200) + " " + At(380, 200) + "\n",
            {{380, 200, Expect::Changed}, {340, 220, Expect::Original}}},
        {"eraser", Tool(11) + "drag " + At(300, 200) + " " + At(380, 200) + "\n",
            {{340, 200, Expect::White}, {380, 198, Expect::White}, {340, 220, Expect::Original}}},
        {"line", Tool(9) + "drag " + At(300, 250) + " " + At(400, 250) + "\n",
            {{300, 250, Expect::Black}, {357, 250, Expect::Black}, {357, 252, Expect::Original}}},
        // The width dialog takes 25 as 10: a line ten pixels wide.
        {"wide line",
            Tool(9) + "click " + At(600, 100) + " right\nkey Home\nkey Shift+End\ntype 25\nkey Enter\ndrag " +
                At(300, 250) + " " + At(400, 250) + "\n",
            {{350, 254, Expect::Black}, {350, 246, Expect::Black}, {350, 257, Expect::Original},
                {350, 243, Expect::Original}}},
        {"bucket", Tool(7) + "click " + At(500, 400) + "\n",
            {{0, 0, Expect::Black}, {500, 400, Expect::Black}, {650, 450, Expect::Black}}},
        {"bucket in a selection",
            Tool(1) + "drag " + At(450, 350) + " " + At(550, 450) + "\n" + Tool(7) + "click " + At(500, 400) + "\n",
            {{460, 360, Expect::Black}, {540, 440, Expect::Black}, {440, 400, Expect::Original},
                {500, 460, Expect::Original}}},
        // At no tolerance (set in its dialog) the bucket fills a white box
        // and nothing around it.
        {"bucket at no tolerance",
            Tool(1) + "drag " + At(400, 200) + " " + At(500, 300) + "\nkey Alt+A\nkey F\nkey B\nkey Alt+A\nkey N\n" +
                "dbl" + Tool(7) + "key Alt+T\nkey Home\nkey Shift+End\ntype 0\nkey Enter\nclick " + At(450, 250) + "\n",
            {{450, 250, Expect::Black}, {403, 203, Expect::Black}, {497, 297, Expect::Black},
                {395, 250, Expect::Original}, {450, 305, Expect::Original}}},
        {"fill", Tool(1) + "drag " + At(450, 350) + " " + At(550, 450) + "\nkey Alt+A\nkey F\nkey F\n",
            {{460, 360, Expect::Black}, {540, 440, Expect::Black}, {440, 400, Expect::Original}}},
        {"blur", Tool(17) + "drag " + At(300, 200) + " " + At(380, 200) + "\n",
            {{340, 200, Expect::Changed}, {340, 220, Expect::Original}}},
        {"smudge", Tool(16) + "drag " + At(300, 200) + " " + At(340, 200) + "\n",
            {{320, 200, Expect::Changed}, {320, 220, Expect::Original}}},
        {"clone",
            Tool(15) + "drag " + At(100, 100) + " " + At(300, 100) + " Shift+left\n" + "drag " + At(500, 300) + " " +
                At(520, 300) + "\n",
            {{520, 300, Expect::SourceOf, 320, 300}, {510, 302, Expect::SourceOf, 310, 302},
                {520, 320, Expect::Original}}},
        // The colour picker takes the foreground colour the pencil then draws.
        {"colour picker",
            Tool(12) + "click " + At(200, 100) + "\n" + Tool(10) + "drag " + At(300, 200) + " " + At(340, 200) + "\n",
            {{300, 200, Expect::SourceOf, 200, 100}, {340, 200, Expect::SourceOf, 200, 100},
                {305, 202, Expect::Original}}},
        // The selection tools, each selection cut to the background colour.
        {"ellipse selection cut", Tool(2) + "drag " + At(400, 200) + " " + At(500, 300) + "\nkey Shift+Delete\n",
            {{450, 250, Expect::White}, {405, 250, Expect::White}, {450, 295, Expect::White},
                {403, 203, Expect::Original}, {497, 297, Expect::Original}, {450, 310, Expect::Original}}},
        // A feathered edge (its box ticked with Space, its width typed): the
        // cut fades into the picture across the selection's edge (off the
        // outline drawn on it).
        {"feathered selection cut",
            Tool(1) + "click " + At(600, 100) + " right\nkey Space\nkey Tab\ntype 5\nkey Enter\ndrag " + At(400, 200) +
                " " + At(500, 300) + "\nkey Shift+Delete\n",
            {{450, 250, Expect::White}, {397, 250, Expect::Between}, {450, 302, Expect::Between},
                {390, 250, Expect::Original}, {450, 312, Expect::Original}}},
        // From its settings (the right button; the dialog's controls have no
        // keys of their own): the ellipse drawn from its centre, the second
        // button of the group after the first control.
        {"ellipse from its centre, cut",
            Tool(2) + "click " + At(600, 100) + " right\nkey Tab\nkey Down\nkey Enter\ndrag " + At(450, 250) + " " +
                At(500, 300) + "\nkey Shift+Delete\n",
            {{450, 250, Expect::White}, {410, 250, Expect::White}, {450, 210, Expect::White},
                {490, 290, Expect::Original}, {405, 205, Expect::Original}, {510, 250, Expect::Original}}},
        // A freehand lasso outline: a triangle, dragged along its sides.
        {"lasso selection cut",
            Tool(3) + "drag " + At(400, 200) + " " + At(500, 200) + " " + At(400, 300) + " " + At(400, 200) +
                "\nkey Shift+Delete\n",
            {{420, 220, Expect::White}, {440, 210, Expect::White}, {410, 280, Expect::White},
                {480, 280, Expect::Original}, {470, 260, Expect::Original}, {390, 250, Expect::Original}}},
        // The wand at no tolerance (set in the dialog a double click on it
        // opens) takes the filled box and nothing around it.
        {"magic wand on a filled box, cut",
            Tool(1) + "drag " + At(400, 200) + " " + At(500, 300) + "\nkey Alt+A\nkey F\nkey F\nkey Alt+A\nkey N\n" +
                "dbl" + Tool(4) + "key Alt+T\nkey Home\nkey Shift+End\ntype 0\nkey Enter\nclick " + At(450, 250) +
                "\nkey Shift+Delete\n",
            {{450, 250, Expect::White}, {403, 203, Expect::White}, {497, 297, Expect::White},
                {395, 250, Expect::Original}, {450, 305, Expect::Original}}},
        // The hand moves the view a unit (8 pixels) for each mouse move of
        // its drag (a script's drag comes as four): the picture comes 32
        // pixels up and left.
        {"hand", Tool(5) + "drag " + At(400, 300) + " " + At(304, 204) + "\n",
            {{100, 100, Expect::SourceOf, 132, 132}, {300, 250, Expect::SourceOf, 332, 282},
                {10, 400, Expect::SourceOf, 42, 432}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backendtest::Rgb shot;
        ASSERT_TRUE(RunScript(c.script + "wait\n", shot));
        for (const Expect& e : c.expect) {
            DWORD v = Shown(shot, e.x, e.y);
            switch (e.what) {
            case Expect::Black: EXPECT_EQ(v, 0u) << e.x << "," << e.y; break;
            case Expect::White: EXPECT_EQ(v, 0xFFFFFFu) << e.x << "," << e.y; break;
            case Expect::Original: EXPECT_EQ(v, Colour(e.x, e.y)) << e.x << "," << e.y; break;
            case Expect::Changed: EXPECT_NE(v, Colour(e.x, e.y)) << e.x << "," << e.y; break;
            case Expect::SourceOf: EXPECT_EQ(v, Colour(e.sx, e.sy)) << e.x << "," << e.y; break;
            case Expect::Between:
                EXPECT_NE(v, 0xFFFFFFu) << e.x << "," << e.y;
                EXPECT_NE(v, Colour(e.x, e.y)) << e.x << "," << e.y;
                break;
            }
        }
    }
}

} // namespace
