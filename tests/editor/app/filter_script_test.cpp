// The filter pack as a person reaches it with the keyboard, end to end: the
// editor started headless by its launcher on a picture, a session script
// that adds the pack through File Add Function, then runs Gaussian Blur from
// its group in the Filter menu with a radius typed into its dialog, and the
// screen it leaves compared with ImageMagick's blur of the same picture (at
// 1:1 on a 24-bit screen the document shows the picture's own colours). The
// launcher runs from a program directory of its own, so that the
// registration writes a kvtapp.ini of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/harness/harness.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/platform/backend/png_read.h"
#include "tests/support/program_dir.h"

namespace {

namespace fs = std::filesystem;

// Larger than the document's client area, so that it is shown from its
// top-left corner: image and client points agree.
constexpr int kWidth = 1200, kHeight = 900;

// A dark field with a bright square and a coloured bar: hard edges for the
// blur to soften.
DWORD Colour(int x, int y)
{
    if (x >= 200 && x < 400 && y >= 150 && y < 350) return RGB(240, 230, 220);
    if (y >= 450 && y < 470) return RGB(20, 200, 90);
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
    // ImageMagick's own operation on the picture, as rows of R, G, B.
    bool Expected(const std::string& operation, backendtest::Rgb& out)
    {
        const std::string ppm = (dir / "expected.ppm").string();
        const std::string cmd = "convert '" + picture + "' " + operation + " -depth 8 ppm:'" + ppm + "'";
        if (std::system(cmd.c_str()) != 0) return false;
        std::ifstream in(ppm, std::ios::binary);
        std::string magic;
        int maxval = 0;
        in >> magic >> out.width >> out.height >> maxval;
        in.get();
        out.bytes.resize(std::size_t(out.width) * out.height * 3);
        in.read(reinterpret_cast<char*>(out.bytes.data()), std::streamsize(out.bytes.size()));
        return magic == "P6" && maxval == 255 && in.good();
    }

    std::string picture;
    RECT document{};
};

TEST_F(FilterScript, GaussianBlurFromTheFilterMenuAfterAddFunction)
{
    // Add Function, the pack chosen in its open dialog, the dialog that opens
    // again for the next library closed; then the Filter menu, its group's
    // popup and its first item, Gaussian Blur, with a radius of 3.
    const std::string actions = "key Alt+F\nkey D\ntype P:\\KVTFILTR.SO\nkey Enter\nwait\nkey Esc\nwait\n"
                                "key Alt+L\nkey Down\nkey Right\nkey Enter\nwait\ntype 3\nkey Enter\nwait\n";
    backendtest::Rgb shot, blurred;
    ASSERT_TRUE(RunScript(actions, shot));
    ASSERT_TRUE(Expected("-gaussian-blur 0x3", blurred));
    const int shownWidth = std::min<int>(document.right - document.left, kWidth);
    const int shownHeight = std::min<int>(document.bottom - document.top, kHeight);
    ASSERT_GT(shownWidth, 420);
    ASSERT_GT(shownHeight, 480);
    int worst = 0, softened = 0;
    for (int y = 0; y < shownHeight; ++y)
        for (int x = 0; x < shownWidth; ++x) {
            const unsigned char* got = shot.at(document.left + x, document.top + y);
            const unsigned char* want = &blurred.bytes[(std::size_t(y) * kWidth + x) * 3];
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(got[c]) - int(want[c])));
            const DWORD was = Colour(x, y);
            softened += RGB(got[0], got[1], got[2]) != was;
        }
    EXPECT_LE(worst, 2) << "the document shows the blurred picture";
    // The square's and the bar's edges, some 9 pixels each side of them.
    EXPECT_GT(softened, 2 * (200 + 200) * 9 + 2 * shownWidth * 9);
}

} // namespace
