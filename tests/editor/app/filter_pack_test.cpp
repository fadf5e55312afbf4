// The filter pack as a user adds and runs it: Add Function registers the
// library from its strings, its group appears in the Filter menu with its
// items, and each filter on a photograph gives what ImageMagick's own
// operation gives (or a plain reference where it has none: the Sobel edges,
// the mosaic), Undo giving the original back. The program runs from a copy
// of the program directory, so the registration writes a kvtapp.ini of its
// own.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/app/command_ids.h"
#include "editor/app/plugin_registry.h"
#include "platform/user/commdlg.h"
#include "tests/editor/app/photo_fixture.h"
#include "tests/support/program_dir.h"

using namespace editortest;
using namespace tsedit;
using ts::harness::FrontDialog;
namespace fs = std::filesystem;

namespace {

// A program directory of its own: every file of the build's linked, the
// editor's INI file and its module copied (the program finds its INI file
// beside its own module).
std::string OwnProgramDirectory()
{
    const fs::path dir = fs::temp_directory_path() / ("tsfilters" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_symlink(fs::path(TS_TEST_PROGRAM_DIR) / "scriptlib.so", dir / "scriptlib.so");
    EXPECT_TRUE(tstest::MirrorProgramDir(TS_PROGRAM_DIR, dir, {"kvtapp.ini", "tsedit.so"}));
    return dir.string();
}

ts::harness::Options OwnDirectory()
{
    ts::harness::Options o;
    o.programDir = OwnProgramDirectory();
    return o;
}

class FilterPack : public PhotoEditor {
protected:
    FilterPack() : PhotoEditor(OwnDirectory()) {}
    ~FilterPack() override { fs::remove_all(fs::temp_directory_path() / ("tsfilters" + std::to_string(::getpid()))); }

    void StartOnPhoto() { PhotoEditor::StartOnPhoto("120x90+50+15"); }

    // Add Function: the library chosen in the open dialog, then Cancel.
    void Register(const std::string& dosPath)
    {
        PostMessage(frame, WM_COMMAND, CMD_ADD_PLUGIN, 0);
        session.Run();
        ASSERT_TRUE(ts::harness::AnswerFileDialog(session, dosPath));
        EXPECT_TRUE(session.MessageBoxes().empty());
        HWND again = FrontDialog();
        ASSERT_TRUE(again) << "the dialog opens again for the next library";
        ASSERT_TRUE(ts::harness::ClickItem(session, again, IDCANCEL));
        session.Run();
    }
};

TEST_F(FilterPack, AddFunctionPutsTheGroupInTheFilterMenu)
{
    StartOnPhoto();
    Register("P:\\KVTFILTR.SO");
    // Filter is the fifth popup: its separator, then the group's popup.
    const auto filter = session.Menu(BarItem(4).popup);
    ASSERT_EQ(filter.size(), 2u);
    EXPECT_TRUE(filter[0].separator);
    EXPECT_EQ(filter[1].text, "Tessera Filters");
    const auto items = session.Menu(filter[1].popup);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].text, "Gaussian Blur...");
    EXPECT_EQ(items[0].id, UINT(FilterCommand(0, 0)));
    EXPECT_EQ(items[4].text, "Mosaic...");
    // Registered again: asked first; Yes keeps the numbers and the items.
    PostMessage(frame, WM_COMMAND, CMD_ADD_PLUGIN, 0);
    session.Run();
    session.AnswerMessageBox(IDYES);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "P:\\KVTFILTR.SO"));
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    HWND again = FrontDialog();
    ASSERT_TRUE(again);
    ASSERT_TRUE(ts::harness::ClickItem(session, again, IDCANCEL));
    session.Run();
    const auto after = session.Menu(session.Menu(BarItem(4).popup)[1].popup);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0].id, UINT(FilterCommand(0, 0)));
}

TEST_F(FilterPack, EachFilterMatchesItsIndependentOperation)
{
    StartOnPhoto();
    Register("P:\\KVTFILTR.SO");
    const Rgb original = Expected("");
    struct Case {
        int item;
        const char* setting;
        const char* imagemagick;
        int worst;
        double mean;
    };
    const Case cases[] = {
        {0, "3", "-gaussian-blur 0x3", 2, 0.6},
        {1, "150", "-unsharp 0x2+1.5+0", 3, 0.8},
        {2, "2", "-median 5", 0, 0.0},
        {3, nullptr, nullptr, 0, 0.0},
        {4, "8", nullptr, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        PostMessage(frame, WM_COMMAND, FilterCommand(0, c.item), 0);
        session.Run();
        if (c.setting) Answer(c.setting);
        const Rgb expected = c.imagemagick ? Expected(c.imagemagick)
            : c.item == 3                  ? Edges(original)
                                           : Mosaic(original, 8);
        const auto [worst, mean] = Difference(Shown(), expected);
        EXPECT_LE(worst, c.worst);
        EXPECT_LE(mean, c.mean);
        Command(CMD_UNDO);
        EXPECT_EQ(Difference(Shown(), original).first, 0) << "Undo gives the original back";
    }
}

// The calling protocol against a scripted library: what it heard, in order.
class Protocol : public FilterPack {
protected:
    std::string Run(char scenario)
    {
        std::ofstream(session.userRoot() + "/SCENARIO.TXT") << scenario;
        fs::remove(session.userRoot() + "/SCRIPTLIB.LOG");
        PostMessage(frame, WM_COMMAND, FilterCommand(0, 0), 0);
        EXPECT_TRUE(session.Run());
        EXPECT_EQ(WindowCaptioned(Sjis("処理中")), HWND(0));
        EXPECT_TRUE(IsWindowEnabled(frame));
        std::ifstream in(session.userRoot() + "/SCRIPTLIB.LOG");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(Protocol, StartStepsAndEndAsTheLibraryAnswers)
{
    StartOnPhoto();
    Register("P:\\SCRIPTLIB.SO");
    // Level 1 in the Filter popup, style 0: one item after the separator.
    const auto filter = session.Menu(BarItem(4).popup);
    ASSERT_EQ(filter.size(), 2u);
    EXPECT_TRUE(filter[0].separator);
    EXPECT_EQ(filter[1].text, "Scripted");
    EXPECT_EQ(filter[1].id, UINT(FilterCommand(0, 0)));
    // A first step that says done: the end says the steps completed.
    EXPECT_EQ(Run('0'), "start\nstep 0 visible\nend 1\n");
    // A start that keeps the dialog hidden: the steps still run.
    EXPECT_EQ(Run('1'), "start\nstep 0 hidden\nstep 1 hidden\nstep 2 hidden\nstep 3 hidden\nstep 4 hidden\nend 1\n");
    // Cancel pressed while the steps run: the end says they did not complete.
    EXPECT_EQ(Run('2'), "start\nstep 0 visible\nstep 1 visible\nstep 2 visible\nend 0\n");
}

} // namespace
