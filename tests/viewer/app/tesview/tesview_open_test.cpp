// Opening pictures in the viewer as a user does: each format at its own
// size with its title and its pixels on the screen, the messages of a start
// without a name or with an unknown extension, Esc during the decode, and a
// region of a stored picture handed over on the command line.
#include <algorithm>
#include <cstdlib>

#include "platform/kernel/task.h"
#include "platform/user/system.h"
#include "tests/viewer/app/tesview/viewer_fixtures.h"

namespace {

using namespace viewer_test;
using ts::harness::Session;
namespace fs = std::filesystem;

TEST(ViewerOpen, EachFormatOpensAtItsSizeWithItsTitleAndPixels)
{
    Session s;
    ASSERT_TRUE(s.ok());
    MapUserRoot(s);
    fs::path root = s.userRoot();
    WriteHost(root / "pic.bmp", Bmp24(200, 120, PatternAt));
    WriteHost(root / "scan.tif", Tiff24(240, 100, PatternAt));
    bool jpeg = HaveTool("cjpeg") && WriteJpeg(root / "photo.jpg", 320, 200);
    // The plug-in formats, written by independent tools from the BMP.
    const std::string bmp = (root / "pic.bmp").string();
    ASSERT_TRUE(HaveTool("convert") && HaveTool("cwebp"));
    ASSERT_EQ(std::system(("convert '" + bmp + "' '" + (root / "pic.png").string() + "'").c_str()), 0);
    ASSERT_EQ(std::system(("convert '" + bmp + "' -interlace PNG '" + (root / "laced.png").string() + "'").c_str()), 0);
    ASSERT_EQ(std::system(("cwebp -quiet -lossless '" + (root / "pic.png").string() + "' -o '" +
                  (root / "pic.webp").string() + "'")
                              .c_str()),
        0);
    struct {
        const char* command;
        bool present;
        int width, height;
        const char* title;
        PatternFn pattern;
        int tolerance;
    } cases[] = {
        {"tesview C:\\PIC.BMP", true, 200, 120, "PIC.BMP(200x120)", PatternAt, 0},
        // The name is shown as the command line gave it, upper-cased.
        {"tesview c:\\scan.tif", true, 240, 100, "SCAN.TIF(240x100)", PatternAt, 0},
        {"tesview C:\\PHOTO.JPG", jpeg, 320, 200, "PHOTO.JPG(320x200)", SmoothAt, 6},
        {"tesview C:\\PIC.PNG", true, 200, 120, "PIC.PNG(200x120)", PatternAt, 0},
        {"tesview C:\\LACED.PNG", true, 200, 120, "LACED.PNG(200x120)", PatternAt, 0},
        {"tesview C:\\PIC.WEBP", true, 200, 120, "PIC.WEBP(200x120)", PatternAt, 0},
    };
    for (const auto& c : cases) {
        if (!c.present) continue;
        SCOPED_TRACE(c.command);
        ASSERT_GE(s.Start(c.command), 32u);
        ts::user::WindowInfo w;
        ASSERT_TRUE(ViewerWindow(s, w, c.title));
        EXPECT_EQ(ClientWidth(w), c.width);
        EXPECT_EQ(ClientHeight(w), c.height);
        EXPECT_TRUE(s.MessageBoxes().empty());
        EXPECT_LE(WorstScreenDifference(s, w, c.width, c.height, c.pattern), c.tolerance);
        s.Key(VK_ESCAPE);  // Quit
        EXPECT_FALSE(ViewerWindow(s, w));
    }
    EXPECT_EQ(s.LiveTasks(), 0);
    if (!jpeg) GTEST_SKIP() << "cjpeg is missing: the JPEG case was left out";
}

TEST(ViewerOpen, StartsThatCannotShowAnythingSayWhy)
{
    ts::harness::Options english;
    english.dbcs = 0;
    Session s(english);
    MapUserRoot(s);
    WriteHost(fs::path(s.userRoot()) / "VIEW", Bmp24(8, 8, PatternAt));
    WriteHost(fs::path(s.userRoot()) / "VIEW.XYZ", Bmp24(8, 8, PatternAt));
    WriteHost(fs::path(s.userRoot()) / "BAD.BMP", Bytes{'B', 'X', 1, 2, 3});
    struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"tesview", "No file name was specified."},
        {"tesview /C /X 10", "No file name was specified."},
        {"tesview C:\\VIEW", "Unknown format"},
        {"tesview C:\\VIEW.XYZ", "Unknown format"},
        {"tesview C:\\BAD.BMP", "Invalid marker."},
        {"tesview C:\\MISSING.BMP", "Error Opening file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ts::user::ClearMessageBoxLog();
        s.AnswerMessageBox(IDOK);
        s.Start(c.command);
        ASSERT_EQ(s.MessageBoxes().size(), 1u);
        EXPECT_EQ(s.MessageBoxes()[0].text, c.message);
        EXPECT_EQ(s.MessageBoxes()[0].caption, "Error");
        EXPECT_EQ(s.MessageBoxes()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
        ts::user::WindowInfo w;
        EXPECT_FALSE(ViewerWindow(s, w));
        EXPECT_EQ(s.LiveTasks(), 0);
    }
}

TEST(ViewerOpen, JapaneseSystemsShowTheJapaneseHalf)
{
    ts::harness::Options o;
    o.dbcs = 1;
    Session s(o);
    MapUserRoot(s);
    s.AnswerMessageBox(IDOK);
    s.Start("tesview");
    ASSERT_EQ(s.MessageBoxes().size(), 1u);
    // "ファイル名が指定されていません" in code page 932.
    EXPECT_EQ(s.MessageBoxes()[0].text,
              "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xaa\x8e\x77\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82"
              "\xdc\x82\xb9\x82\xf1");
}

// Esc while the strips come in ends the viewer without a word, and the
// album hears that the decode was stopped.
TEST(ViewerOpen, EscDuringTheDecodeEndsSilently)
{
    Session s;
    MapUserRoot(s);
    fs::path root = s.userRoot();
    WriteHost(root / "BIG.BMP", Bmp24(900, 700, PatternAt));
    ASSERT_GE(s.Start("tesalbum"), 32u);
    // The viewer runs up to its first strip; the key comes while it decodes.
    ASSERT_GE(ts::kernel::StartProgram("tesview /C C:\\BIG.BMP", SW_SHOWNORMAL), 32u);
    s.KeyDown(VK_ESCAPE);
    s.KeyUp(VK_ESCAPE);
    s.Run();
    ts::user::WindowInfo w;
    EXPECT_FALSE(ViewerWindow(s, w));
    EXPECT_TRUE(s.MessageBoxes().empty());
    std::vector<std::string> log = AlbumLog(s);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front().rfind("command 3200 ", 0), 0u) << log.front();
    EXPECT_NE(log.front(), "command 3200 0");
    EXPECT_NE(std::find(log.begin(), log.end(), "command 3000 0"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "command 3400 0"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "command 3200 0"), log.end());
}

TEST(ViewerOpen, AFinishedDecodeIsReportedToTheAlbum)
{
    Session s;
    MapUserRoot(s);
    WriteHost(fs::path(s.userRoot()) / "PIC.BMP", Bmp24(200, 120, PatternAt));
    ASSERT_GE(s.Start("tesalbum"), 32u);
    ASSERT_GE(s.Start("tesview /C /X 50 /Y 40 C:\\PIC.BMP"), 32u);
    ts::user::WindowInfo w;
    ASSERT_TRUE(ViewerWindow(s, w));
    EXPECT_EQ(w.rect.left, 50);
    EXPECT_EQ(w.rect.top, 40);
    std::vector<std::string> log = AlbumLog(s);
    EXPECT_NE(std::find(log.begin(), log.end(), "command 3400 0"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "command 3000 0"), log.end());
    // Without /C nothing is told.
    s.Key(VK_ESCAPE);
    std::size_t before = AlbumLog(s).size();
    ASSERT_GE(s.Start("tesview C:\\PIC.BMP"), 32u);
    s.Key(VK_ESCAPE);
    EXPECT_EQ(AlbumLog(s).size(), before);
}

} // namespace
