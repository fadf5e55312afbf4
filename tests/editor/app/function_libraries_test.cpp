// The function libraries as a user runs them from the menus: on a
// photograph, each result compared with ImageMagick's own operation (or a
// plain reference where it has none), the settings typed into the
// library's dialog, the steps shown in the progress dialog, and Undo giving
// back the original.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/app/command_ids.h"
#include "platform/user/commdlg.h"
#include "tests/editor/app/editor_fixture.h"

using namespace editortest;
using namespace tsedit;
using ts::harness::FrontDialog;

namespace {

struct Rgb {
    int width = 0, height = 0;
    std::vector<BYTE> rgb; // R, G, B top row first
};

// Any picture file as ImageMagick reads it.
bool ReadWithImageMagick(const std::string& host, const std::string& options, Rgb& out)
{
    const std::string ppm = host + ".ppm";
    const std::string command = "convert '" + host + "' " + options + " -depth 8 ppm:'" + ppm + "'";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> out.width >> out.height >> maxval;
    in.get();
    out.rgb.resize(std::size_t(out.width) * out.height * 3);
    in.read(reinterpret_cast<char*>(out.rgb.data()), std::streamsize(out.rgb.size()));
    return magic == "P6" && maxval == 255 && in.good();
}

int MaxDifference(const Rgb& a, const Rgb& b)
{
    if (a.width != b.width || a.height != b.height) return 999;
    int worst = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) worst = std::max(worst, std::abs(int(a.rgb[i]) - int(b.rgb[i])));
    return worst;
}

class FunctionLibraries : public Editor {
protected:
    // A photograph from the shared data, an eighth of its size, cut square
    // (so that quarter turns keep the picture), as C:\PHOTO.BMP.
    void StartOnPhoto(const char* crop = "120x120+50+15")
    {
        const std::string jpeg = std::string(TS_SHARED_DATA) + "/photos/Landscape_1.jpg";
        ASSERT_TRUE(std::filesystem::exists(jpeg)) << "no photographs in " << TS_SHARED_DATA;
        photo = session.userRoot() + "/PHOTO.BMP";
        const std::string command =
            "djpeg -bmp -scale 1/8 '" + jpeg + "' | convert bmp:- -crop " + crop + " +repage BMP3:'" + photo + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Start("C:\\PHOTO.BMP");
        ASSERT_EQ(Documents().size(), 1u);
    }

    // The document as File Save As writes it at 24 bits, read by ImageMagick.
    Rgb Shown()
    {
        const std::string name = "OUT" + std::to_string(saves_++) + ".BMP";
        Command(CMD_SAVE_AS);
        HWND dlg = FrontDialog();
        Rgb out;
        EXPECT_TRUE(dlg && ts::harness::ChooseItem(session, dlg, kIdFileTypes, 3) &&
            ts::harness::AnswerFileDialog(session, "C:\\" + name));
        EXPECT_TRUE(ReadWithImageMagick(session.userRoot() + "/" + name, "", out));
        return out;
    }

    // The photograph through an ImageMagick operation.
    Rgb Expected(const std::string& options)
    {
        Rgb out;
        EXPECT_TRUE(ReadWithImageMagick(photo, options, out)) << options;
        return out;
    }

    // Types a number into the library's dialog and presses OK.
    void Answer(const std::string& number)
    {
        HWND d = FrontDialog();
        ASSERT_TRUE(d) << "no settings dialog";
        ASSERT_TRUE(ts::harness::FillEdit(session, d, 256, number));
        ASSERT_TRUE(ts::harness::ClickItem(session, d, IDOK));
        session.Run();
    }

    std::string photo;
    int saves_ = 0;
};

TEST_F(FunctionLibraries, ToneLibrariesMatchTheirIndependentOperations)
{
    StartOnPhoto();
    const Rgb original = Expected("");
    struct Case {
        UINT command;
        const char* setting; // typed into the dialog, or null
        const char* imagemagick; // the same operation, or null for the plain reference
        int tolerance;
    };
    const Case cases[] = {
        {CMD_INVERT, nullptr, "-negate", 0},
        // ImageMagick builds the same map from 16-bit samples.
        {CMD_EQUALIZE, nullptr, "-equalize", 4},
        {CMD_POSTERIZE, "4", "-posterize 4", 1},
        {CMD_THRESHOLD, "100", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        PostMessage(frame, WM_COMMAND, c.command, 0);
        session.Run();
        if (c.setting) Answer(c.setting);
        Rgb expected;
        if (c.imagemagick) {
            expected = Expected(c.imagemagick);
        } else {
            // Black or white by luminance against the level typed.
            expected = original;
            for (std::size_t i = 0; i < expected.rgb.size(); i += 3) {
                const int y =
                    (299 * original.rgb[i] + 587 * original.rgb[i + 1] + 114 * original.rgb[i + 2] + 500) / 1000;
                expected.rgb[i] = expected.rgb[i + 1] = expected.rgb[i + 2] = BYTE(y >= 100 ? 255 : 0);
            }
        }
        EXPECT_LE(MaxDifference(Shown(), expected), c.tolerance);
        Command(CMD_UNDO);
        EXPECT_EQ(MaxDifference(Shown(), original), 0) << "Undo gives the original back";
    }
}

TEST_F(FunctionLibraries, FlipsAndTurnsMoveEveryPixel)
{
    StartOnPhoto();
    const Rgb original = Expected("");
    struct Case {
        UINT command;
        const char* imagemagick;
    };
    const Case cases[] = {
        {CMD_FLIP_H, "-flop"},
        {CMD_FLIP_V, "-flip"},
        {CMD_ROTATE_RIGHT, "-rotate 90"},
        {CMD_ROTATE_LEFT, "-rotate -90"},
        {CMD_ROTATE_180, "-rotate 180"},
    };
    // The flips work on the whole picture or on the selection (here all of
    // it, which then floats); the turns need a selection.
    for (bool selectAll : {false, true})
        for (const Case& c : cases) {
            if (!selectAll && c.command != CMD_FLIP_H && c.command != CMD_FLIP_V) continue;
            SCOPED_TRACE(std::string(c.imagemagick) + (selectAll ? " of the selection" : ""));
            if (selectAll) Command(CMD_SELECT_ALL);
            Command(c.command);
            EXPECT_EQ(MaxDifference(Shown(), Expected(c.imagemagick)), 0);
            Command(CMD_UNDO);
            EXPECT_EQ(MaxDifference(Shown(), original), 0);
        }
}

TEST_F(FunctionLibraries, ATypedAngleTurnsAboutTheCentre)
{
    StartOnPhoto();
    Command(CMD_SELECT_ALL);
    PostMessage(frame, WM_COMMAND, CMD_ROTATE_ANGLE, 0);
    session.Run();
    Answer("30");
    // ImageMagick turns the picture about its centre on the same canvas;
    // the middle of the picture (away from the cut corners) agrees closely.
    const Rgb ours = Shown(), theirs = Expected("-virtual-pixel black -distort SRT 30");
    ASSERT_EQ(ours.width, theirs.width);
    double total = 0;
    int n = 0;
    for (int y = 35; y < 85; ++y)
        for (int x = 35; x < 85; ++x)
            for (int c = 0; c < 3; ++c, ++n)
                total += std::abs(int(ours.rgb[(std::size_t(y) * ours.width + x) * 3 + c]) -
                    int(theirs.rgb[(std::size_t(y) * theirs.width + x) * 3 + c]));
    EXPECT_LT(total / n, 6.0);
}

TEST_F(FunctionLibraries, CancellingTheSettingsLeavesThePicture)
{
    StartOnPhoto();
    const Rgb original = Expected("");
    PostMessage(frame, WM_COMMAND, CMD_POSTERIZE, 0);
    session.Run();
    HWND d = FrontDialog();
    ASSERT_TRUE(d);
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDCANCEL));
    session.Run();
    EXPECT_FALSE(IsWindow(d));
    EXPECT_EQ(WindowCaptioned(Sjis("処理中")), HWND(0)) << "no progress dialog is left";
    EXPECT_TRUE(IsWindowEnabled(frame)) << "the frame takes input again";
    EXPECT_EQ(MaxDifference(Shown(), original), 0);
}

} // namespace
