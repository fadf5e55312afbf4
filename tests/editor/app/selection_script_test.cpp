// Selections and their edit steps in the editor as a user runs them from a
// session script: a rectangle dragged over the picture, cut with Shift+Del,
// undone with Alt+Backspace, redone from the Edit menu, pasted with
// Shift+Ins at a click, everything selected, the selection inverted and
// nothing selected from the Area menu, and a selection enlarged by its
// handles; each step read back from a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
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
        backendtest::Rgb shot = Read("first");
        for (int y = 0; y + 1 < shot.height; ++y)
            for (int x = 0; x + 1 < shot.width; ++x) {
                const unsigned char* p = shot.at(x, y);
                const unsigned char* q = shot.at(x + 1, y);
                if (p[0] == 0 && p[1] == 0 && p[2] == 128 && q[0] == 3 && q[1] == 0 &&
                    (x == 0 || shot.at(x - 1, y)[2] != 128)) {
                    x0 = x, y0 = y;
                    return;
                }
            }
        FAIL() << "the picture is not on the screen";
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

} // namespace
