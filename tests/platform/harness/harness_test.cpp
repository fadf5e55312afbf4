// The harness itself: sessions that start clean, the program-start log with
// failures, screenshots other tools can read, and time that moves only when
// the test moves it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/harness/harness.h"
#include "tests/support/host_tools.h"
#include "tests/support/program_log.h"

namespace {

using ts::harness::Session;

// A result below 32 means that the program did not start, as with WinExec. The failed start is
// logged along with the good one, but only the good one leaves a task.
TEST(Harness, ProgramStartsAreLoggedWithTheirResults)
{
    Session s;
    ASSERT_TRUE(s.ok());
    EXPECT_LT(s.Start("nosuchprogram"), 32);
    EXPECT_GE(s.Start("userdemo 7"), 32);
    ASSERT_EQ(s.ProgramStarts().size(), 2u);
    EXPECT_EQ(s.ProgramStarts()[0].cmdLine, "nosuchprogram");
    EXPECT_LT(s.ProgramStarts()[0].result, 32);
    EXPECT_EQ(s.ProgramStarts()[1].cmdLine, "userdemo 7");
    EXPECT_EQ(s.LiveTasks(), 1);
}

TEST(Harness, EachSessionStartsFromAnEmptyDesktop)
{
    // The second round is the one that counts: the first session has ended with a window open, and
    // nothing of it may show in the next.
    for (int round = 0; round < 2; ++round) {
        Session s;
        ASSERT_TRUE(s.ok());
        EXPECT_TRUE(s.Windows().empty());
        EXPECT_TRUE(s.MessageBoxes().empty());
        EXPECT_EQ(GetTickCount(), 0u);
        s.Start("userdemo");
        EXPECT_EQ(s.Windows().size(), 1u);
    }
}

TEST(Harness, TimeMovesOnlyWhenTheTestMovesIt)
{
    Session s;
    ASSERT_TRUE(s.ok());
    s.Start("userdemo");
    DWORD before = GetTickCount();
    // Running twice lets the program do its pending work; the clock must not follow, so only
    // Advance changes the tick count.
    s.Run();
    s.Run();
    EXPECT_EQ(GetTickCount(), before);
    s.Advance(1000);
    EXPECT_EQ(GetTickCount(), before + 1000);
}

TEST(Harness, ClientPointsMapToTheScreen)
{
    Session s;
    ASSERT_TRUE(s.ok());
    s.Start("userdemo");
    ts::user::WindowInfo w;
    ASSERT_TRUE(s.FindWindow("userdemo", w));
    // The point lies 3 pixels above the client area on purpose: the mapping only adds the client
    // origin and does not clip.
    POINT p = Session::ToScreen(w.hwnd, 5, -3);
    EXPECT_EQ(p.x, w.client.left + 5);
    EXPECT_EQ(p.y, w.client.top - 3);
    tstest::ProgramLog log;
    ASSERT_TRUE(log.Bind("USERDEMO"));
    s.ClickClient(w.hwnd, 12, 34);
    // The program logs the point in its own client coordinates, so 12 and 34 must survive the way
    // to the screen and back.
    EXPECT_NE(log.Text().find("DOWN 12 34 1\nUP 12 34\n"), std::string::npos);
}

TEST(Harness, ScreenshotIsAPngOfTheScreen)
{
    if (!tstest::HaveTool("identify")) GTEST_SKIP() << "ImageMagick is not installed";
    ts::harness::Options o;
    o.width = 640;
    o.height = 480;
    Session s(o);
    ASSERT_TRUE(s.ok());
    s.Start("userdemo");
    std::string png = (std::filesystem::temp_directory_path() / "harness-shot.png").string();
    ASSERT_TRUE(s.Screenshot(png));
    FILE* p = popen(("identify -format '%w %h' " + png).c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[32] = {};
    ASSERT_NE(std::fgets(buf, sizeof buf, p), nullptr);
    pclose(p);
    // identify prints just the width and height in the given format, so the whole output can be
    // compared with the size set in the options.
    EXPECT_STREQ(buf, "640 480");
    std::filesystem::remove(png);
}

} // namespace
