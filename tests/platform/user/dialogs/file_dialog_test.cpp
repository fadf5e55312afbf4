// The open and save dialogs driven through the harness: the program's own
// template with a hook that writes lCustData for the caller, filters and
// the file list from the drive map, the checks on OK (a file that must
// exist, the overwrite question, the default extension), cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

#include "platform/harness/dialog_harness.h"
#include "platform/kernel/text.h"
#include "tests/support/program_log.h"
#include "tests/support/temp_dir.h"

namespace {

using ts::harness::Session;
using ts::user::ControlInfo;

// One user root for the whole run: the drive map keeps C: where the first
// session of the process put it.
ts::harness::Options SharedRoot()
{
    static const tstest::TempDir root("tsfiledlg");
    ts::harness::Options o;
    o.userRoot = root.path();
    return o;
}

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok());
        std::filesystem::path pic = std::filesystem::path(session.userRoot()) / "PIC";
        std::filesystem::create_directories(pic / "SUB");
        std::ofstream(pic / "A.BMP") << "a";
        std::ofstream(pic / "B.TXT") << "b";
        std::ofstream(pic / "SUB" / "C.BMP") << "c";
        ASSERT_GE(session.Start("dlgdemo"), 32);
        ASSERT_TRUE(log.Bind("DLGDEMO"));
    }
    ControlInfo Item(int id) const
    {
        ControlInfo c;
        EXPECT_TRUE(ts::harness::ReadDialogItem(ts::harness::FrontDialog(), id, c)) << id;
        return c;
    }

    Session session{SharedRoot()};
    tstest::ProgramLog log;
};

TEST_F(FileDialogs, ProgramTemplateWithAHookThatWritesTheCallersData)
{
    session.Key(VK_F7);
    HWND d = ts::harness::FrontDialog();
    ASSERT_NE(d, 0);
    EXPECT_TRUE(log.Has("HOOK INIT 1"));
    EXPECT_EQ(Item(1153).text, "hooked");   // the template's own controls are there
    EXPECT_EQ(Item(1152).text, "*.BMP");
    EXPECT_EQ(Item(1120).items, (std::vector<std::string>{"A.BMP"}));
    EXPECT_EQ(Item(1121).items, (std::vector<std::string>{"[..]", "[SUB]"}));
    EXPECT_EQ(Item(1088).text, "C:\\PIC");
    EXPECT_FALSE(Item(1040).visible);       // OFN_HIDEREADONLY
    EXPECT_FALSE(Item(1038).visible);       // no OFN_SHOWHELP
    // The hook sees the edit change and keeps a command of its own.
    ASSERT_TRUE(ts::harness::ClickItem(session, d, 1041));
    EXPECT_TRUE(log.Has("HOOK PREVIEW 1"));
    // The second filter lists every file.
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 1136, 1));
    EXPECT_EQ(Item(1120).items, (std::vector<std::string>{"A.BMP", "B.TXT"}));
    EXPECT_EQ(Item(1152).text, "*.*");
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "b.txt"));
    EXPECT_TRUE(log.Has("HOOK CHANGE"));
    EXPECT_TRUE(log.Has("FILE 1 2 4660 0")) << log.Text(); // lCustData 0x1234 reached the caller
    EXPECT_TRUE(log.Has("PATH C:\\PIC\\B.TXT")) << log.Text();
    EXPECT_TRUE(log.Has("TITLE B.TXT"));
}

TEST_F(FileDialogs, OpenRefusesAMissingFileAndCancelIsNoError)
{
    session.Key(VK_F9);
    HWND d = ts::harness::FrontDialog();
    ASSERT_NE(d, 0);
    EXPECT_EQ(Item(1120).items, (std::vector<std::string>{"A.BMP"}));
    // The standard dialog's labels in the session's language, as code page 932.
    std::string name = "File &Name:";
    if (GetSystemMetrics(SM_DBCSENABLED)) {
        ASSERT_TRUE(ts::text::Utf8ToSjis("ファイル名(&N):", name));
    }
    EXPECT_EQ(Item(1090).text, name);
    session.AnswerMessageBox(IDOK);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "NOPE.BMP"));
    ASSERT_FALSE(session.MessageBoxes().empty());
    EXPECT_NE(session.MessageBoxes().back().text.find("C:\\PIC\\NOPE.BMP"), std::string::npos);
    EXPECT_EQ(ts::harness::FrontDialog(), d);  // still asking
    // Into a directory by name, then a file there.
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "SUB"));
    EXPECT_EQ(Item(1088).text, "C:\\PIC\\SUB");
    EXPECT_EQ(Item(1120).items, (std::vector<std::string>{"C.BMP"}));
    session.Key(VK_ESCAPE);
    EXPECT_TRUE(log.Has("FILE 0 1 0 0"));
}

TEST_F(FileDialogs, SaveAddsTheExtensionAndAsksBeforeReplacing)
{
    session.Key(VK_F8);
    HWND d = ts::harness::FrontDialog();
    ASSERT_NE(d, 0);
    {
        ts::user::WindowInfo w;
        ASSERT_TRUE(session.FindWindow("TsDialog", w));
        EXPECT_EQ(w.text, "Save picture");
    }
    session.AnswerMessageBox(IDNO);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "a"));  // A.BMP exists
    ASSERT_FALSE(session.MessageBoxes().empty());
    EXPECT_EQ(session.MessageBoxes().back().style, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(ts::harness::FrontDialog(), d);
    session.AnswerMessageBox(IDYES);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "a"));
    EXPECT_TRUE(log.Has("PATH C:\\PIC\\A.BMP")) << log.Text();
    EXPECT_TRUE(log.Has("FILE 1 1 0 0"));
}

} // namespace
