// The viewer's commands as a user gives them: fit with the aspect after a
// resize, a crop box opened in a second viewer, mirrors and turns, and
// saving in each format, read back by our decoders.
#include <algorithm>

#include "platform/kernel/file.h"
#include "platform/user/system.h"
#include "tests/viewer/app/tesview/viewer_fixtures.h"

namespace {

using namespace viewer_test;
using ts::harness::Session;
namespace fs = std::filesystem;

// A viewer of PIC.BMP (320 x 200) in a fresh session on an English system.
class ViewerCommands : public testing::Test {
protected:
    static ts::harness::Options English()
    {
        ts::harness::Options o;
        o.dbcs = 0;
        return o;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s.ok());
        MapUserRoot(s);
        WriteHost(fs::path(s.userRoot()) / "PIC.BMP", Bmp24(320, 200, PatternAt));
        ASSERT_GE(s.Start("tesview C:\\PIC.BMP"), 32u);
        ASSERT_TRUE(ViewerWindow(s, w));
    }
    void Refresh() { ASSERT_TRUE(ViewerWindow(s, w)); }
    // Drags inside the client from (x0, y0) to (x1, y1), client coordinates.
    void DragBox(int x0, int y0, int x1, int y1)
    {
        s.Drag(w.client.left + x0, w.client.top + y0, w.client.left + x1, w.client.top + y1);
        Refresh();
    }

    Session s{English()};
    ts::user::WindowInfo w;
};

TEST_F(ViewerCommands, FitWithAspectFollowsAResizeByTheSideThatChanged)
{
    s.Key('F');  // Size fit on; the aspect is on by default
    // The bottom-right corner 30 pixels left and 10 down: the width decides.
    s.Drag(w.rect.right - 2, w.rect.bottom - 2, w.rect.right - 32, w.rect.bottom + 8, 1);
    Refresh();
    EXPECT_EQ(ClientWidth(w), 290);
    EXPECT_EQ(ClientHeight(w), 290 * 200 / 320);
    EXPECT_EQ(w.text, "PIC.BMP(290x181)");
    // The picture is the whole file shrunk: its corners still show the
    // corner colours of the pattern, approximately.
    COLORREF c = s.Pixel(w.client.left + 1, w.client.top + 1);
    EXPECT_LE(std::abs(int(GetRValue(c)) - PatternAt(1, 1).r), 8);
    // Now only the height changes: the height decides.
    s.Drag(w.rect.right - 40, w.rect.bottom - 2, w.rect.right - 40, w.rect.bottom - 22, 1);
    Refresh();
    EXPECT_EQ(ClientHeight(w), 161);
    EXPECT_EQ(ClientWidth(w), 320 * 161 / 200);
}

TEST_F(ViewerCommands, TheCropBoxShowsInTheTitleAndOpensExactlyItsPixelsInASecondViewer)
{
    DragBox(10, 20, 110, 70);
    EXPECT_EQ(w.text, "PIC.BMP(320x200)10,20[100x50]");
    s.Key('C');
    std::vector<ts::user::WindowInfo> viewers = ViewerWindows(s);
    ASSERT_EQ(viewers.size(), 2u);
    const auto& second = viewers[0];  // in front
    EXPECT_NE(second.hwnd, w.hwnd);
    EXPECT_EQ(ClientWidth(second), 100);
    EXPECT_EQ(ClientHeight(second), 50);
    EXPECT_EQ(WorstScreenDifference(s, second, 100, 50, PatternAt, 10, 20, 1), 0);
    // It was started with the program and numbers only.
    const auto& starts = s.ProgramStarts();
    ASSERT_FALSE(starts.empty());
    EXPECT_NE(starts.back().cmdLine.find(" /"), std::string::npos);
    EXPECT_EQ(starts.back().cmdLine.substr(starts.back().cmdLine.find(" /")).find_first_not_of(" /0123456789,"),
              std::string::npos)
        << starts.back().cmdLine;
}

TEST_F(ViewerCommands, ABoxDraggedToNothingDisappears)
{
    DragBox(10, 20, 110, 70);
    ASSERT_EQ(w.text, "PIC.BMP(320x200)10,20[100x50]");
    // The right edge dragged onto the left one.
    DragBox(109, 40, 10, 40);
    EXPECT_EQ(w.text, "PIC.BMP(320x200)");
}

TEST_F(ViewerCommands, MirrorsAndTurnsMoveThePictureAndTheBox)
{
    DragBox(10, 20, 110, 70);
    s.Key('X');
    Refresh();
    EXPECT_EQ(w.text, "PIC.BMP(320x200)210,20[100x50]");
    COLORREF c = s.Pixel(w.client.left + 0, w.client.top + 5);
    Rgb e = PatternAt(319, 5);
    EXPECT_EQ(c, RGB(e.r, e.g, e.b));
    s.Key('L');  // turn left: 200 x 320
    Refresh();
    EXPECT_EQ(ClientWidth(w), 200);
    EXPECT_EQ(ClientHeight(w), 320);
    EXPECT_EQ(w.text, "(200x320)[50x100]");  // a client 200 wide
    // Mirrored, the file's (x, y) is at (319 - x, y); turned left, that is
    // at (y, x): the mirror and the turn together transpose the picture.
    c = s.Pixel(w.client.left + 3, w.client.top + 7);
    e = PatternAt(7, 3);
    EXPECT_EQ(c, RGB(e.r, e.g, e.b));
}

// Saving: S, the file name, the format where several could write it.
struct SaveCase {
    const char* name;
    int chooserDowns;  // -1: no format chooser
    const char* decoder;
    double meanTolerance;  // mean difference from the pattern; 0: exact; -1: only the size
};

TEST_F(ViewerCommands, SavesInEachFormatAreReadBackByOurDecoders)
{
    const SaveCase cases[] = {
        {"OUT24.BMP", 5, "dibdec.dll", 0},
        {"OUT32.BMP", 6, "dibdec.dll", 0},
        {"OUT15.BMP", 3, "dibdec.dll", 6},
        {"OUT16.BMP", 4, "dibdec.dll", 6},
        {"OUT8.BMP", 2, "dibdec.dll", -1},
        {"OUT4.BMP", 1, "dibdec.dll", -1},
        {"OUT1.BMP", 0, "dibdec.dll", -1},
        {"OUT.JPG", -1, "jpegdec.dll", 16},
        // The plug-in formats: PNG grey, palette, RGB; WebP lossy, lossless.
        {"OUT.PNG", 2, "pngdec.dll", 0},
        {"OUT.WEBP", 1, "webpdec.dll", 0},
    };
    DragBox(10, 20, 110, 70);  // the box is what is saved
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.Key('S');
        s.TypeText(c.name);
        s.Key(VK_RETURN);
        if (c.chooserDowns >= 0) {
            s.Key(VK_HOME);
            for (int i = 0; i < c.chooserDowns; ++i) s.Key(VK_DOWN);
            s.Key(VK_RETURN);
        } else {
            s.Key(VK_RETURN);  // the JPEG quality dialog
        }
        if (!s.MessageBoxes().empty()) {
            ADD_FAILURE() << s.MessageBoxes()[0].text;
            return;
        }
        Decoded d = DecodeWith(c.decoder, std::string("C:\\") + c.name);
        ASSERT_EQ(d.result, 0);
        EXPECT_EQ(d.width, 100);
        EXPECT_EQ(d.height, 50);
        if (c.meanTolerance == 0) {
            EXPECT_EQ(WorstDifference(d, PatternAt, 10, 20), 0);
        } else if (c.meanTolerance > 0) {
            EXPECT_LE(MeanDifference(d, PatternAt, 10, 20), c.meanTolerance);
        }
    }
}

TEST_F(ViewerCommands, RawRgbSavesThePixelsInOrder)
{
    s.Key('S');
    s.TypeText("OUT.RGB");
    s.Key(VK_RETURN);
    ASSERT_TRUE(s.MessageBoxes().empty());
    Bytes raw = ReadHost(fs::path(s.userRoot()) / "OUT.RGB");
    ASSERT_EQ(raw.size(), 320u * 200 * 3);
    for (int y : {0, 61, 199})
        for (int x : {0, 99, 319}) {
            Rgb e = PatternAt(x, y);
            std::size_t i = (static_cast<std::size_t>(y) * 320 + x) * 3;
            EXPECT_EQ(raw[i], e.r);
            EXPECT_EQ(raw[i + 1], e.g);
            EXPECT_EQ(raw[i + 2], e.b);
        }
}

TEST_F(ViewerCommands, AFailedSaveKeepsTheExistingFile)
{
    const Bytes old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    WriteHost(fs::path(s.userRoot()) / "KEEP.RGB", old);
    ts::kernel::SetDriveFreeBytes('C', 1000);  // far less than 192,000 bytes
    s.AnswerMessageBox(IDOK);                   // "KEEP.RGB exists. It will be changed."
    s.AnswerMessageBox(IDOK);                   // "No disk space."
    s.Key('S');
    s.TypeText("KEEP.RGB");
    s.Key(VK_RETURN);
    ts::kernel::ClearDriveFreeBytes('C');
    ASSERT_EQ(s.MessageBoxes().size(), 2u);
    EXPECT_EQ(s.MessageBoxes()[0].text, "KEEP.RGB exists. It will be changed.");
    EXPECT_EQ(s.MessageBoxes()[0].caption, "Save");
    EXPECT_EQ(s.MessageBoxes()[1].text, "No disk space.");
    EXPECT_EQ(ReadHost(fs::path(s.userRoot()) / "KEEP.RGB"), old);
    // Nothing else was left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(s.userRoot())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2) << "PIC.BMP and KEEP.RGB only";
}

TEST_F(ViewerCommands, ASaveNeverReplacesAReadOnlyFileOrAFolder)
{
    const fs::path locked = fs::path(s.userRoot()) / "KEEP.RGB";
    const Bytes old = {'o', 'l', 'd'};
    WriteHost(locked, old);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(fs::path(s.userRoot()) / "DIR.RGB");
    s.AnswerMessageBox(IDOK);
    s.AnswerMessageBox(IDOK);
    for (const char* name : {"KEEP.RGB", "DIR.RGB"}) {
        s.Key('S');
        s.TypeText(name);
        s.Key(VK_RETURN);
    }
    // Refused at once, without asking to replace.
    ASSERT_EQ(s.MessageBoxes().size(), 2u);
    EXPECT_EQ(s.MessageBoxes()[0].text, "KEEP.RGB is read-only: access denied.");
    EXPECT_EQ(s.MessageBoxes()[1].text, "DIR.RGB is a folder.");
    EXPECT_EQ(ReadHost(locked), old);
    EXPECT_EQ(fs::status(locked).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(fs::is_directory(fs::path(s.userRoot()) / "DIR.RGB"));
    int files = 0;
    for (const auto& e : fs::directory_iterator(s.userRoot())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2) << "PIC.BMP and KEEP.RGB only";
}

TEST_F(ViewerCommands, SaveRefusesLongNamesAndACancelledQualityDialogLeavesNoFile)
{
    s.AnswerMessageBox(IDOK);
    s.Key('S');
    s.TypeText("PICTURE1.JPEG");
    s.Key(VK_RETURN);
    ASSERT_EQ(s.MessageBoxes().size(), 1u);
    EXPECT_EQ(s.MessageBoxes()[0].text, "Incorrect file name.");
    s.Key('S');
    s.TypeText("NEW.JPG");
    s.Key(VK_RETURN);
    s.Key(VK_ESCAPE);  // the quality dialog, cancelled
    EXPECT_EQ(s.MessageBoxes().size(), 1u);
    EXPECT_FALSE(fs::exists(fs::path(s.userRoot()) / "NEW.JPG"));
}

TEST_F(ViewerCommands, TheAlbumHearsOfSavedFilesOnly)
{
    ASSERT_GE(s.Start("tesalbum"), 32u);
    ASSERT_TRUE(ViewerWindow(s, w));
    s.Click(w.client.left + 50, w.client.top + 50);  // back to the viewer
    s.Key('S');
    s.TypeText("ALB.RGB");
    s.Key(VK_RETURN);
    std::vector<std::string> log = AlbumLog(s);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "saved C:\\ALB.RGB");
}

} // namespace
