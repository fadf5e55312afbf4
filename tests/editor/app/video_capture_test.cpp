// File Video Capture as a user meets it: greyed and refused while no
// capture library is registered; with the test capture library, a new
// document of its picture, marked as imported; with our V4L2 library and no
// camera, its message and no document; and the capture from a session
// script. The program runs from a copy of the program directory, so that
// each test writes a kvtapp.ini of its own.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "editor/app/command_ids.h"
#include "platform/user/commdlg.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/editor/app/reference_pictures.h"
#include "tests/editor/plugins/vidtest_picture.h"
#include "tests/platform/backend/png_read.h"
#include "tests/support/program_dir.h"

using namespace editortest;
using namespace tsedit;
namespace fs = std::filesystem;

namespace {

fs::path OwnDirectory()
{
    return fs::temp_directory_path() /
        ("tsvideo" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The build's program directory linked file by file, with the INI's video
// capture section given. The modules that find the INI file beside
// themselves are copies: a module's own name is the file it was loaded
// from, links followed.
ts::harness::Options WithVideoSection(const std::string& section)
{
    const fs::path dir = OwnDirectory();
    fs::remove_all(dir);
    EXPECT_TRUE(tstest::MirrorProgramDir(TS_PROGRAM_DIR, dir, {"tsedit.so", "kvtvideo.so"}, {"kvtapp.ini"}));
    std::ofstream(dir / "kvtapp.ini") << "[INSTALL]\r\nLOCATION=\r\n\r\n[DLLS]\r\n\r\n[VIDEO CAPTURE]\r\n" << section;
    ts::harness::Options o;
    o.programDir = dir.string();
    return o;
}

class VideoCapture : public Editor {
protected:
    explicit VideoCapture(const std::string& section) : Editor(WithVideoSection(section)) {}
    ~VideoCapture() override { fs::remove_all(OwnDirectory()); }

    // Runs the command, answering a message box with OK; the text of the
    // box shown, or "" when none was.
    std::string Capture()
    {
        const std::size_t before = session.MessageBoxes().size();
        session.AnswerMessageBox(IDOK);
        Command(CMD_VIDEO_CAPTURE);
        return session.MessageBoxes().size() > before ? session.MessageBoxes().back().text : "";
    }
};

class WithoutLibrary : public VideoCapture {
protected:
    WithoutLibrary() : VideoCapture("DLL=\r\n") {}
};
class WithTestLibrary : public VideoCapture {
protected:
    WithTestLibrary() : VideoCapture("DLL=VIDTEST.DLL\r\nNAME=Test Camera\r\n") {}
};
class WithoutCamera : public VideoCapture {
protected:
    WithoutCamera() : VideoCapture("DLL=KVTVIDEO.DLL\r\nNAME=V4L2\r\nDEVICE=/nonexistent/video0\r\n") {}
};
class WithMissingLibrary : public VideoCapture {
protected:
    WithMissingLibrary() : VideoCapture("DLL=NOSUCHCAM.DLL\r\n") {}
};

TEST_F(WithoutLibrary, TheCommandIsGreyedAndRefused)
{
    Start();
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(CMD_VIDEO_CAPTURE).grey);
    EXPECT_EQ(Capture(), Sjis("この機能は使用できません。"));
    EXPECT_EQ(session.MessageBoxes().back().caption, Sjis("エラー"));
    EXPECT_TRUE(Documents().empty());
}

TEST_F(WithTestLibrary, TheCapturedPictureBecomesAnImportedDocument)
{
    Start();
    OpenAndCloseMenu();
    EXPECT_FALSE(Item(CMD_VIDEO_CAPTURE).grey);
    EXPECT_EQ(Capture(), "");
    const auto docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_NE(docs[0].text.find("video"), std::string::npos) << docs[0].text;
    // Shown at 1:1 in the document's client area, somewhere: find the
    // picture's corner and compare every pixel.
    const RECT c = docs[0].client;
    POINT o{-1, -1};
    for (int y = c.top; y < c.bottom && o.x < 0; ++y)
        for (int x = c.left; x < c.right && o.x < 0; ++x)
            if (session.Pixel(x, y) == kVidTestColour(0, 0) && session.Pixel(x + 1, y + 1) == kVidTestColour(1, 1))
                o = POINT{std::int16_t(x), std::int16_t(y)};
    ASSERT_GE(o.x, 0) << "the picture is not shown";
    int wrong = 0;
    for (int y = 0; y < kVidTestHeight; ++y)
        for (int x = 0; x < kVidTestWidth; ++x) wrong += session.Pixel(o.x + x, o.y + y) != kVidTestColour(x, y);
    EXPECT_EQ(wrong, 0);
    // Imported: Save asks for a bitmap's name.
    PostMessage(frame, WM_COMMAND, CMD_SAVE, 0);
    session.Run();
    ts::user::ControlInfo name;
    HWND dialog = ts::harness::FrontDialog();
    ASSERT_TRUE(dialog) << "Save asks for a name";
    EXPECT_TRUE(ts::harness::ReadDialogItem(dialog, 1152, name));
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\VIDEO.BMP"));
    EXPECT_TRUE(fs::exists(session.userRoot() + "/VIDEO.BMP"));
}

TEST_F(WithoutCamera, OurLibrarySaysThereIsNoCamera)
{
    Start();
    OpenAndCloseMenu();
    EXPECT_FALSE(Item(CMD_VIDEO_CAPTURE).grey);
    EXPECT_EQ(Capture(), Sjis("ビデオ入力装置が見つかりません。\rカメラが接続されているか確かめてください。"));
    EXPECT_EQ(session.MessageBoxes().back().caption, Sjis("ビデオキャプチャー"));
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(WithMissingLibrary, ALibraryThatIsNotThereIsReported)
{
    Start();
    EXPECT_EQ(Capture(), Sjis("DLLの読込に失敗しました。"));
    EXPECT_EQ(session.MessageBoxes().back().caption, Sjis("エラ－"));
    EXPECT_TRUE(Documents().empty());
}

// The same from a session script: File Video Capture from its key with the
// test capture library set in the program directory's kvtapp.ini, the
// picture found on the screen, then saved under the name Save asks for.
class VideoCaptureScript : public EditorScriptTest {
protected:
    VideoCaptureScript() : EditorScriptTest("tsedit-video") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorScriptTest::SetUp());
        const fs::path bin = dir / "bin";
        ASSERT_TRUE(tstest::MirrorProgramDir(TS_PROGRAM_DIR, bin.string(), {"tsedit", "tsedit.so"}, {"kvtapp.ini"}));
        fs::create_symlink(fs::path(TS_TEST_PROGRAM_DIR) / "vidtest.so", bin / "vidtest.so");
        std::ofstream(bin / "kvtapp.ini")
            << "[INSTALL]\r\nLOCATION=\r\n\r\n[DLLS]\r\n\r\n[VIDEO CAPTURE]\r\nDLL=VIDTEST.DLL\r\nNAME=Test Camera\r\n";
        programDir = bin.string();
    }
};

TEST_F(VideoCaptureScript, CaptureFromTheFileMenuThenSave)
{
    const std::string shot = (dir / "captured.png").string();
    const std::string script = Write("video.txt",
        "key Alt+F\nkey V\nwait\nscreenshot " + shot + "\nkey Alt+F\nkey S\ntype C:\\VIDEO.BMP\nkey Enter\nwait\n");
    std::string errors;
    ASSERT_EQ(Run("--script '" + script + "'", errors), 0) << errors;
    backendtest::Rgb screen;
    ASSERT_TRUE(backendtest::ReadPng(shot, 1024, 768, screen));
    const auto colour = [&](int x, int y) {
        const unsigned char* p = screen.at(x, y);
        return DWORD(RGB(p[0], p[1], p[2]));
    };
    POINT o{-1, -1};
    for (int y = 0; y + 1 < 768 && o.x < 0; ++y)
        for (int x = 0; x + 1 < 1024 && o.x < 0; ++x)
            if (colour(x, y) == kVidTestColour(0, 0) && colour(x + 1, y + 1) == kVidTestColour(1, 1))
                o = POINT{std::int16_t(x), std::int16_t(y)};
    ASSERT_GE(o.x, 0) << "the picture is not shown";
    int wrong = 0;
    for (int y = 0; y < kVidTestHeight; ++y)
        for (int x = 0; x < kVidTestWidth; ++x) wrong += colour(o.x + x, o.y + y) != kVidTestColour(x, y);
    EXPECT_EQ(wrong, 0);
    // Save asked for a name, and wrote the picture.
    Rgb saved;
    ASSERT_TRUE(ReadWithImageMagick((dir / "root" / "VIDEO.BMP").string(), "", saved));
    ASSERT_EQ(saved.width, kVidTestWidth);
    ASSERT_EQ(saved.height, kVidTestHeight);
    wrong = 0;
    for (int y = 0; y < kVidTestHeight; ++y)
        for (int x = 0; x < kVidTestWidth; ++x)
            wrong += DWORD(RGB(At(saved, x, y, 0), At(saved, x, y, 1), At(saved, x, y, 2))) != kVidTestColour(x, y);
    EXPECT_EQ(wrong, 0);
}

} // namespace
