// The function libraries a user reaches with the mouse and the menus, end
// to end: the editor started headless by its launcher on a picture, a
// session script that drags the gradient tool, fills a selection from the
// Area menu (with the background colour, or a pattern chosen in the pattern
// dialog) and opens the histogram window, and the screen it leaves read
// back (at 1:1 on a 24-bit screen the document shows the picture's own
// colours).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/harness/harness.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/platform/backend/png_read.h"

namespace {

namespace fs = std::filesystem;

// Larger than the document's client area, so that it is shown from its
// top-left corner: image and client points agree.
constexpr int kWidth = 1200, kHeight = 900;
constexpr int kPatternWidth = 7, kPatternHeight = 5;

DWORD Colour(int x, int y) { return RGB((x * 7) ^ (y * 3), (x * 5 + y * 11) & 0xFF, (x ^ (y * 13)) & 0xFF); }
DWORD PatternColour(int x, int y) { return RGB(30 * x + 20, 45 * y + 10, (x * 37 + y * 53) & 0xFF); }

class FunctionScript : public editortest::EditorScriptTest {
protected:
    FunctionScript() : EditorScriptTest("tsedit-functions") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorScriptTest::SetUp());
        picture = (dir / "PIC.BMP").string();
        editortest::WriteBmp(picture, 24, kWidth, kHeight, Colour);
        editortest::WriteBmp((dir / "root" / "PAT.BMP").string(), 24, kPatternWidth, kPatternHeight, PatternColour);
        LearnLayout();
    }

    // Where the palette and the document are, learnt from the same program
    // on the same picture in the harness.
    void LearnLayout()
    {
        const editortest::EditorLayout l = editortest::LearnLayout(picture);
        tools = l.tools;
        document = l.document;
    }
    // The palette cell of a tool (two columns of 24 x 24 cells, tool 1 first).
    std::string Tool(int tool) const
    {
        int i = tool - 1;
        return "click " + std::to_string(tools.left + (i % 2) * 24 + 12) + " " +
            std::to_string(tools.top + (i / 2) * 24 + 12) + "\n";
    }
    // A point of the picture on the screen.
    std::string At(int x, int y) const
    {
        return std::to_string(document.left + x) + " " + std::to_string(document.top + y);
    }
    // Runs the editor on the picture with the script; the screen it leaves.
    bool RunScript(const std::string& actions, backendtest::Rgb& shot)
    {
        std::string end = (dir / "end.png").string(), errors;
        int status = EditorScriptTest::Run(
            "--script '" + Write("script.txt", actions + "wait\n") + "' --screenshot '" + end + "' '" + picture + "'",
            errors);
        EXPECT_EQ(status, 0) << actions << errors;
        return backendtest::ReadPng(end, 1024, 768, shot);
    }
    static DWORD At(const backendtest::Rgb& shot, int x, int y)
    {
        const unsigned char* p = shot.at(x, y);
        return RGB(p[0], p[1], p[2]);
    }
    // The screen colour of picture point (x, y).
    DWORD Shown(const backendtest::Rgb& shot, int x, int y) const
    {
        return At(shot, document.left + x, document.top + y);
    }

    std::string picture;
    RECT tools{}, document{};
};

TEST_F(FunctionScript, TheGradientToolBlendsAlongItsLine)
{
    // Foreground black to background white, from x 100 to x 500.
    backendtest::Rgb shot;
    ASSERT_TRUE(RunScript(Tool(8) + "drag " + At(100, 150) + " " + At(500, 150) + "\n", shot));
    EXPECT_EQ(Shown(shot, 50, 300), RGB(0, 0, 0)) << "before the start";
    EXPECT_EQ(Shown(shot, 100, 20), RGB(0, 0, 0));
    EXPECT_EQ(Shown(shot, 300, 150), RGB(128, 128, 128)) << "half way";
    EXPECT_EQ(Shown(shot, 200, 400), RGB(64, 64, 64)) << "a quarter of the way";
    EXPECT_EQ(Shown(shot, 500, 10), RGB(255, 255, 255));
    EXPECT_EQ(Shown(shot, 600, 300), RGB(255, 255, 255)) << "past the end";
}

TEST_F(FunctionScript, TheAreaMenuFillsTheSelection)
{
    const std::string select = Tool(1) + "drag " + At(300, 200) + " " + At(400, 300) + "\n";
    struct Case {
        const char* name;
        std::string actions;
        bool pattern;
    } cases[] = {
        {"background colour", select + "key Alt+A\nkey F\nkey B\n", false},
        // The pattern chosen in the pattern dialog, then laid at its own size.
        {"pattern",
            "key Alt+A\nkey P\ntype C:\\PAT.BMP\nkey Enter\nwait\n" + select +
                "key Alt+A\nkey F\nkey P\nkey Down\nkey Enter\n",
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backendtest::Rgb shot;
        ASSERT_TRUE(RunScript(c.actions, shot));
        for (int y = 205; y < 295; y += 7)
            for (int x = 305; x < 395; x += 9) {
                const DWORD want = c.pattern ? PatternColour((x - 300) % kPatternWidth, (y - 200) % kPatternHeight)
                                             : RGB(255, 255, 255);
                ASSERT_EQ(Shown(shot, x, y), want) << x << "," << y;
            }
        EXPECT_EQ(Shown(shot, 290, 250), Colour(290, 250)) << "outside the selection";
        EXPECT_EQ(Shown(shot, 350, 310), Colour(350, 310));
    }
}

TEST_F(FunctionScript, TheHistogramWindowOpensFromTheImageMenu)
{
    backendtest::Rgb shot;
    ASSERT_TRUE(RunScript("key Alt+I\nkey H\n", shot));
    // Its bars: the brightness in grey, somewhere in front of the document.
    int bars = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) bars += At(shot, x, y) == RGB(96, 96, 96);
    EXPECT_GT(bars, 500);
}

// The Image menu's own libraries from the keyboard: colour inversion and
// posterizing (the levels typed into its dialog) from the Map popup, the
// left-right flip, and a half turn of everything selected.
TEST_F(FunctionScript, TheImageMenuInvertsPosterizesFlipsAndTurns)
{
    const auto invert = [](DWORD c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); };
    const auto two = [](DWORD c) {
        const auto level = [](int v) { return v >= 128 ? 255 : 0; };
        return RGB(level(GetRValue(c)), level(GetGValue(c)), level(GetBValue(c)));
    };
    struct Case {
        const char* name;
        std::string actions;
        std::function<DWORD(int, int)> expected;
    } cases[] = {
        {"invert", "key Alt+I\nkey M\nkey I\n", [&](int x, int y) { return invert(Colour(x, y)); }},
        {"posterize to 2 levels", "key Alt+I\nkey M\nkey P\ntype 2\nkey Enter\n",
            [&](int x, int y) { return two(Colour(x, y)); }},
        {"flip left-right", "key Alt+I\nkey F\nkey L\n", [](int x, int y) { return Colour(kWidth - 1 - x, y); }},
        {"half turn of the selection", "key Alt+A\nkey A\nkey Alt+I\nkey R\nkey M\n",
            [](int x, int y) { return Colour(kWidth - 1 - x, kHeight - 1 - y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backendtest::Rgb shot;
        ASSERT_TRUE(RunScript(c.actions, shot));
        for (int y = 20; y < 400; y += 37)
            for (int x = 20; x < 600; x += 41) ASSERT_EQ(Shown(shot, x, y), c.expected(x, y)) << x << "," << y;
    }
}

} // namespace
