// The editor's outside libraries reached as a user reaches them, driven by
// session scripts through the launcher: File Import of a TIFF picture, File
// Export as a 24-bit BMP, a colour chosen behind the palette's chip, and
// text placed with the text tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/platform/backend/png_read.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "tests/viewer/decoders/tiffdec/tiff_fixture.h"

namespace {

namespace fs = std::filesystem;

// The test picture: red 3x, green 5y, blue 128.
DWORD Pattern(int x, int y) { return RGB(x * 3, y * 5, 128); }

class OutsideScript : public editortest::EditorScriptTest {
protected:
    OutsideScript() : EditorScriptTest("tsedit-outside") {}
    // Runs the editor headless with a script and a final screenshot.
    void Run(const std::string& script, const std::string& files = "")
    {
        std::string errors;
        const int status = EditorScriptTest::Run(
            "--script '" + Write("script.txt", script) + "' --screenshot '" + (dir / "end.png").string() + "' " + files,
            errors);
        ASSERT_EQ(status, 0) << errors;
        ASSERT_TRUE(backendtest::ReadPng((dir / "end.png").string(), 1024, 768, end));
    }
    std::string PictureBmp()
    {
        editortest::WriteBmp((dir / "root" / "PIC.BMP").string(), 24, 64, 48, Pattern);
        return "'" + (dir / "root" / "PIC.BMP").string() + "'";
    }
    // Where picture pixel (0, 0) shows, at 1:1.
    bool FindPicture(const backendtest::Rgb& shot, int& ox, int& oy) const
    {
        auto is = [&](int x, int y, DWORD c) {
            const unsigned char* p = shot.at(x, y);
            return p[0] == GetRValue(c) && p[1] == GetGValue(c) && p[2] == GetBValue(c);
        };
        for (int y = 1; y + 1 < shot.height; ++y)
            for (int x = 1; x + 1 < shot.width; ++x)
                if (is(x, y, Pattern(0, 0)) && is(x + 1, y, Pattern(1, 0)) && is(x, y + 1, Pattern(0, 1)) &&
                    !is(x - 1, y, Pattern(0, 0))) {
                    ox = x, oy = y;
                    return true;
                }
        return false;
    }
    // Where the palette's controls are, learnt from the same program in the
    // harness.
    struct Layout {
        RECT tools{}, foreChip{};
    };
    static Layout Learn()
    {
        Layout l;
        ts::harness::Options o;
        o.dbcs = 0;
        ts::harness::Session s(o);
        EXPECT_TRUE(s.ok());
        EXPECT_GE(s.Start("tsedit"), 32u);
        for (const auto& w : s.Windows()) {
            if (w.className == "KVTTOOL") l.tools = w.client;
            if (w.className == "KVTCOLOR" && w.id == 103) l.foreChip = w.client;
        }
        return l;
    }
    static std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

    backendtest::Rgb end;
};

TEST_F(OutsideScript, FileImportOpensATiffPicture)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const DWORD c = Pattern(x, y);
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    const auto tiff = decode_test::SimpleTiff(24, 64, 48, rgb).bytes();
    std::ofstream(dir / "root" / "PIC.TIF", std::ios::binary)
        .write(reinterpret_cast<const char*>(tiff.data()), std::streamsize(tiff.size()));
    ASSERT_NO_FATAL_FAILURE(Run("key Alt+F\nkey I\ntype C:\\PIC.TIF\nkey Enter\n"));
    int x, y;
    EXPECT_TRUE(FindPicture(end, x, y));
}

TEST_F(OutsideScript, FileExportWritesA24BitBmp)
{
    // The seven BMP depths: Down five times from the first picks 24 bits.
    ASSERT_NO_FATAL_FAILURE(Run("key Alt+F\nkey E\ntype C:\\OUT.BMP\nkey Enter\nkey Down\nkey Down\nkey Down\n"
                                "key Down\nkey Down\nkey Enter\n",
        PictureBmp()));
    const auto bytes = decode_test::ReadHostFile(dir / "root" / "OUT.BMP");
    ASSERT_GT(bytes.size(), 54u);
    std::int32_t w, h, offset;
    std::memcpy(&offset, bytes.data() + 10, 4), std::memcpy(&w, bytes.data() + 18, 4),
        std::memcpy(&h, bytes.data() + 22, 4);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 48);
    EXPECT_EQ(bytes[28], 24);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const BYTE* p = bytes.data() + offset + std::size_t(47 - y) * 192 + 3 * x;
            wrong += RGB(p[2], p[1], p[0]) != Pattern(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(OutsideScript, TheForegroundChipTakesTheColourTyped)
{
    const Layout l = Learn();
    const POINT chip = ts::harness::Session::Centre(l.foreChip);
    ASSERT_NO_FATAL_FAILURE(
        Run("click " + At(chip.x, chip.y) + "\ntype 255\nkey Tab\ntype 0\nkey Tab\ntype 0\nkey Enter\n"));
    const unsigned char* p = end.at(chip.x, chip.y);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{255, 0, 0}));
}

TEST_F(OutsideScript, TheTextToolPlacesTypedText)
{
    const Layout l = Learn();
    const std::string pic = PictureBmp();
    ASSERT_NO_FATAL_FAILURE(Run("wait\n", pic));
    int x0, y0;
    ASSERT_TRUE(FindPicture(end, x0, y0));
    const backendtest::Rgb before = end;
    // Cell 17 (column 1, row 8) is the text tool.
    const std::string textTool = At(l.tools.left + 36, l.tools.top + 8 * 24 + 12);
    ASSERT_NO_FATAL_FAILURE(Run("click " + textTool + "\nclick " + At(x0 + 4, y0 + 4) + "\ntype Ab\nkey Enter\n", pic));
    // Black text in the picture's top-left corner, where there was none.
    int inked = 0, was = 0;
    for (int y = y0; y < y0 + 40; ++y)
        for (int x = x0; x < x0 + 50; ++x) {
            const unsigned char* p = end.at(x, y);
            const unsigned char* q = before.at(x, y);
            inked += p[0] < 40 && p[1] < 40 && p[2] < 40;
            was += q[0] < 40 && q[1] < 40 && q[2] < 40;
        }
    EXPECT_EQ(was, 0);
    EXPECT_GT(inked, 30);
}

} // namespace
