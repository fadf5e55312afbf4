// Printing as a user does it, by a session script through the launcher:
// File > Printer Setup chooses Letter turned on its side, the picture's own
// size and two copies by keyboard; File > Print and Enter print them. The
// print folder then holds two pages and a PDF whose rendered page shows the
// picture at its size in the middle of the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/support/host_tools.h"
#include "tests/support/pnm_file.h"

namespace {

namespace fs = std::filesystem;

class PrintScript : public editortest::EditorScriptTest {
protected:
    PrintScript() : EditorScriptTest("tsedit-print") {}
};

TEST_F(PrintScript, PrinterSetupThenPrintByKeyboard)
{
    editortest::WriteBmp(
        (dir / "root" / "PIC.BMP").string(), 24, 64, 48, [](int x, int y) { return DWORD(RGB(x * 3, y * 5, 128)); });
    std::string downs;
    for (int i = 0; i < 10; ++i) downs += "key Down\n";
    const std::string script = Write("script.txt",
        "# File > Printer Setup (the tenth item down)\n"
        "key Alt+F\n" +
            downs +
            "key Enter\n"
            "wait\n"
            "# Letter (the sixth paper), landscape, actual size, two copies\n"
            "key Alt+S\n"
            "key Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
            "key Alt+L\n"
            "key Alt+A\n"
            "key Alt+C\n"
            "type 2\n"
            "key Enter\n"
            "wait\n"
            "# File > Print, and Print in the server's dialog\n"
            "key Alt+F\n"
            "key P\n"
            "wait\n"
            "key Enter\n"
            "wait\n");
    std::string errors;
    ASSERT_EQ(Run("--script '" + script + "' '" + (dir / "root" / "PIC.BMP").string() + "'", errors, true), 0)
        << errors;

    const fs::path printed = dir / "root" / "PRINT";
    EXPECT_TRUE(fs::exists(printed / "PICBMP_001_01.png"));
    EXPECT_TRUE(fs::exists(printed / "PICBMP_001_02.png"));
    EXPECT_FALSE(fs::exists(printed / "PICBMP_001_03.png"));
    ASSERT_TRUE(fs::exists(printed / "PICBMP_001.pdf"));
    ASSERT_TRUE(tstest::HaveTool("pdftoppm"));
    ASSERT_TRUE(tstest::RunQuiet(
        "pdftoppm -r 30 '" + (printed / "PICBMP_001.pdf").string() + "' '" + (dir / "page").string() + "'"));
    tstest::PnmPicture page;
    ASSERT_TRUE(tstest::ReadPnm((dir / "page-2.ppm").string(), page));
    // Letter turned at 30 dpi; the picture 64 x 48 at 72 an inch: 27 x 20.
    EXPECT_EQ(page.width, 330);
    EXPECT_EQ(page.height, 255);
    auto at = [&](int x, int y) { return &page.rgb[(std::size_t(y) * std::size_t(page.width) + std::size_t(x)) * 3]; };
    const std::uint8_t* centre = at(165, 127);
    EXPECT_NEAR(centre[0], 96, 10);
    EXPECT_NEAR(centre[1], 120, 10);
    EXPECT_NEAR(centre[2], 128, 6);
    for (int x : {165 - 20, 165 + 20}) EXPECT_GE(at(x, 127)[2], 250) << x; // white beside it
}

} // namespace
