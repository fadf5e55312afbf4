// The editor's document files as a user meets them in the program: a photo
// saved through File > Save As at each of the five depths and read back by
// ImageMagick, Revert from the menu, and the same Save As and Revert run by
// a session script through the launcher.

#include <cstdio>
#include <filesystem>

#include "editor/app/command_ids.h"
#include "editor/core/TDib.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"

namespace {

using namespace editortest;
namespace fs = std::filesystem;

bool Shell(const std::string& cmd) { return std::system((cmd + " > /dev/null 2>&1").c_str()) == 0; }

// A file's pixels as ImageMagick reads them: red, green, blue, top row first.
std::vector<unsigned char> MagickRgb(const std::string& file, std::size_t pixels)
{
    FILE* p = popen(("convert '" + file + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
    if (!p) return {};
    std::vector<unsigned char> out(pixels * 3);
    std::size_t got = std::fread(out.data(), 1, out.size(), p);
    pclose(p);
    return got == out.size() ? out : std::vector<unsigned char>{};
}

// The mean of each channel.
std::array<double, 3> Mean(const std::vector<unsigned char>& rgb)
{
    std::array<double, 3> m{};
    for (std::size_t i = 0; i < rgb.size(); ++i) m[i % 3] += rgb[i];
    for (double& v : m) v /= double(rgb.size() / 3);
    return m;
}

std::string Photo()
{
    fs::path dir = fs::path(TS_SHARED_DATA) / "photos";
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".jpg") return e.path().string();
    return {};
}

class DocumentFilesProgram : public Editor {
protected:
    // File > Save As with the type `filter` (1-based) and a typed name.
    void SaveAs(int filter, const std::string& name) { ASSERT_TRUE(Editor::SaveAs(SaveType(filter - 1), name)); }
};

TEST_F(DocumentFilesProgram, APhotoSavedAtEachDepthReadsBackAsItsPixels)
{
    std::string photo = Photo();
    if (photo.empty()) GTEST_SKIP() << "no photographs in " << TS_SHARED_DATA;
    const int w = 96, h = 64;
    std::string source = session.userRoot() + "/PHOTO.BMP";
    ASSERT_TRUE(Shell("convert '" + photo + "' -resize " + std::to_string(w) + "x" + std::to_string(h) +
        "! -type TrueColor BMP3:'" + source + "'"));
    std::vector<unsigned char> original = MagickRgb(source, w * h);
    ASSERT_FALSE(original.empty());
    Start("C:\\PHOTO.BMP");
    ASSERT_EQ(Documents().size(), 1u);
    HWND doc = Documents()[0].hwnd;

    struct Case {
        int filter, bits;
        double tolerance; // of the mean colour, for the dithered depths
    } cases[] = {{4, 24, 0}, {5, 32, 0}, {3, 8, 6}, {2, 4, 12}, {1, 1, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::string name = "D" + std::to_string(c.bits) + ".BMP";
        SaveAs(c.filter, "C:\\" + name);
        std::string file = session.userRoot() + "/" + name;
        ASSERT_TRUE(fs::exists(file));
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> head(30);
        in.read(reinterpret_cast<char*>(head.data()), 30);
        EXPECT_EQ(head[28], c.bits);
        std::vector<unsigned char> back = MagickRgb(file, w * h);
        ASSERT_FALSE(back.empty());
        if (c.bits == 24) {
            EXPECT_EQ(back, original);
        } else if (c.bits == 32) {
            // The picture as inks: ImageMagick sees K, Y, M as blue, green, red.
            TDib rgb;
            std::string path = "C:\\PHOTO.BMP";
            ASSERT_TRUE(rgb.ReadFile(path.data()));
            TDib* inks = rgb.Dib24to32();
            ASSERT_TRUE(inks);
            for (int y = 0; y < h; y += 7)
                for (int x = 0; x < w; x += 5) {
                    DWORD v = inks->GetPixel(POINT{std::int16_t(x), std::int16_t(y)});
                    const unsigned char* p = &back[(std::size_t(y) * w + x) * 3];
                    ASSERT_EQ(p[0], BYTE(v >> 8)) << x << "," << y; // magenta
                    ASSERT_EQ(p[1], BYTE(v >> 16)) << x << "," << y; // yellow
                    ASSERT_EQ(p[2], BYTE(v >> 24)) << x << "," << y; // black
                }
            inks->Clear();
            delete inks;
            rgb.Clear();
        } else {
            auto want = Mean(original), got = Mean(back);
            if (c.bits == 1) {
                // Black and white: the mean brightness.
                double a = (want[0] + want[1] + want[2]) / 3, b = (got[0] + got[1] + got[2]) / 3;
                EXPECT_NEAR(b, a, c.tolerance);
            } else {
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], c.tolerance) << i;
            }
        }
        // Saved at its own depth (24 bits, first) the document takes the
        // new name; a copy at another depth leaves its name. Either way it
        // counts as saved: Save has nothing to do and asks for no name.
        char caption[64] = {};
        GetWindowText(doc, caption, sizeof caption);
        EXPECT_STREQ(caption, "1-D24.BMP");
        Command(tsedit::CMD_SAVE);
        ts::user::ControlInfo nameField;
        EXPECT_FALSE(ts::harness::ReadDialogItem(ts::harness::FrontDialog(), kIdFileName, nameField));
    }
    EXPECT_TRUE(session.MessageBoxes().empty());
}

// File New by unit and resolution: the picture's size and the resolution
// in its file's header; a size no picture can have gets the program's
// message and no window.
TEST_F(DocumentFilesProgram, NewPicturesByUnitAndResolution)
{
    Start();
    struct Case {
        const char *w, *h, *res;
        int unit, resUnit; // 0 pixel, 1 inch, 2 cm; 0 pixel/inch, 1 pixel/cm
        LONG width, height, ppm; // width 0: no picture
    } cases[] = {
        {"4", "3", "72", 1, 0, 288, 216, 2834}, {"10", "10", "100", 2, 1, 1000, 1000, 10000},
        {"400", "3", "100", 1, 0, 0, 0, 0}, // 40000 pixels wide
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        Command(tsedit::CMD_NEW);
        HWND d = ts::harness::FrontDialog();
        ASSERT_TRUE(ts::harness::FillEdit(session, d, 101, c.w));
        ASSERT_TRUE(ts::harness::ChooseItem(session, d, 111, c.unit));
        ASSERT_TRUE(ts::harness::FillEdit(session, d, 102, c.h));
        ASSERT_TRUE(ts::harness::ChooseItem(session, d, 112, c.unit));
        ASSERT_TRUE(ts::harness::FillEdit(session, d, 103, c.res));
        ASSERT_TRUE(ts::harness::ChooseItem(session, d, 113, c.resUnit));
        if (!c.width) session.AnswerMessageBox(IDOK);
        ts::harness::ClickItem(session, d, IDOK);
        if (!c.width) {
            EXPECT_EQ(Documents().size(), std::size_t(n));
            ASSERT_FALSE(session.MessageBoxes().empty());
            EXPECT_EQ(session.MessageBoxes().back().text, Sjis("データのサイズが大きすぎるか \r メモリー不足です。"));
            continue;
        }
        ASSERT_EQ(Documents().size(), std::size_t(++n));
        std::string name = "NEW" + std::to_string(n) + ".BMP";
        SaveAs(4, "C:\\" + name);
        std::ifstream in(session.userRoot() + "/" + name, std::ios::binary);
        std::vector<unsigned char> head(54);
        in.read(reinterpret_cast<char*>(head.data()), 54);
        auto le32 = [&](int at) {
            return LONG(head[at] | head[at + 1] << 8 | head[at + 2] << 16 | head[at + 3] << 24);
        };
        EXPECT_EQ(le32(18), c.width);
        EXPECT_EQ(le32(22), c.height);
        EXPECT_EQ(le32(38), c.ppm);
    }
}

// Revert is offered for a file opened through the Open dialog and shows
// the file's pixels again; Undo brings back what the window showed.
TEST_F(DocumentFilesProgram, RevertFromTheMenu)
{
    std::string name = Picture("PHOTO.BMP");
    Start();
    Command(tsedit::CMD_OPEN);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, name));
    ASSERT_EQ(Documents().size(), 1u);
    POINT origin = ImageOrigin(Documents()[0]);
    OpenAndCloseMenu();
    EXPECT_FALSE(Item(tsedit::CMD_REVERT).grey);
    // The file is changed on disk (same size); Revert shows it.
    WriteBmp(session.userRoot() + "/PHOTO.BMP", 24, 64, 48, [](int, int) { return DWORD(RGB(10, 20, 30)); });
    Command(tsedit::CMD_REVERT);
    EXPECT_EQ(session.Pixel(origin.x + 4, origin.y + 4), RGB(10, 20, 30));
    Command(tsedit::CMD_UNDO);
    EXPECT_EQ(session.Pixel(origin.x + 4, origin.y + 4), RGB(12, 20, 128));
    Command(tsedit::CMD_REDO);
    EXPECT_EQ(session.Pixel(origin.x + 4, origin.y + 4), RGB(10, 20, 30));
    // A file of another size is refused, and the picture stays.
    WriteBmp(session.userRoot() + "/PHOTO.BMP", 24, 8, 8, [](int, int) { return DWORD(RGB(0, 0, 0)); });
    session.AnswerMessageBox(IDOK);
    Command(tsedit::CMD_REVERT);
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(session.MessageBoxes()[0].text, Sjis("\"C:\\PHOTO.BMP\"の読込に失敗しました。"));
    EXPECT_EQ(session.Pixel(origin.x + 4, origin.y + 4), RGB(10, 20, 30));
    // Without the file there is nothing to go back to.
    fs::remove(session.userRoot() + "/PHOTO.BMP");
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(tsedit::CMD_REVERT).grey);
}

class DocumentFilesScript : public EditorScriptTest {
protected:
    DocumentFilesScript() : EditorScriptTest("tsedit-files") {}
};

// A session script saves the opened picture as an 8-bit copy, as itself
// under a new name, and again while its alpha channel is shown, all by
// keyboard, as a user automating the work would.
TEST_F(DocumentFilesScript, SaveAsByKeyboard)
{
    WriteBmp(
        (dir / "root" / "PHOTO.BMP").string(), 24, 64, 48, [](int x, int y) { return DWORD(RGB(x * 3, y * 5, 128)); });
    std::ofstream(dir / "save.txt") << "# an 8-bit copy, then the picture itself under a new name\n"
                                       "key Alt+F\nkey A\nkey Alt+T\nkey Up\nkey Alt+N\nkey Home\nkey Shift+End\n"
                                       "type C:\\COPY8\nkey Enter\nwait\n"
                                       "key Alt+F\nkey A\nkey Alt+N\nkey Home\nkey Shift+End\n"
                                       "type C:\\SAME\nkey Enter\nwait\n"
                                       "# the alpha channel shown: Save As still writes the picture\n"
                                       "key Alt+C\nkey E\nwait\n"
                                       "key Alt+F\nkey A\nkey Alt+N\nkey Home\nkey Shift+End\n"
                                       "type C:\\SHOWN\nkey Enter\nwait\n"
                                       "screenshot "
                                    << (dir / "shot.png").string() << "\n";
    std::string errors;
    const int status = Run("--script '" + (dir / "save.txt").string() + "' C:\\\\PHOTO.BMP", errors);
    ASSERT_NE(status, -1) << errors;
    EXPECT_EQ(status, 0) << errors;
    std::vector<unsigned char> copy = MagickRgb((dir / "root" / "COPY8.BMP").string(), 64 * 48);
    std::vector<unsigned char> same = MagickRgb((dir / "root" / "SAME.BMP").string(), 64 * 48);
    std::vector<unsigned char> shown = MagickRgb((dir / "root" / "SHOWN.BMP").string(), 64 * 48);
    std::vector<unsigned char> original = MagickRgb((dir / "root" / "PHOTO.BMP").string(), 64 * 48);
    ASSERT_FALSE(copy.empty());
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(same, original);
    EXPECT_EQ(shown, original);
    std::ifstream in(dir / "root" / "COPY8.BMP", std::ios::binary);
    std::vector<unsigned char> head(30);
    in.read(reinterpret_cast<char*>(head.data()), 30);
    EXPECT_EQ(head[28], 8);
    auto want = Mean(original), got = Mean(copy);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 8) << i;
    // The screen at the end shows the channel (nothing selected: black) in
    // place of the picture.
    std::vector<unsigned char> shot = MagickRgb((dir / "shot.png").string(), 1024 * 768);
    ASSERT_FALSE(shot.empty());
    auto is = [&](int x, int y, int r, int g, int b) {
        const unsigned char* p = &shot[(std::size_t(y) * 1024 + x) * 3];
        return p[0] == r && p[1] == g && p[2] == b;
    };
    std::size_t picture = 0, black = 0;
    for (int y = 0; y + 1 < 768; ++y)
        for (int x = 0; x + 1 < 1024; ++x) {
            if (is(x, y, 0, 0, 128) && is(x + 1, y, 3, 0, 128) && is(x, y + 1, 0, 5, 128)) ++picture;
            if (is(x, y, 0, 0, 0)) ++black;
        }
    EXPECT_EQ(picture, 0u);
    EXPECT_GE(black, std::size_t(64 * 48));
}

// A session script opens a picture through the Open dialog, paints the
// whole of it, goes back to the file with Revert, then loads a mask file as
// the alpha channel and saves the channel under a new name.
TEST_F(DocumentFilesScript, RevertAndTheAlphaChannelByKeyboard)
{
    WriteBmp(
        (dir / "root" / "PHOTO.BMP").string(), 24, 64, 48, [](int x, int y) { return DWORD(RGB(x * 3, y * 5, 128)); });
    WriteBmp((dir / "root" / "CORNER.MSK").string(), 8, 20, 10, [](int, int) { return DWORD(255); });
    std::ofstream(dir / "run.txt") << "key Alt+F\nkey O\nkey Alt+N\nkey Home\nkey Shift+End\ntype C:\\PHOTO.BMP\n"
                                      "key Enter\nwait\n"
                                      "# select all, fill with the foreground colour, then back to the file\n"
                                      "key Alt+A\nkey A\nkey Alt+A\nkey F\nkey F\nwait\n"
                                      "key Alt+F\nkey R\nwait\n"
                                      "# the mask file as the alpha channel, saved again under a new name\n"
                                      "key Alt+C\nkey A\nkey R\nkey Alt+N\nkey Home\nkey Shift+End\n"
                                      "type C:\\CORNER.MSK\nkey Enter\nwait\n"
                                      "key Alt+C\nkey A\nkey S\nkey Alt+N\nkey Home\nkey Shift+End\n"
                                      "type C:\\SAVED\nkey Enter\nwait\n"
                                      "screenshot "
                                   << (dir / "shot.png").string() << "\n";
    std::string errors;
    const int status = Run("--script '" + (dir / "run.txt").string() + "'", errors);
    ASSERT_NE(status, -1) << errors;
    EXPECT_EQ(status, 0) << errors;
    // The picture on the screen is the file's again.
    std::vector<unsigned char> shot = MagickRgb((dir / "shot.png").string(), 1024 * 768);
    ASSERT_FALSE(shot.empty());
    auto is = [&](int x, int y, int r, int g, int b) {
        const unsigned char* p = &shot[(std::size_t(y) * 1024 + x) * 3];
        return p[0] == r && p[1] == g && p[2] == b;
    };
    int found = 0;
    for (int y = 0; y + 32 < 768; ++y)
        for (int x = 0; x + 32 < 1024; ++x)
            if (is(x + 30, y + 30, 90, 150, 128) && is(x + 31, y + 30, 93, 150, 128) &&
                is(x + 30, y + 31, 90, 155, 128))
                ++found;
    EXPECT_EQ(found, 1);
    // The saved channel: the mask file's corner, nothing selected elsewhere.
    std::vector<unsigned char> mask = MagickRgb((dir / "root" / "SAVED.MSK").string(), 64 * 48);
    ASSERT_FALSE(mask.empty());
    auto level = [&](int x, int y) { return mask[(std::size_t(y) * 64 + x) * 3]; };
    EXPECT_EQ(level(0, 0), 255);
    EXPECT_EQ(level(19, 9), 255);
    EXPECT_EQ(level(20, 9), 0);
    EXPECT_EQ(level(5, 10), 0);
    EXPECT_EQ(level(63, 47), 0);
}

// A session script opens the pattern chooser, switches its preview on with
// the keyboard and names a bitmap: the screen shows the bitmap in the
// preview frame while the dialog is open.
TEST_F(DocumentFilesScript, PatternChooserPreviewByKeyboard)
{
    WriteBmp((dir / "root" / "PHOTO.BMP").string(), 24, 64, 48, [](int, int) { return DWORD(RGB(0, 0, 0)); });
    WriteBmp((dir / "root" / "PAT.BMP").string(), 24, 8, 6, [](int x, int y) { return DWORD(RGB(200, x * 20, y)); });
    std::ofstream(dir / "run.txt") << "key Alt+A\nkey P\nkey Alt+P\nkey Alt+N\nkey Home\nkey Shift+End\n"
                                      "type C:\\PAT.BMP\nwait\nscreenshot "
                                   << (dir / "shot.png").string() << "\nkey Enter\nwait\n";
    std::string errors;
    const int status = Run("--script '" + (dir / "run.txt").string() + "' C:\\\\PHOTO.BMP", errors);
    ASSERT_NE(status, -1) << errors;
    EXPECT_EQ(status, 0) << errors;
    std::vector<unsigned char> shot = MagickRgb((dir / "shot.png").string(), 1024 * 768);
    ASSERT_FALSE(shot.empty());
    auto is = [&](int x, int y, int r, int g, int b) {
        const unsigned char* p = &shot[(std::size_t(y) * 1024 + x) * 3];
        return p[0] == r && p[1] == g && p[2] == b;
    };
    int found = 0;
    for (int y = 0; y + 6 < 768; ++y)
        for (int x = 0; x + 8 < 1024; ++x)
            if (is(x, y, 200, 0, 0) && is(x + 7, y, 200, 140, 0) && is(x + 7, y + 5, 200, 140, 5)) ++found;
    EXPECT_EQ(found, 1);
}

// A session script makes a new picture of 4 x 3 inches at 72 pixels per
// inch through File New by keyboard and saves it: the file holds 288 x 216
// pixels and 2834 pixels per metre.
TEST_F(DocumentFilesScript, NewPictureByInchesAndSaved)
{
    std::ofstream(dir / "run.txt") << "key Alt+F\nkey N\n"
                                      "# width 4 inches, height 3 inches, 72 pixels per inch\n"
                                      "key Home\nkey Shift+End\ntype 4\nkey Tab\nkey Down\n"
                                      "key Tab\nkey Home\nkey Shift+End\ntype 3\nkey Tab\nkey Down\n"
                                      "key Tab\nkey Home\nkey Shift+End\ntype 72\nkey Enter\nwait\n"
                                      "key Alt+F\nkey A\nkey Alt+N\nkey Home\nkey Shift+End\n"
                                      "type C:\\NEW\nkey Enter\nwait\n";
    std::string errors;
    const int status = Run("--script '" + (dir / "run.txt").string() + "'", errors);
    ASSERT_NE(status, -1) << errors;
    EXPECT_EQ(status, 0) << errors;
    std::ifstream in(dir / "root" / "NEW.BMP", std::ios::binary);
    std::vector<unsigned char> head(54);
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(head.data()), 54));
    auto le32 = [&](int at) { return LONG(head[at] | head[at + 1] << 8 | head[at + 2] << 16 | head[at + 3] << 24); };
    EXPECT_EQ(le32(18), 288);
    EXPECT_EQ(le32(22), 216);
    EXPECT_EQ(le32(38), 2834);
}

} // namespace
