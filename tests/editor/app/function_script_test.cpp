// The function libraries a user reaches with the mouse and the menus, end
// to end: the editor started headless by its launcher on a picture, a
// session script that drags the gradient tool, fills a selection from the
// Area menu (with the background colour, or a pattern chosen in the pattern
// dialog), opens the histogram window, and maps, flips and turns the
// picture from the Image menu, and the screen it leaves read back (at 1:1
// on a 24-bit screen the document shows the picture's own colours).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/harness/harness.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/editor/app/reference_pictures.h"
#include "tests/platform/backend/png_read.h"

namespace {

namespace fs = std::filesystem;
using editortest::Rgb;

// Larger than the document's client area, so that it is shown from its
// top-left corner: image and client points agree.
constexpr int kWidth = 1200, kHeight = 900;
constexpr int kPatternWidth = 7, kPatternHeight = 5;

DWORD Colour(int x, int y) { return RGB((x * 7) ^ (y * 3), (x * 5 + y * 11) & 0xFF, (x ^ (y * 13)) & 0xFF); }
DWORD PatternColour(int x, int y) { return RGB(30 * x + 20, 45 * y + 10, (x * 37 + y * 53) & 0xFF); }

// Whether two colours differ by at most `tolerance` in each channel.
bool Near(DWORD a, DWORD b, int tolerance)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
        std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
        std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

std::string Hex(DWORD c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06lx", static_cast<unsigned long>(c));
    return text;
}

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
    // The selection: the 100 x 100 pixels from (300, 200).
    const std::string select = Tool(1) + "drag " + At(300, 200) + " " + At(400, 300) + "\n";
    const std::string choose = "key Alt+A\nkey P\ntype C:\\PAT.BMP\nkey Enter\nwait\n";
    // Fitted: stretched over the selection as ImageMagick's bilinear resize
    // (a triangle filter when enlarging) does it.
    Rgb fitted;
    ASSERT_TRUE(editortest::ReadWithImageMagick(
        (dir / "root" / "PAT.BMP").string(), "-filter Triangle -resize 100x100!", fitted));
    struct Case {
        const char* name;
        std::string actions;
        std::function<DWORD(int, int)> inside; // at a point of the selection
        int tolerance;
    } cases[] = {
        {"background colour", select + "key Alt+A\nkey F\nkey B\n", [](int, int) { return RGB(255, 255, 255); }, 0},
        // The pattern chosen in the pattern dialog, then laid at its own size
        // (Not Adjusted) or fitted to the selection (Adjusted).
        {"pattern at its own size", choose + select + "key Alt+A\nkey F\nkey P\nkey Down\nkey Enter\n",
            [](int x, int y) { return PatternColour((x - 300) % kPatternWidth, (y - 200) % kPatternHeight); }, 0},
        {"pattern fitted", choose + select + "key Alt+A\nkey F\nkey P\nkey Enter\n",
            [&](int x, int y) {
                return RGB(editortest::At(fitted, x - 300, y - 200, 0), editortest::At(fitted, x - 300, y - 200, 1),
                    editortest::At(fitted, x - 300, y - 200, 2));
            },
            2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backendtest::Rgb shot;
        ASSERT_TRUE(RunScript(c.actions, shot));
        for (int y = 205; y < 295; y += 7)
            for (int x = 305; x < 395; x += 9) {
                const DWORD got = Shown(shot, x, y), want = c.inside(x, y);
                ASSERT_TRUE(Near(got, want, c.tolerance))
                    << Hex(got) << " for " << Hex(want) << " at " << x << "," << y;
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

// The picture turned clockwise by `degrees` about its centre and sampled
// between pixel centres: its colour at picture point (x, y), the colour
// underneath where that point comes from well outside the picture (the
// turned box is shaped by its mask), nothing on the soft edge between.
std::optional<DWORD> TurnedByAngle(double degrees, int x, int y)
{
    const double r = degrees * std::acos(-1.0) / 180, c = std::cos(r), s = std::sin(r);
    const double dx = x + 0.5 - kWidth / 2.0, dy = y + 0.5 - kHeight / 2.0;
    const double sx = c * dx + s * dy + kWidth / 2.0 - 0.5, sy = -s * dx + c * dy + kHeight / 2.0 - 0.5;
    if (sx < -2 || sy < -2 || sx > kWidth + 1 || sy > kHeight + 1) return Colour(x, y);
    if (sx < 1 || sy < 1 || sx > kWidth - 2 || sy > kHeight - 2) return std::nullopt;
    const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
    const double fx = sx - x0, fy = sy - y0;
    int rgb[3];
    for (int k = 0; k < 3; ++k) {
        const auto v = [k](int px, int py) {
            const DWORD p = Colour(px, py);
            return double(k == 0 ? GetRValue(p) : k == 1 ? GetGValue(p) : GetBValue(p));
        };
        const double top = v(x0, y0) * (1 - fx) + v(x0 + 1, y0) * fx;
        const double bottom = v(x0, y0 + 1) * (1 - fx) + v(x0 + 1, y0 + 1) * fx;
        rgb[k] = int(std::lround(top * (1 - fy) + bottom * fy));
    }
    return RGB(rgb[0], rgb[1], rgb[2]);
}

// The Image menu's own libraries from the keyboard: from the Map popup
// colour inversion, equalisation and the threshold and posterizing (their
// settings typed into their dialogs); the flips; and the turns of
// everything selected, by quarters, a half, a typed angle or the angle of a
// line dragged with the free turn's tool. A turned box floats centred where the picture was:
// a quarter turn of this wide picture stands 150 pixels in from its left
// and right edges, the picture itself showing beside it.
TEST_F(FunctionScript, TheImageMenuMapsFlipsAndTurns)
{
    Rgb original;
    ASSERT_TRUE(editortest::ReadWithImageMagick(picture, "", original));
    const auto from = [](const Rgb& p, int x, int y) {
        return RGB(editortest::At(p, x, y, 0), editortest::At(p, x, y, 1), editortest::At(p, x, y, 2));
    };
    const Rgb equalised = editortest::Equalise(original), threshold = editortest::Threshold(original, 100);
    const auto invert = [](DWORD c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); };
    const auto two = [](DWORD c) {
        const auto level = [](int v) { return v >= 128 ? 255 : 0; };
        return RGB(level(GetRValue(c)), level(GetGValue(c)), level(GetBValue(c)));
    };
    // Where a quarter turn's box starts on the picture.
    constexpr int kLeft = (kWidth - kHeight) / 2, kTop = (kHeight - kWidth) / 2;
    const auto beside = [](int x, int y, DWORD turned) { return x < kLeft ? Colour(x, y) : turned; };
    struct Case {
        const char* name;
        std::string actions;
        std::function<std::optional<DWORD>(int, int)> expected;
        int tolerance;
    } cases[] = {
        {"invert", "key Alt+I\nkey M\nkey I\n", [&](int x, int y) { return invert(Colour(x, y)); }, 0},
        {"equalise", "key Alt+I\nkey M\nkey H\n", [&](int x, int y) { return from(equalised, x, y); }, 0},
        {"threshold at 100", "key Alt+I\nkey M\nkey T\ntype 100\nkey Enter\n",
            [&](int x, int y) { return from(threshold, x, y); }, 0},
        {"posterize to 2 levels", "key Alt+I\nkey M\nkey P\ntype 2\nkey Enter\n",
            [&](int x, int y) { return two(Colour(x, y)); }, 0},
        {"flip left-right", "key Alt+I\nkey F\nkey L\n", [](int x, int y) { return Colour(kWidth - 1 - x, y); }, 0},
        {"flip up-down", "key Alt+I\nkey F\nkey U\n", [](int x, int y) { return Colour(x, kHeight - 1 - y); }, 0},
        {"quarter turn right of the selection", "key Alt+A\nkey A\nkey Alt+I\nkey R\nkey R\n",
            [&](int x, int y) { return beside(x, y, Colour(y - kTop, kHeight - 1 - (x - kLeft))); }, 0},
        {"quarter turn left of the selection", "key Alt+A\nkey A\nkey Alt+I\nkey R\nkey L\n",
            [&](int x, int y) { return beside(x, y, Colour(kWidth - 1 - (y - kTop), x - kLeft)); }, 0},
        {"half turn of the selection", "key Alt+A\nkey A\nkey Alt+I\nkey R\nkey M\n",
            [](int x, int y) { return Colour(kWidth - 1 - x, kHeight - 1 - y); }, 0},
        // The free turn: the angle of a line dragged with its tool.
        {"free turn along a line straight down",
            "key Alt+A\nkey A\nkey Alt+I\nkey R\nkey F\ndrag " + At(300, 100) + " " + At(300, 300) + "\n",
            [&](int x, int y) { return beside(x, y, Colour(y - kTop, kHeight - 1 - (x - kLeft))); }, 0},
        {"free turn along a line 3 down for 4 across",
            "key Alt+A\nkey A\nkey Alt+I\nkey R\nkey F\ndrag " + At(100, 100) + " " + At(500, 400) + "\n",
            [](int x, int y) { return TurnedByAngle(std::atan2(3.0, 4.0) * 180 / std::acos(-1.0), x, y); }, 2},
        // Each is one step Edit Undo takes back.
        {"threshold undone", "key Alt+I\nkey M\nkey T\ntype 100\nkey Enter\nkey Alt+E\nkey U\n",
            [](int x, int y) { return Colour(x, y); }, 0},
        {"quarter turn undone", "key Alt+A\nkey A\nkey Alt+I\nkey R\nkey R\nkey Alt+E\nkey U\n",
            [](int x, int y) { return Colour(x, y); }, 0},
        {"turn by a typed 30 degrees", "key Alt+A\nkey A\nkey Alt+I\nkey R\nkey A\ntype 30\nkey Enter\n",
            [](int x, int y) { return TurnedByAngle(30, x, y); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backendtest::Rgb shot;
        ASSERT_TRUE(RunScript(c.actions, shot));
        int checked = 0;
        for (int y = 20; y < 400; y += 37)
            for (int x = 20; x < 600; x += 41) {
                const std::optional<DWORD> want = c.expected(x, y);
                if (!want) continue;
                const DWORD got = Shown(shot, x, y);
                ++checked;
                ASSERT_TRUE(Near(got, *want, c.tolerance))
                    << Hex(got) << " for " << Hex(*want) << " at " << x << "," << y;
            }
        EXPECT_GT(checked, 100);
    }
}

} // namespace
