// The filter pack as a person reaches it with the keyboard, end to end: the
// editor started headless by its launcher on a picture, a session script
// that adds the pack through File Add Function, then runs one of its filters
// from its group in the Filter menu with the setting typed into its dialog,
// and the screen it leaves compared with ImageMagick's own operation on the
// same picture, or a plain reference where it has none (at 1:1 on a 24-bit
// screen the document shows the picture's own colours). The launcher runs
// from a program directory of its own, so that the registration writes a
// kvtapp.ini of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/harness/harness.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/editor/app/reference_pictures.h"
#include "tests/platform/backend/png_read.h"
#include "tests/support/program_dir.h"

namespace {

namespace fs = std::filesystem;

// Larger than the document's client area, so that it is shown from its
// top-left corner: image and client points agree.
constexpr int kWidth = 1200, kHeight = 900;

// A dark field with a bright square, a coloured bar and a thin line: hard
// edges for the filters to find, soften or sharpen, and a line one pixel
// wide that a median takes away.
DWORD Colour(int x, int y)
{
    if (x >= 200 && x < 400 && y >= 150 && y < 350) return RGB(240, 230, 220);
    if (y >= 450 && y < 470) return RGB(20, 200, 90);
    if (x == 600 && y >= 100 && y < 400) return RGB(250, 240, 60);
    return RGB(30, 40, 60);
}

class FilterScript : public editortest::EditorScriptTest {
protected:
    FilterScript() : EditorScriptTest("tsedit-filters") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorScriptTest::SetUp());
        // The launcher and the editor's module are copies; the rest are links.
        ASSERT_TRUE(tstest::MirrorProgramDir(TS_PROGRAM_DIR, dir / "bin", {"tsedit", "tsedit.so", "kvtapp.ini"}));
        programDir = (dir / "bin").string();
        picture = (dir / "PIC.BMP").string();
        editortest::WriteBmp(picture, 24, kWidth, kHeight, Colour);
        LearnLayout();
    }
    // Where the document is, learnt from the same program on the same
    // picture in the harness.
    void LearnLayout()
    {
        const editortest::EditorLayout l = editortest::LearnLayout(picture);
        document = l.document;
    }
    // Runs the editor on the picture with the script; the screen it leaves.
    bool RunScript(const std::string& actions, backendtest::Rgb& shot)
    {
        std::string end = (dir / "end.png").string(), errors;
        int status = Run(
            "--script '" + Write("script.txt", actions + "wait\n") + "' --screenshot '" + end + "' '" + picture + "'",
            errors);
        EXPECT_EQ(status, 0) << actions << errors;
        return backendtest::ReadPng(end, 1024, 768, shot);
    }
    std::string picture;
    RECT document{};
};

TEST_F(FilterScript, EachFilterFromTheFilterMenuAfterAddFunction)
{
    editortest::Rgb original;
    ASSERT_TRUE(editortest::ReadWithImageMagick(picture, "", original));
    const auto magick = [this](const char* operation) {
        return [this, operation](const editortest::Rgb&) {
            editortest::Rgb out;
            EXPECT_TRUE(editortest::ReadWithImageMagick(picture, operation, out)) << operation;
            return out;
        };
    };
    struct Case {
        const char* name;
        int item; // in the group's popup
        const char* setting; // typed into its dialog, or null
        std::function<editortest::Rgb(const editortest::Rgb&)> reference;
        int worst;
        double mean;
        int reach = 0; // pixels each side of a hard edge it changes on the screen
    } cases[] = {
        {"gaussian blur of radius 3", 0, "3", magick("-gaussian-blur 0x3"), 2, 0.6, 9},
        {"unsharp mask of 150%", 1, "150", magick("-unsharp 0x2+1.5+0"), 3, 0.8},
        {"median of radius 2", 2, "2", magick("-median 5"), 0, 0},
        {"find edges", 3, nullptr, [](const editortest::Rgb& p) { return editortest::Edges(p); }, 0, 0},
        {"mosaic of 8 pixels", 4, "8", [](const editortest::Rgb& p) { return editortest::Mosaic(p, 8); }, 0, 0},
    };
    const int shownWidth = std::min<int>(document.right - document.left, kWidth);
    const int shownHeight = std::min<int>(document.bottom - document.top, kHeight);
    ASSERT_GT(shownWidth, 620);
    ASSERT_GT(shownHeight, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A kvtapp.ini as shipped, so that every case registers the pack.
        ASSERT_TRUE(fs::copy_file(
            fs::path(TS_PROGRAM_DIR) / "kvtapp.ini", dir / "bin" / "kvtapp.ini", fs::copy_options::overwrite_existing));
        // Add Function, the pack chosen in its open dialog, the dialog that
        // opens again for the next library closed; then the Filter menu, its
        // group's popup and the filter's item.
        std::string actions = "key Alt+F\nkey D\ntype P:\\KVTFILTR.SO\nkey Enter\nwait\nkey Esc\nwait\n"
                              "key Alt+L\nkey Down\nkey Right\n";
        for (int i = 0; i < c.item; ++i) actions += "key Down\n";
        actions += "key Enter\nwait\n";
        if (c.setting) actions += "type " + std::string(c.setting) + "\nkey Enter\nwait\n";
        backendtest::Rgb shot;
        ASSERT_TRUE(RunScript(actions, shot));
        const editortest::Rgb want = c.reference(original);
        ASSERT_EQ(want.width, kWidth);
        ASSERT_EQ(want.height, kHeight);
        int worst = 0, filtered = 0, shown = 0;
        double sum = 0;
        for (int y = 0; y < shownHeight; ++y)
            for (int x = 0; x < shownWidth; ++x) {
                const unsigned char* got = shot.at(document.left + x, document.top + y);
                bool changes = false;
                for (int k = 0; k < 3; ++k) {
                    const int d = std::abs(int(got[k]) - editortest::At(want, x, y, k));
                    worst = std::max(worst, d);
                    sum += d;
                    changes |= std::abs(editortest::At(want, x, y, k) - editortest::At(original, x, y, k)) > c.worst;
                }
                filtered += changes;
                shown += RGB(got[0], got[1], got[2]) != Colour(x, y);
            }
        EXPECT_LE(worst, c.worst) << "the document shows the filtered picture";
        EXPECT_LE(sum / (3.0 * shownWidth * shownHeight), c.mean);
        // Every filter changes the thin line (a median nothing else but the
        // square's corners).
        EXPECT_GT(filtered, 300) << "the filter changes what is shown";
        // The square's and the bar's edges, as far as the filter reaches.
        EXPECT_GT(shown, 2 * (200 + 200) * c.reach + 2 * shownWidth * c.reach);
    }
}

} // namespace
