// The pattern chooser (Area > Choose Pattern) and the gradient tool's shape
// dialog, driven by mouse and keyboard in both languages: the live preview
// with the picture's size, the check box remembered between openings, a
// pattern that cannot be read leaving none, and the shape kept on Cancel.
#include <sys/wait.h>

#include <filesystem>

#include "editor/app/command_ids.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"

namespace {

using namespace editortest;
using ts::harness::FrontDialog;

constexpr int kIdShowContents = 1041, kIdPreview = 1080, kIdSize = 1153, kIdShape = 121;

template <class Base>
class Dialogs : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        TDibWindow::BlendType = 0;
        WriteBmp(
            this->session.userRoot() + "/A.BMP", 24, 8, 6, [](int x, int y) { return DWORD(RGB(200, x * 20, y)); });
        WriteBmp(this->session.userRoot() + "/B.BMP", 8, 16, 4, [](int x, int) { return DWORD(x * 10); });
        std::ofstream(this->session.userRoot() + "/BAD.BMP") << "BM not a picture";
        this->Start(this->Picture("DOC.BMP"));
    }
    void TearDown() override
    {
        if (TDibWindow::PatDib) {
            TDibWindow::PatDib->Clear();
            delete TDibWindow::PatDib;
            TDibWindow::PatDib = nullptr;
        }
    }
    ts::user::ControlInfo Control(int id)
    {
        ts::user::ControlInfo c;
        EXPECT_TRUE(ts::harness::ReadDialogItem(FrontDialog(), id, c)) << id;
        return c;
    }
    // The gradient tool's settings open the shape dialog; OK takes the shape,
    // Cancel keeps it.
    void GradientShapes(const std::string& linear, const std::string& circular)
    {
        this->Command(tsedit::CMD_TOOL_FIRST + 7); // the gradient tool
        this->Command(tsedit::CMD_TOOL_SETTINGS_FIRST + 7);
        ts::user::ControlInfo shapes = Control(kIdShape);
        EXPECT_EQ(shapes.items.size(), 3u);
        if (shapes.items.size() == 3) {
            EXPECT_EQ(shapes.items[0], linear);
            EXPECT_EQ(shapes.items[2], circular);
        }
        EXPECT_EQ(shapes.selection, 0);
        // By mouse: the circle, then OK.
        ASSERT_TRUE(ts::harness::ChooseItem(this->session, FrontDialog(), kIdShape, 2));
        ASSERT_TRUE(ts::harness::ClickItem(this->session, FrontDialog(), IDOK));
        EXPECT_EQ(TDibWindow::BlendType, 2);
        // By keyboard: opened again on the circle, moved up, cancelled.
        this->Command(tsedit::CMD_TOOL_SETTINGS_FIRST + 7);
        EXPECT_EQ(Control(kIdShape).selection, 2);
        this->session.Key(VK_UP);
        EXPECT_EQ(Control(kIdShape).selection, 1);
        this->session.Key(VK_ESCAPE);
        EXPECT_EQ(TDibWindow::BlendType, 2);
        // Keyboard again, taken with Enter.
        this->Command(tsedit::CMD_TOOL_SETTINGS_FIRST + 7);
        this->session.Key(VK_UP);
        this->session.Key(VK_RETURN);
        EXPECT_EQ(TDibWindow::BlendType, 1);
    }

    std::string Title()
    {
        char t[128] = {};
        GetWindowText(FrontDialog(), t, sizeof t);
        return t;
    }
};

using PatternChooser = Dialogs<Editor>;
using EnglishPatternChooser = Dialogs<EnglishEditor>;

TEST_F(PatternChooser, PreviewSizeRememberedSwitchAndAFailedLoad)
{
    Command(tsedit::CMD_SET_PATTERN);
    EXPECT_EQ(Title(), Sjis("パターン読み込み"));
    EXPECT_EQ(Control(kIdShowContents).check, 0);
    EXPECT_EQ(Control(kIdShowContents).text, Sjis("内容表示"));
    // Without the switch nothing is previewed.
    ASSERT_TRUE(ts::harness::FillEdit(session, FrontDialog(), kIdFileName, "C:\\A.BMP"));
    EXPECT_EQ(Control(kIdSize).text, "");
    ASSERT_TRUE(ts::harness::ClickItem(session, FrontDialog(), kIdShowContents));
    EXPECT_EQ(Control(kIdShowContents).check, 1);
    // Clicking through the file list of C:\ previews each bitmap with its size.
    ASSERT_TRUE(ts::harness::FillEdit(session, FrontDialog(), kIdFileName, "C:\\*.BMP"));
    session.Key(VK_RETURN);
    ts::user::ControlInfo files = Control(kIdFileList);
    auto indexOf = [&](const char* name) {
        for (std::size_t i = 0; i < files.items.size(); ++i)
            if (files.items[i] == name) return int(i);
        std::string all;
        for (auto& i : files.items) all += i + "|";
        ADD_FAILURE() << name << " not listed: " << all;
        return 0;
    };
    ASSERT_TRUE(ts::harness::ChooseItem(session, FrontDialog(), kIdFileList, indexOf("B.BMP")));
    EXPECT_EQ(Control(kIdSize).text, "16 x 4");
    ASSERT_TRUE(ts::harness::ChooseItem(session, FrontDialog(), kIdFileList, indexOf("A.BMP")));
    EXPECT_EQ(Control(kIdSize).text, "8 x 6");
    // The preview shows the picture 1:1 from its top-left corner, on white.
    RECT box = Control(kIdPreview).rect;
    EXPECT_EQ(session.Pixel(box.left + 3, box.top + 2), RGB(200, 60, 2));
    EXPECT_EQ(session.Pixel(box.left + 20, box.top + 20), RGB(255, 255, 255));
    session.Key(VK_RETURN);
    EXPECT_FALSE(FrontDialog() && ts::harness::ReadDialogItem(FrontDialog(), kIdFileName, files));
    ASSERT_TRUE(TDibWindow::PatDib);
    EXPECT_EQ(TDibWindow::PatDib->Header.biWidth, 8);
    EXPECT_EQ(TDibWindow::PatDib->GetPixel(POINT{3, 2}), RGB(200, 60, 2));

    // The switch is remembered; by keyboard (Shift+Tab from the name to
    // the box, Space) it goes off, but Cancel keeps the pattern and the
    // switch as they were.
    Command(tsedit::CMD_SET_PATTERN);
    EXPECT_EQ(Control(kIdShowContents).check, 1);
    session.Key(VK_TAB, {VK_SHIFT});
    EXPECT_TRUE(Control(kIdShowContents).focused);
    session.Key(VK_SPACE);
    EXPECT_EQ(Control(kIdShowContents).check, 0);
    session.Key(VK_ESCAPE);
    Command(tsedit::CMD_SET_PATTERN);
    EXPECT_EQ(Control(kIdShowContents).check, 1);
    session.Key(VK_ESCAPE);
    ASSERT_TRUE(TDibWindow::PatDib);
    EXPECT_EQ(TDibWindow::PatDib->Header.biWidth, 8);
    EXPECT_TRUE(session.MessageBoxes().empty());

    // A file that is no picture: the message, and no pattern at all.
    Command(tsedit::CMD_SET_PATTERN);
    session.AnswerMessageBox(IDOK);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\BAD.BMP"));
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(session.MessageBoxes()[0].text, Sjis("\"C:\\BAD.BMP\"の読込に失敗しました。"));
    EXPECT_EQ(TDibWindow::PatDib, nullptr);
}

TEST_F(EnglishPatternChooser, ByKeyboardInEnglish)
{
    Command(tsedit::CMD_SET_PATTERN);
    EXPECT_EQ(Title(), "Load Pattern");
    EXPECT_EQ(Control(kIdShowContents).text, "&Preview");
    ASSERT_TRUE(ts::harness::ClickItem(session, FrontDialog(), kIdShowContents));
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\B.BMP"));
    ASSERT_TRUE(TDibWindow::PatDib);
    EXPECT_EQ(TDibWindow::PatDib->Header.biWidth, 16);
    // The grey pattern comes normalised: an identity grey picture.
    EXPECT_EQ(TDibWindow::PatDib->Header.biBitCount, 8);
    EXPECT_EQ(TDibWindow::PatDib->GetPixel(POINT{3, 0}), 30u * 0x010101u);
}

TEST_F(PatternChooser, GradientShapeDialog) { GradientShapes(Sjis("直線状"), Sjis("円周状")); }
TEST_F(EnglishPatternChooser, GradientShapeDialog) { GradientShapes("Linear", "Circular"); }

// A session script double-clicks the gradient tool's button, picks the
// circle by keyboard and opens the dialog again: it shows the circle, drawn
// as the same dialog shows it when driven through the harness.
TEST_F(EnglishPatternChooser, GradientShapeByScript)
{
    namespace fs = std::filesystem;
    ts::user::WindowInfo tools;
    ASSERT_TRUE(session.FindWindow("KVTTOOL", tools));
    int x = tools.client.left + 36, y = tools.client.top + 3 * 24 + 12; // tool 8, the gradient
    session.DoubleClick(x, y);
    ASSERT_TRUE(ts::harness::ChooseItem(session, FrontDialog(), kIdShape, 2));
    session.Key(VK_RETURN);
    ASSERT_EQ(TDibWindow::BlendType, 2);
    session.DoubleClick(x, y);
    RECT shape = Control(kIdShape).rect;
    std::vector<COLORREF> expected;
    for (int py = shape.top; py < shape.bottom; ++py)
        for (int px = shape.left; px < shape.right; ++px) expected.push_back(session.Pixel(px, py));
    session.Key(VK_ESCAPE);

    tstest::TempDir folder("tsedit-gradient");
    folder.KeepOnFailure();
    ASSERT_TRUE(editortest::MakeUserRoot(folder));
    const fs::path dir = folder.path();
    fs::copy_file(session.userRoot() + "/DOC.BMP", dir / "root" / "DOC.BMP");
    std::string click = "dblclick " + std::to_string(x) + " " + std::to_string(y) + "\n";
    std::ofstream(dir / "run.txt") << click << "key Down\nkey Down\nkey Enter\nwait\n"
                                   << click << "wait\nscreenshot " << (dir / "shot.png").string() << "\nkey Esc\n";
    std::string errors;
    const int status =
        editortest::RunEditor(dir, "--script '" + (dir / "run.txt").string() + "' C:\\\\DOC.BMP", errors);
    ASSERT_NE(status, -1) << errors;
    EXPECT_EQ(status, 0) << errors;
    FILE* p = popen(("convert '" + (dir / "shot.png").string() + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
    ASSERT_TRUE(p);
    std::vector<unsigned char> shot(1024 * 768 * 3);
    std::size_t got = std::fread(shot.data(), 1, shot.size(), p);
    pclose(p);
    ASSERT_EQ(got, shot.size());
    std::size_t i = 0, differ = 0;
    for (int py = shape.top; py < shape.bottom; ++py)
        for (int px = shape.left; px < shape.right; ++px, ++i) {
            const unsigned char* q = &shot[(std::size_t(py) * 1024 + px) * 3];
            if (RGB(q[0], q[1], q[2]) != expected[i]) ++differ;
        }
    EXPECT_EQ(differ, 0u);
}

} // namespace
