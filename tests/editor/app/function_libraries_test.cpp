// The function libraries as a user runs them from the menus: on a
// photograph, each result compared with ImageMagick's own operation (or a
// plain reference where it has none), the settings typed into the
// library's dialog, the steps shown in the progress dialog, and Undo giving
// back the original.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/app/command_ids.h"
#include "platform/user/commdlg.h"
#include "tests/editor/app/photo_fixture.h"

using namespace editortest;
using namespace tsedit;
using ts::harness::FrontDialog;

namespace {

int MaxDifference(const Rgb& a, const Rgb& b)
{
    if (a.width != b.width || a.height != b.height) return 999;
    int worst = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) worst = std::max(worst, std::abs(int(a.rgb[i]) - int(b.rgb[i])));
    return worst;
}

class FunctionLibraries : public PhotoEditor {
protected:
    // The photograph cut square, so that quarter turns keep the picture.
    void StartOnPhoto(const char* crop = "120x120+50+15") { PhotoEditor::StartOnPhoto(crop); }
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
            // Black or white by brightness against the level typed.
            expected = Threshold(original, 100);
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

// The figures of one record as the histogram window shows them.
struct Figures {
    std::uint64_t total = 0;
    double mean = 0, deviation = 0;
    int median = 0, low = 0, high = 0;
};

// The same figures of a list of levels, by their plain definitions.
Figures FiguresOf(std::vector<int> v)
{
    Figures f;
    f.total = v.size();
    double sum = 0;
    for (int x : v) sum += x;
    f.mean = sum / double(v.size());
    double squares = 0;
    for (int x : v) squares += (x - f.mean) * (x - f.mean);
    f.deviation = std::sqrt(squares / double(v.size() - 1));
    std::sort(v.begin(), v.end());
    f.median = v[(v.size() - 1) / 2];
    f.low = v.front();
    f.high = v.back();
    return f;
}

void ExpectFigures(HWND dialog, const Figures& f)
{
    auto text = [dialog](int id) {
        ts::user::ControlInfo c;
        EXPECT_TRUE(ts::harness::ReadDialogItem(dialog, id, c)) << id;
        return c.text;
    };
    EXPECT_EQ(text(302), std::to_string(f.total));
    EXPECT_NEAR(std::atof(text(303).c_str()), f.mean, 0.006);
    EXPECT_EQ(text(304), std::to_string(f.median));
    EXPECT_NEAR(std::atof(text(305).c_str()), f.deviation, 0.006);
    EXPECT_EQ(text(306), std::to_string(f.low) + " - " + std::to_string(f.high));
}

TEST_F(FunctionLibraries, TheHistogramWindowShowsEachChannelsFigures)
{
    StartOnPhoto();
    const Rgb original = Expected("");
    std::vector<int> levels[4];
    for (std::size_t i = 0; i < original.rgb.size(); i += 3) {
        const int r = original.rgb[i], g = original.rgb[i + 1], b = original.rgb[i + 2];
        levels[0].push_back((77 * r + 150 * g + 29 * b + 128) / 256);
        levels[1].push_back(r);
        levels[2].push_back(g);
        levels[3].push_back(b);
    }
    Command(CMD_HISTOGRAM);
    HWND d = FrontDialog();
    ASSERT_TRUE(d) << "no histogram window";
    ts::user::ControlInfo chooser, bars;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 300, chooser));
    EXPECT_EQ(chooser.items, (std::vector<std::string>{Sjis("輝度"), Sjis("赤"), Sjis("緑"), Sjis("青")}));
    // The brightness first, its bars drawn in grey.
    ExpectFigures(d, FiguresOf(levels[0]));
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 301, bars));
    int grey = 0;
    for (int y = bars.rect.top; y < bars.rect.bottom; ++y)
        for (int x = bars.rect.left; x < bars.rect.right; ++x) grey += session.Pixel(x, y) == RGB(96, 96, 96);
    EXPECT_GT(grey, 100) << "the bars are drawn";
    for (int channel = 1; channel <= 3; ++channel) {
        SCOPED_TRACE(channel);
        ASSERT_TRUE(ts::harness::ChooseItem(session, d, 300, channel));
        ExpectFigures(d, FiguresOf(levels[channel]));
    }
    // The pointer over the bars reads the level under it and its count.
    session.MoveMouse(bars.rect.left + 1 + (bars.rect.right - bars.rect.left - 2) / 2, bars.rect.top + 5);
    session.Run();
    ts::user::ControlInfo pointer;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 310, pointer));
    EXPECT_NE(pointer.text.find(Sjis("画素")), std::string::npos) << pointer.text;
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDOK));
    session.Run();
    EXPECT_FALSE(IsWindow(d));
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(MaxDifference(Shown(), original), 0) << "the picture is as it was";
}

// A small pattern picture of distinct colours, as C:\PAT.BMP.
DWORD PatternColour(int x, int y) { return RGB(40 * x + 10, 50 * y + 5, (x * 31 + y * 17) & 0xFF); }

TEST_F(FunctionLibraries, FillsWithTheBackgroundColourOrThePattern)
{
    StartOnPhoto();
    const Rgb original = Expected("");
    const COLORREF back = TDibWindow::Info.crBack;
    Command(CMD_FILL_BACK);
    Rgb expected = original;
    for (std::size_t i = 0; i < expected.rgb.size(); i += 3)
        expected.rgb[i] = GetRValue(back), expected.rgb[i + 1] = GetGValue(back), expected.rgb[i + 2] = GetBValue(back);
    EXPECT_EQ(MaxDifference(Shown(), expected), 0) << "the background colour everywhere";
    Command(CMD_UNDO);
    EXPECT_EQ(MaxDifference(Shown(), original), 0);

    constexpr int kPw = 6, kPh = 5;
    WriteBmp(session.userRoot() + "/PAT.BMP", 24, kPw, kPh, PatternColour);
    PostMessage(frame, WM_COMMAND, CMD_SET_PATTERN, 0);
    session.Run();
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\PAT.BMP"));
    session.Run();
    ASSERT_TRUE(TDibWindow::PatDib && TDibWindow::PatDib->hDib) << "the pattern is loaded";

    // At its own size: tiles from the top-left corner.
    Command(CMD_FILL_PATTERN_PLAIN);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const COLORREF c = PatternColour(x % kPw, y % kPh);
            BYTE* p = &expected.rgb[(std::size_t(y) * expected.width + x) * 3];
            p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c);
        }
    EXPECT_EQ(MaxDifference(Shown(), expected), 0) << "tiled";
    Command(CMD_UNDO);
    EXPECT_EQ(MaxDifference(Shown(), original), 0);

    // Fitted: stretched over the whole picture as ImageMagick's bilinear
    // resize (a triangle filter when enlarging) does it.
    Command(CMD_FILL_PATTERN_ADJUST);
    Rgb fitted;
    ASSERT_TRUE(ReadWithImageMagick(session.userRoot() + "/PAT.BMP",
        "-filter Triangle -resize " + std::to_string(original.width) + "x" + std::to_string(original.height) + "!",
        fitted));
    EXPECT_LE(MaxDifference(Shown(), fitted), 2) << "fitted";
    Command(CMD_UNDO);
    EXPECT_EQ(MaxDifference(Shown(), original), 0);
}

class Gradients : public FunctionLibraries {
protected:
    // Where the photograph's pixel (0, 0) is on the screen.
    POINT PhotoOrigin(const Rgb& picture)
    {
        const auto doc = Documents().at(0);
        auto at = [&](int x, int y) {
            const BYTE* p = &picture.rgb[(std::size_t(y) * picture.width + x) * 3];
            return RGB(p[0], p[1], p[2]);
        };
        for (int y = doc.client.top; y < doc.client.bottom; ++y)
            for (int x = doc.client.left; x < doc.client.right; ++x)
                if (session.Pixel(x, y) == at(0, 0) && session.Pixel(x + 1, y) == at(1, 0) &&
                    session.Pixel(x, y + 1) == at(0, 1) && session.Pixel(x + 7, y + 9) == at(7, 9))
                    return POINT{std::int16_t(x), std::int16_t(y)};
        ADD_FAILURE() << "photograph not on the screen";
        return POINT{};
    }
};

TEST_F(Gradients, TheGradientToolBlendsForegroundToBackground)
{
    StartOnPhoto();
    const Rgb original = Expected("");
    const POINT o = PhotoOrigin(original);
    const COLORREF fore = TDibWindow::Info.crFore, back = TDibWindow::Info.crBack;
    struct Case {
        int mode; // the gradient dialog's entry
        int x0, y0, x1, y1;
    };
    const Case cases[] = {{0, 20, 30, 100, 70}, {1, 60, 50, 90, 70}, {2, 60, 60, 60, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Command(CMD_TOOL_FIRST + 7);
        // The tool's settings: the gradient dialog's mode.
        PostMessage(frame, WM_COMMAND, CMD_TOOL_SETTINGS_FIRST + 7, 0);
        session.Run();
        HWND d = FrontDialog();
        ASSERT_TRUE(d) << "no gradient dialog";
        ASSERT_TRUE(ts::harness::ChooseItem(session, d, 121, c.mode));
        ASSERT_TRUE(ts::harness::ClickItem(session, d, IDOK));
        session.Run();
        ASSERT_EQ(TDibWindow::BlendType, c.mode);
        session.Drag(o.x + c.x0, o.y + c.y0, o.x + c.x1, o.y + c.y1);
        session.Run();
        // The share of the background colour at each pixel, by the
        // definitions of the three modes.
        const double dx = c.x1 - c.x0, dy = c.y1 - c.y0;
        Rgb expected = original;
        for (int y = 0; y < expected.height; ++y)
            for (int x = 0; x < expected.width; ++x) {
                const double px = x - c.x0, py = y - c.y0;
                double t = c.mode == 0 ? (px * dx + py * dy) / (dx * dx + dy * dy)
                    : c.mode == 2      ? std::hypot(px, py) / std::hypot(dx, dy)
                                       : std::max(std::abs(px) / std::abs(dx), std::abs(py) / std::abs(dy));
                t = std::clamp(t, 0.0, 1.0);
                BYTE* p = &expected.rgb[(std::size_t(y) * expected.width + x) * 3];
                p[0] = BYTE(std::lround(GetRValue(fore) * (1 - t) + GetRValue(back) * t));
                p[1] = BYTE(std::lround(GetGValue(fore) * (1 - t) + GetGValue(back) * t));
                p[2] = BYTE(std::lround(GetBValue(fore) * (1 - t) + GetBValue(back) * t));
            }
        const Rgb shown = Shown();
        EXPECT_LE(MaxDifference(shown, expected), 1);
        EXPECT_GT(MaxDifference(shown, original), 100) << "the picture changed";
        Command(CMD_UNDO);
        EXPECT_EQ(MaxDifference(Shown(), original), 0) << "Undo gives the original back";
    }
}

} // namespace
