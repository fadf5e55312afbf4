// Help requests: every one is logged; the help window shows the topic of a
// help text, or says that help is not installed; HELP_QUIT closes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

#include "platform/harness/harness.h"
#include "platform/user/help.h"
#include "tests/support/temp_dir.h"

namespace {

ts::harness::Options EnglishShared()
{
    static const tstest::TempDir root("tshelp");
    ts::harness::Options o;
    o.userRoot = root.path();
    o.dbcs = 0;
    return o;
}

TEST(Help, TopicOfAHelpTextOrNotInstalledAndQuit)
{
    ts::harness::Session session(EnglishShared());
    ASSERT_TRUE(session.ok());
    std::filesystem::create_directories(std::filesystem::path(session.userRoot()) / "HELP");
    std::ofstream(std::filesystem::path(session.userRoot()) / "HELP" / "DEMO.TXT")
        << "[0xC001]\r\nOpening pictures\r\nChoose a file.\r\n[2]\r\nSaving\r\n";
    ASSERT_GE(session.Start("dlgdemo"), 32);
    session.Key(VK_F11);
    const auto& log = ts::user::HelpRequests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].file, "C:\\HELP\\DEMO.HLP");
    EXPECT_EQ(log[0].command, HELP_CONTEXT);
    EXPECT_EQ(log[0].data, 0xC001u);
    EXPECT_TRUE(log[0].shown);
    ASSERT_NE(ts::user::HelpWindow(), 0);
    EXPECT_EQ(ts::user::HelpWindowText(), "Opening pictures\nChoose a file.\n");
    ts::user::WindowInfo w;
    EXPECT_TRUE(session.FindWindow("TsHelp", w, "Help"));
    EXPECT_TRUE(w.visible);

    // A topic in both languages shows the system's half (English here).
    std::ofstream(std::filesystem::path(session.userRoot()) / "HELP" / "DEMO.TXT")
        << "[0xC001]\r\nJapanese first\r\n\x01\r\nOpening pictures\r\n[2]\r\nSaving\r\n";
    session.Key(VK_F11);
    EXPECT_EQ(ts::user::HelpWindowText(), "Opening pictures\n");
    session.Key(VK_F12);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_FALSE(log[2].shown);
    EXPECT_EQ(ts::user::HelpWindowText(), "Help is not installed.");

    session.Key(VK_F1);
    EXPECT_EQ(log.back().command, HELP_QUIT);
    EXPECT_EQ(ts::user::HelpWindow(), 0);
    EXPECT_FALSE(session.FindWindow("TsHelp", w));
}

// A topic longer than the window scrolls with the keys and the scroll bar;
// the window's own texts are in the system's language.
TEST(Help, LongTopicsScrollAndJapaneseCaption)
{
    static const tstest::TempDir root("tshelpjp");
    ts::harness::Options o;
    o.userRoot = root.path();
    ts::harness::Session session(o);
    ASSERT_TRUE(session.ok());
    std::filesystem::create_directories(std::filesystem::path(session.userRoot()) / "HELP");
    {
        std::ofstream help(std::filesystem::path(session.userRoot()) / "HELP" / "DEMO.TXT");
        help << "[0xC001]\r\n";
        for (int i = 1; i <= 80; ++i) help << "line " << i << "\r\n";
    }
    ASSERT_GE(session.Start("dlgdemo"), 32);
    session.Key(VK_F11);
    HWND w = ts::user::HelpWindow();
    ASSERT_NE(w, 0);
    std::string caption;
    ASSERT_TRUE(ts::text::Utf8ToSjis("ヘルプ", caption));
    ts::user::WindowInfo info;
    EXPECT_TRUE(session.FindWindow("TsHelp", info, caption.c_str()));
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
    session.Key(VK_NEXT);
    const int page = GetScrollPos(w, SB_VERT);
    EXPECT_GT(page, 0);
    session.Key(VK_END);
    const int end = GetScrollPos(w, SB_VERT);
    EXPECT_GT(end, page);
    session.Key(VK_DOWN);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), end); // no further than the last line
    SendMessage(w, WM_VSCROLL, SB_TOP, 0);
    session.Run();
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
    // Another topic starts at its top.
    session.Key(VK_NEXT);
    session.Key(VK_F11);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
}

} // namespace
