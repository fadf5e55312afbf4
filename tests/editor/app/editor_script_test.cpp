// The editor driven by session scripts through its launcher, as a user who
// automates work runs it: headless, and with the SDL2 backend on a virtual X
// server, where a 12-megapixel photo shows as in the headless run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/harness/dialog_harness.h"
#include "platform/harness/harness.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/platform/backend/png_read.h"
#include "tests/platform/backend/x_display.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class EditorScript : public editortest::EditorScriptTest {
protected:
    // The test picture (red 3x, green 5y, blue 128) as C:\\PIC.BMP.
    std::string Picture()
    {
        editortest::WriteBmp((dir / "root" / "PIC.BMP").string(), 24, 64, 48,
            [](int x, int y) { return DWORD(RGB(x * 3, y * 5, 128)); });
        return "C:\\PIC.BMP";
    }

    std::string Shot(const char* name) const { return (dir / name).string(); }

    // Runs the editor with the SDL2 backend on a virtual X server with these
    // arguments after the launcher's; the script's end ends the run.
    void RunOnXvfb(const std::vector<std::string>& args)
    {
        pid_t x = -1;
        std::string display = xtest::StartXvfb(x);
        if (display.empty()) {
            xtest::Stop(x);
            FAIL() << "Xvfb did not start";
        }
        // The host's display libraries (D-Bus, Mesa) keep small allocations
        // to the end of the process; leak checks of our own code run headless.
        std::vector<std::string> argv{"env", "LSAN_OPTIONS=detect_leaks=0", std::string(TS_PROGRAM_DIR) + "/tsedit",
            "--backend", "sdl", "--dbcs", "off", "--user-root", (dir / "root").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_t run = xtest::Spawn(argv, display);
        int status = -1;
        bool ended = xtest::WaitFor([&] { return waitpid(run, &status, WNOHANG) == run; }, 60s);
        if (!ended) xtest::Stop(run);
        xtest::Stop(x);
        ASSERT_TRUE(ended);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
};

// Where things are on the editor's screen, learnt from the same program in
// the harness: the tool control's client area and the About box's logo.
struct Layout {
    RECT tools{};
    RECT foreChip{};
    RECT logo{};
};

Layout LearnLayout()
{
    Layout l;
    ts::harness::Options o;
    o.dbcs = 0;
    ts::harness::Session s(o);
    EXPECT_TRUE(s.ok());
    EXPECT_GE(s.Start("tsedit"), 32u);
    ts::user::WindowInfo w;
    EXPECT_TRUE(s.FindWindow("KVTTOOL", w));
    l.tools = w.client;
    for (const auto& c : s.Windows())
        if (c.className == "KVTCOLOR" && c.id == 103) l.foreChip = c.client;
    s.Key('H', {VK_MENU});
    s.Key('A');
    HWND about = ts::harness::FrontDialog();
    ts::user::ControlInfo logo;
    EXPECT_TRUE(about && ts::harness::ReadDialogItem(about, 101, logo));
    l.logo = logo.rect;
    return l;
}

// The centre of palette cell `index` (two columns of 24 x 24 cells).
std::string Cell(const Layout& l, int index)
{
    return std::to_string(l.tools.left + (index % 2) * 24 + 12) + " " +
        std::to_string(l.tools.top + (index / 2) * 24 + 12);
}

RECT CellRect(const Layout& l, int index)
{
    RECT r;
    SetRect(&r, l.tools.left + (index % 2) * 24, l.tools.top + (index / 2) * 24, l.tools.left + (index % 2) * 24 + 24,
        l.tools.top + (index / 2) * 24 + 24);
    return r;
}

std::size_t Differing(const backendtest::Rgb& a, const backendtest::Rgb& b, const RECT& r)
{
    std::size_t n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += std::memcmp(a.at(x, y), b.at(x, y), 3) != 0;
    return n;
}

const RECT kScreen{0, 0, 1024, 768};

// Where pixel (0, 0) of the test picture (red 3x, green 5y, blue 128) shows
// at `scale` screen pixels a picture pixel (a negative scale: one screen
// pixel every -scale picture pixels, as the editor counts).
bool FindPicture(const backendtest::Rgb& shot, int scale, int& ox, int& oy)
{
    const int step = std::max(scale, 1), next = scale > 0 ? 1 : -scale;
    for (int y = 0; y + step < shot.height; ++y)
        for (int x = 0; x + step < shot.width; ++x) {
            auto is = [&](int px, int py, int r, int g) {
                const unsigned char* p = shot.at(px, py);
                return p[0] == r && p[1] == g && p[2] == 128;
            };
            if (is(x, y, 0, 0) && is(x + step, y, 3 * next, 0) && is(x, y + step, 0, 5 * next) &&
                (x == 0 || !is(x - 1, y, 0, 0)) && (y == 0 || !is(x, y - 1, 0, 0))) {
                ox = x, oy = y;
                return true;
            }
        }
    return false;
}

TEST_F(EditorScript, DropZoomWithTheRangeMessageAndScreenshots)
{
    if (!backendtest::HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    editortest::WriteBmp(
        (dir / "pic.bmp").string(), 24, 64, 48, [](int x, int y) { return DWORD(RGB(x * 3, y * 5, 128)); });
    std::string mid = (dir / "mid.png").string(), end = (dir / "end.png").string();
    std::string script = Write("zoom.txt",
        "# a picture dropped on the frame, then shown at twice its size\n"
        "drop 400 300 " +
            (dir / "pic.bmp").string() +
            "\n"
            "screenshot " +
            mid +
            "\n"
            "key Alt+W\n"
            "key F\n"
            "# 0 is out of range: the message, and the dialog stays\n"
            "answer IDOK\n"
            "key Home\n"
            "key Shift+End\n"
            "type 0\n"
            "key Enter\n"
            "key Home\n"
            "key Shift+End\n"
            "type 2\n"
            "key Enter\n"
            "wait\n");
    std::string errors;
    ASSERT_EQ(Run("--script " + script + " --screenshot " + end, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    backendtest::Rgb before, after;
    ASSERT_TRUE(backendtest::ReadPng(mid, 1024, 768, before));
    ASSERT_TRUE(backendtest::ReadPng(end, 1024, 768, after));
    int x0, y0, x1, y1;
    ASSERT_TRUE(FindPicture(before, 1, x0, y0));
    ASSERT_TRUE(FindPicture(after, 2, x1, y1));
    // 1:1 first: (10, 7) is (30, 35, 128); at 2:1 each pixel covers 2 x 2.
    const unsigned char* p = before.at(x0 + 10, y0 + 7);
    EXPECT_EQ(RGB(p[0], p[1], p[2]), RGB(30, 35, 128));
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            p = after.at(x1 + 20 + dx, y1 + 14 + dy);
            EXPECT_EQ(RGB(p[0], p[1], p[2]), RGB(30, 35, 128)) << dx << "," << dy;
        }
}

// Enlarge View and Shrink View from the Window menu, a step each: the
// picture shown at 2:1 and 3:1, at 1:2 and 1:3, and back at 1:1 after a
// step each way.
TEST_F(EditorScript, TheWindowMenuEnlargesAndShrinksTheView)
{
    Picture();
    const std::string larger = "key Alt+W\nkey L\n", smaller = "key Alt+W\nkey S\n";
    struct Case {
        const char* name;
        std::string keys;
        int scale;
    } cases[] = {
        {"enlarged", larger, 2},
        {"enlarged twice", larger + larger, 3},
        {"shrunk", smaller, -2},
        {"shrunk twice", smaller + smaller, -3},
        {"shrunk and enlarged again", smaller + larger, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = Write("zoom.txt", c.keys + "wait\n"), end = Shot("end.png");
        std::string errors;
        ASSERT_EQ(
            Run("--script " + script + " --screenshot " + end + " " + (dir / "root" / "PIC.BMP").string(), errors), 0)
            << errors;
        backendtest::Rgb shot;
        ASSERT_TRUE(backendtest::ReadPng(end, 1024, 768, shot));
        int ox, oy;
        ASSERT_TRUE(FindPicture(shot, c.scale, ox, oy));
        // Screen pixel (i, j) from there shows picture pixel (i, j) x the
        // scale, over all of the picture and no further.
        const int width = c.scale > 0 ? 64 * c.scale : 64 / -c.scale;
        const int height = c.scale > 0 ? 48 * c.scale : 48 / -c.scale;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const int x = c.scale > 0 ? i / c.scale : i * -c.scale, y = c.scale > 0 ? j / c.scale : j * -c.scale;
                const unsigned char* p = shot.at(ox + i, oy + j);
                ASSERT_EQ(RGB(p[0], p[1], p[2]), RGB(x * 3, y * 5, 128)) << i << "," << j;
            }
        const unsigned char* after = shot.at(ox + width, oy + height / 2);
        EXPECT_NE(after[2], 128) << "the picture ends";
    }
}

// Where the whole test picture shows at 1:1, each place its top-left corner.
std::vector<POINT> WholePictures(const backendtest::Rgb& shot)
{
    std::vector<POINT> found;
    auto is = [&](int x, int y, int i, int j) {
        const unsigned char* p = shot.at(x + i, y + j);
        return p[0] == i * 3 && p[1] == j * 5 && p[2] == 128;
    };
    for (int y = 0; y + 48 <= shot.height; ++y)
        for (int x = 0; x + 64 <= shot.width; ++x) {
            bool whole = true;
            for (int j = 0; j < 48 && whole; ++j)
                for (int i = 0; i < 64 && whole; ++i) whole = is(x, y, i, j);
            if (whole) found.push_back(POINT{std::int16_t(x), std::int16_t(y)});
        }
    return found;
}

// The documents arranged and closed from the Window and File menus, the
// pictures counted on the screen: two documents open cascaded (the front
// one hides the other's picture), Tile shows both side by side and Cascade
// stacks them again; Close closes the document, Close All every one.
TEST_F(EditorScript, TheWindowAndFileMenusArrangeAndCloseDocuments)
{
    Picture();
    fs::copy_file(dir / "root" / "PIC.BMP", dir / "root" / "OTHER.BMP");
    const std::string one = " '" + (dir / "root" / "PIC.BMP").string() + "'";
    const std::string two = one + " '" + (dir / "root" / "OTHER.BMP").string() + "'";
    // Close All has no key of its own: the eighth item down.
    std::string closeAll = "key Alt+W\n";
    for (int i = 0; i < 7; ++i) closeAll += "key Down\n";
    closeAll += "key Enter\n";
    struct Case {
        const char* name;
        std::string files, keys;
        std::size_t shown;
    } cases[] = {
        {"opened", two, "", 1},
        {"tiled", two, "key Alt+W\nkey T\n", 2},
        {"tiled and cascaded again", two, "key Alt+W\nkey T\nkey Alt+W\nkey C\n", 1},
        {"closed", one, "key Alt+F\nkey C\n", 0},
        {"all closed", two, closeAll, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = Write("windows.txt", c.keys + "wait\n"), end = Shot("end.png");
        std::string errors;
        ASSERT_EQ(Run("--script " + script + " --screenshot " + end + c.files, errors), 0) << errors;
        backendtest::Rgb shot;
        ASSERT_TRUE(backendtest::ReadPng(end, 1024, 768, shot));
        const std::vector<POINT> pictures = WholePictures(shot);
        ASSERT_EQ(pictures.size(), c.shown);
        if (c.shown == 2) {
            EXPECT_EQ(pictures[0].y, pictures[1].y) << "side by side";
            EXPECT_GT(std::abs(pictures[0].x - pictures[1].x), 64);
        }
    }
}

// The documents' minimise buttons as the editor opens PIC.BMP and
// OTHER.BMP, and the icons they become, learnt from the same program in the
// harness: the buttons by hit-testing the captions, the icons by minimising.
struct DocumentIcons {
    std::vector<POINT> buttons;
    std::vector<RECT> icons;
};

DocumentIcons LearnIcons(const fs::path& root)
{
    DocumentIcons l;
    ts::harness::Options o;
    o.dbcs = 0;
    ts::harness::Session s(o);
    EXPECT_TRUE(s.ok());
    for (const char* name : {"PIC.BMP", "OTHER.BMP"}) fs::copy_file(root / name, fs::path(s.userRoot()) / name);
    EXPECT_GE(s.Start("tsedit C:\\PIC.BMP C:\\OTHER.BMP"), 32u);
    std::vector<HWND> docs;
    for (const auto& w : s.Windows()) {
        if (w.className != "KVTCHILD") continue;
        docs.push_back(w.hwnd);
        const int y = (w.rect.top + w.client.top) / 2;
        for (int x = w.rect.right - 1; x > w.rect.left; --x)
            if (SendMessage(w.hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMINBUTTON) {
                l.buttons.push_back(POINT{std::int16_t(x - 4), std::int16_t(y)});
                break;
            }
    }
    for (HWND d : docs) {
        ShowWindow(d, SW_MINIMIZE);
        s.Run();
    }
    for (HWND d : docs) {
        RECT r;
        GetWindowRect(d, &r);
        l.icons.push_back(r);
    }
    return l;
}

// Arrange Icons from the Window menu: both documents minimised by their
// buttons, one icon dragged away, and Arrange Icons puts it back in the row
// of icons where it was.
TEST_F(EditorScript, TheWindowMenuArrangesTheIcons)
{
    Picture();
    fs::copy_file(dir / "root" / "PIC.BMP", dir / "root" / "OTHER.BMP");
    const DocumentIcons l = LearnIcons(dir / "root");
    ASSERT_EQ(l.buttons.size(), 2u);
    ASSERT_EQ(l.icons.size(), 2u);
    const auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y) + " "; };
    const RECT& icon = l.icons[0];
    const std::string minimised = Shot("minimised.png"), moved = Shot("moved.png"), end = Shot("end.png");
    // The back document's button first: the front one stays where it is.
    const std::string script = Write("icons.txt",
        "click " + at(l.buttons[1].x, l.buttons[1].y) + "\nclick " + at(l.buttons[0].x, l.buttons[0].y) +
            "\nwait\nscreenshot " + minimised + "\ndrag " + at((icon.left + icon.right) / 2, icon.top + 16) +
            at(500, 300) + "\nwait\nscreenshot " + moved + "\nkey Alt+W\nkey A\nwait\n");
    std::string errors;
    ASSERT_EQ(Run("--script " + script + " --screenshot " + end + " '" + (dir / "root" / "PIC.BMP").string() + "' '" +
                      (dir / "root" / "OTHER.BMP").string() + "'",
                  errors),
        0)
        << errors;
    backendtest::Rgb before, during, after;
    ASSERT_TRUE(backendtest::ReadPng(minimised, 1024, 768, before));
    ASSERT_TRUE(backendtest::ReadPng(moved, 1024, 768, during));
    ASSERT_TRUE(backendtest::ReadPng(end, 1024, 768, after));
    // The icons' pictures (their captions under them change colour with the
    // active one), and where the dragged one was put.
    RECT row, away;
    SetRect(&row, std::min(l.icons[0].left, l.icons[1].left), icon.top, std::max(l.icons[0].right, l.icons[1].right),
        icon.top + 32);
    SetRect(&away, 470, 280, 530, 340);
    EXPECT_GT(Differing(before, during, row), 100u) << "the icon was dragged away";
    EXPECT_GT(Differing(before, during, away), 100u) << "to the middle";
    EXPECT_EQ(Differing(before, after, row), 0u) << "back in its place";
    EXPECT_EQ(Differing(before, after, away), 0u);
}

// A Japanese file name typed into the Open dialog (UTF-8 in the script,
// Shift-JIS to the program, UTF-8 again on the host's drive).
TEST_F(EditorScript, OpenThroughTheDialog)
{
    Picture();
    fs::rename(dir / "root" / "PIC.BMP", dir / "root" / "写真.BMP");
    std::string script = Write("open.txt",
        "key Alt+F\n"
        "key O\n"
        "type C:\\写真.BMP\n"
        "key Enter\n");
    std::string errors, end = Shot("end.png");
    ASSERT_EQ(Run("--script " + script + " --screenshot " + end, errors), 0) << errors;
    backendtest::Rgb shot;
    ASSERT_TRUE(backendtest::ReadPng(end, 1024, 768, shot));
    int x, y;
    EXPECT_TRUE(FindPicture(shot, 1, x, y));
}

TEST_F(EditorScript, ToolButtonsSelectAndOpenSettings)
{
    Layout l = LearnLayout();
    Picture();
    // Where the picture shows once opened.
    std::string first = Shot("first.png"), errors;
    ASSERT_EQ(Run("--screenshot " + first + " " + (dir / "root" / "PIC.BMP").string(), errors), 0) << errors;
    backendtest::Rgb shot;
    ASSERT_TRUE(backendtest::ReadPng(first, 1024, 768, shot));
    int x0, y0;
    ASSERT_TRUE(FindPicture(shot, 1, x0, y0));
    // The magnifier (cell 5) zooms in where it clicks; a double click on the
    // wand (cell 3) selects it and opens its tolerance dialog; Esc closes it.
    std::string zoomed = Shot("zoomed.png"), settings = Shot("settings.png"), end = Shot("end.png");
    std::string script = Write("tools.txt",
        "click " + Cell(l, 5) +
            "\n"
            "click " +
            std::to_string(x0 + 5) + " " + std::to_string(y0 + 5) +
            "\n"
            "screenshot " +
            zoomed +
            "\n"
            "dblclick " +
            Cell(l, 3) +
            "\n"
            "screenshot " +
            settings +
            "\n"
            "key Esc\n");
    ASSERT_EQ(Run("--script " + script + " --screenshot " + end + " " + (dir / "root" / "PIC.BMP").string(), errors), 0)
        << errors;
    backendtest::Rgb z, s, e;
    ASSERT_TRUE(backendtest::ReadPng(zoomed, 1024, 768, z));
    ASSERT_TRUE(backendtest::ReadPng(settings, 1024, 768, s));
    ASSERT_TRUE(backendtest::ReadPng(end, 1024, 768, e));
    int x, y;
    EXPECT_TRUE(FindPicture(z, 2, x, y));
    EXPECT_GT(Differing(s, e, kScreen), 1000u); // the dialog was up, and went
    // The wand's cell is the selected one at the end (shown inverted), the magnifier's no longer.
    RECT wand = CellRect(l, 3), magnifier = CellRect(l, 5);
    EXPECT_GT(Differing(z, e, wand), 100u);
    EXPECT_GT(Differing(z, e, magnifier), 100u);
}

TEST_F(EditorScript, AboutBoxLogoSwitchesOnEachClickAndF1ShowsHelp)
{
    Layout l = LearnLayout();
    std::string a = Shot("a.png"), b = Shot("b.png"), c = Shot("c.png"), start = Shot("start.png");
    std::string closed = Shot("closed.png"), end = Shot("end.png");
    POINT centre = ts::harness::Session::Centre(l.logo);
    std::string at = std::to_string(centre.x) + " " + std::to_string(centre.y);
    std::string script = Write("about.txt",
        "screenshot " + start + "\nkey Alt+H\nkey A\nscreenshot " + a + "\nclick " + at + "\nscreenshot " + b +
            "\nclick " + at + "\nscreenshot " + c + "\nkey Enter\nscreenshot " + closed + "\nkey F1\n");
    std::string errors;
    ASSERT_EQ(Run("--script " + script + " --screenshot " + end, errors), 0) << errors;
    backendtest::Rgb sa, sb, sc, s0, sx, se;
    for (auto [file, rgb] : {std::pair{&a, &sa}, {&b, &sb}, {&c, &sc}, {&start, &s0}, {&closed, &sx}, {&end, &se}})
        ASSERT_TRUE(backendtest::ReadPng(*file, 1024, 768, *rgb)) << *file;
    EXPECT_GT(Differing(sa, sb, l.logo), 1000u);
    EXPECT_EQ(Differing(sa, sc, l.logo), 0u);
    EXPECT_GT(Differing(s0, sa, kScreen), 0u);
    EXPECT_EQ(Differing(s0, sx, kScreen), 0u); // OK closed it
    // F1 shows the help window in the right half of the screen.
    RECT right, left;
    SetRect(&right, 512, 40, 1024, 400);
    SetRect(&left, 0, 40, 500, 400);
    EXPECT_GT(Differing(sx, se, right), 50000u);
    EXPECT_EQ(Differing(sx, se, left), 0u);
}

// Each topic of the Help menu in the help window, in the right half of the
// screen: the index, the commands and how to use help, each its own text.
TEST_F(EditorScript, TheHelpMenuShowsEachTopic)
{
    std::string errors, before = Shot("before.png");
    ASSERT_EQ(Run("--screenshot " + before, errors), 0) << errors;
    backendtest::Rgb plain;
    ASSERT_TRUE(backendtest::ReadPng(before, 1024, 768, plain));
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {{"index", "I"}, {"commands", "C"}, {"how to use help", "H"}};
    RECT right, left;
    SetRect(&right, 512, 40, 1024, 400);
    SetRect(&left, 0, 40, 500, 400);
    std::vector<backendtest::Rgb> shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = Write("help.txt", std::string("key Alt+H\nkey ") + c.key + "\n"),
                          end = Shot("end.png");
        ASSERT_EQ(Run("--script " + script + " --screenshot " + end, errors), 0) << errors;
        backendtest::Rgb shot;
        ASSERT_TRUE(backendtest::ReadPng(end, 1024, 768, shot));
        EXPECT_GT(Differing(plain, shot, right), 50000u);
        EXPECT_EQ(Differing(plain, shot, left), 0u);
        for (const backendtest::Rgb& other : shown) EXPECT_GT(Differing(other, shot, right), 500u) << "its own text";
        shown.push_back(shot);
    }
}

TEST_F(EditorScript, NewRightAfterCopyTakesTheCopiedSize)
{
    editortest::WriteBmp(
        (dir / "root" / "COPY.BMP").string(), 24, 37, 23, [](int x, int y) { return DWORD(RGB(x, y, 9)); });
    std::string script = Write("new.txt",
        "# select all and copy, then New proposes the copied size; saved to see it\n"
        "key Alt+A\n"
        "key A\n"
        "key Ctrl+Insert\n"
        "key Alt+F\n"
        "key N\n"
        "key Enter\n"
        "key Alt+F\n"
        "key A\n"
        "type C:\\NEW.BMP\n"
        "key Enter\n");
    std::string errors;
    ASSERT_EQ(Run("--script " + script + " C:\\COPY.BMP", errors), 0) << errors;
    std::ifstream in(dir / "root" / "NEW.BMP", std::ios::binary);
    unsigned char header[26] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[18] | header[19] << 8, 37);
    EXPECT_EQ(header[22] | header[23] << 8, 23);
}

// A photo opened through the Open dialog, all of it selected, its colours
// inverted from Image > Map, the inversion undone, saved as BMP under another
// name, and the program ended from its menu: the screen shows the inverted
// photo between, and the saved file has the photo's pixels exactly.
TEST_F(EditorScript, PhotoOpenedInvertedUndoneSavedAsBmpAndExit)
{
    std::string jpeg = std::string(TS_SHARED_DATA) + "/photos/Landscape_1.jpg";
    ASSERT_TRUE(fs::exists(jpeg)) << jpeg;
    std::string photo = (dir / "root" / "PHOTO.BMP").string(), out = (dir / "root" / "OUT.BMP").string();
    ASSERT_EQ(std::system(("convert '" + jpeg + "' -type TrueColor BMP3:'" + photo + "'").c_str()), 0);
    std::string opened = Shot("opened.png"), inverted = Shot("inverted.png"), undone = Shot("undone.png");
    std::string script = Write("photo.txt",
        "key Alt+F\n"
        "key O\n"
        "type C:\\PHOTO.BMP\n"
        "key Enter\n"
        "screenshot " +
            opened +
            "\n"
            "key Alt+A\n"
            "key A\n"
            "key Alt+I\n"
            "key M\n"
            "key I\n"
            "screenshot " +
            inverted +
            "\n"
            "key Alt+Backspace\n"
            "screenshot " +
            undone +
            "\n"
            "key Alt+F\n"
            "key A\n"
            "type C:\\OUT.BMP\n"
            "key Enter\n"
            "key Alt+F\n"
            "key X\n");
    std::string errors;
    ASSERT_EQ(Run("--script " + script, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    backendtest::Rgb a, b, c;
    ASSERT_TRUE(backendtest::ReadPng(opened, 1024, 768, a));
    ASSERT_TRUE(backendtest::ReadPng(inverted, 1024, 768, b));
    ASSERT_TRUE(backendtest::ReadPng(undone, 1024, 768, c));
    // Inside the document window, away from the marching frame, each pixel
    // shows inverted; the undo brings every pixel back but for the frame.
    std::size_t inverse = 0, checked = 0;
    for (int y = 100; y < 500; y += 7)
        for (int x = 50; x < 700; x += 7, ++checked) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            inverse += q[0] == 255 - p[0] && q[1] == 255 - p[1] && q[2] == 255 - p[2];
        }
    EXPECT_EQ(inverse, checked);
    EXPECT_LT(Differing(a, c, kScreen), 4000u);
    // The saved file, read by an independent tool, against the photo.
    backendtest::Rgb want, got;
    ASSERT_TRUE(backendtest::ReadPng(photo, 1800, 1200, want));
    ASSERT_TRUE(backendtest::ReadPng(out, 1800, 1200, got));
    EXPECT_TRUE(want.bytes == got.bytes);
}

// Ending the program with a changed document asks whether to save it; the
// script answers No (the file stays as it was) or Yes (the change is saved).
TEST_F(EditorScript, ExitAsksToSaveAChangedDocument)
{
    for (const char* answer : {"IDNO", "IDYES"}) {
        SCOPED_TRACE(answer);
        Picture();
        const fs::path pic = dir / "root" / "PIC.BMP";
        std::ifstream in(pic, std::ios::binary);
        const std::string before{std::istreambuf_iterator<char>(in), {}};
        std::string script = Write("exit.txt",
            "key Alt+A\n"
            "key A\n"
            "key Shift+Delete\n"
            "answer " +
                std::string(answer) +
                "\n"
                "key Alt+F\n"
                "key X\n");
        std::string errors;
        ASSERT_EQ(Run("--script " + script + " " + pic.string(), errors), 0) << errors;
        std::ifstream again(pic, std::ios::binary);
        const std::string after{std::istreambuf_iterator<char>(again), {}};
        if (std::string(answer) == "IDNO") {
            EXPECT_TRUE(after == before);
        } else {
            backendtest::Rgb saved;
            ASSERT_TRUE(backendtest::ReadPng(pic.string(), 64, 48, saved));
            std::size_t white = 0;
            for (std::size_t i = 0; i < saved.bytes.size(); ++i) white += saved.bytes[i] == 255;
            EXPECT_EQ(white, saved.bytes.size()); // cut to the background colour
        }
    }
}

TEST_F(EditorScript, ForegroundChipOpensTheColourDialog)
{
    Layout l = LearnLayout();
    POINT chip = ts::harness::Session::Centre(l.foreChip);
    std::string end = Shot("end.png");
    std::string script = Write("chip.txt",
        "# red, green and blue typed into the colour dialog\n"
        "click " +
            std::to_string(chip.x) + " " + std::to_string(chip.y) +
            "\n"
            "type 10\n"
            "key Tab\n"
            "type 200\n"
            "key Tab\n"
            "type 30\n"
            "key Enter\n");
    std::string errors;
    ASSERT_EQ(Run("--script " + script + " --screenshot " + end, errors), 0) << errors;
    backendtest::Rgb shot;
    ASSERT_TRUE(backendtest::ReadPng(end, 1024, 768, shot));
    const unsigned char* p = shot.at(chip.x, chip.y);
    EXPECT_EQ(RGB(p[0], p[1], p[2]), RGB(10, 200, 30));
}

TEST_F(EditorScript, InformationPanelOpensOnceFromTheWindowMenu)
{
    std::string before = Shot("before.png"), once = Shot("once.png"), end = Shot("end.png");
    std::string script = Write("info.txt",
        "screenshot " + before +
            "\n"
            "key Alt+W\n"
            "key I\n"
            "screenshot " +
            once +
            "\n"
            "# greyed while the panel is open: a second time changes nothing\n"
            "key Alt+W\n"
            "key I\n"
            "key Esc\n"
            "key Esc\n");
    std::string errors;
    ASSERT_EQ(Run("--script " + script + " --screenshot " + end, errors), 0) << errors;
    backendtest::Rgb a, b, c;
    ASSERT_TRUE(backendtest::ReadPng(before, 1024, 768, a));
    ASSERT_TRUE(backendtest::ReadPng(once, 1024, 768, b));
    ASSERT_TRUE(backendtest::ReadPng(end, 1024, 768, c));
    EXPECT_GT(Differing(a, b, kScreen), 2000u);
    EXPECT_EQ(Differing(b, c, kScreen), 0u);
}

TEST_F(EditorScript, ALineThatCannotBeParsedOrRunStopsWithItsPlace)
{
    std::string shot = (dir / "first.png").string();
    std::string bad = Write("bad.txt", "screenshot " + shot + "\nwait\nfrobnicate 1 2\n");
    std::string errors;
    EXPECT_EQ(Run("--script " + bad, errors), 2);
    EXPECT_EQ(errors, bad + ":3: unknown action 'frobnicate'\n");
    EXPECT_FALSE(fs::exists(shot)); // nothing ran

    std::string missing = Write("missing.txt",
        "screenshot " + shot + "\ndrop 10 10 " + (dir / "none.bmp").string() + "\nscreenshot " + shot + ".2\n");
    EXPECT_EQ(Run("--script " + missing, errors), 2);
    EXPECT_EQ(errors, missing + ":2: no such file '" + (dir / "none.bmp").string() + "'\n");
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_FALSE(fs::exists(shot + ".2"));

    EXPECT_EQ(Run("--script " + (dir / "nothere.txt").string(), errors), 2);
    EXPECT_EQ(errors, (dir / "nothere.txt").string() + ": cannot read the script\n");
}

// A 12-megapixel JPEG photo imported through File Import: headless, and
// with the SDL2 backend on a virtual X server, the screens are the same.
TEST_F(EditorScript, TwelveMegapixelPhotoUnderXvfbLooksAsHeadless)
{
    for (const char* tool : {"Xvfb", "convert"})
        if (!backendtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    std::string jpeg = std::string(TS_SHARED_DATA) + "/photos/Landscape_1.jpg";
    if (!fs::exists(jpeg)) GTEST_SKIP() << "no " << jpeg;
    std::string photo = (dir / "root" / "PHOTO.JPG").string();
    ASSERT_EQ(std::system(("convert '" + jpeg + "' -resize 4000x3000! -quality 90 '" + photo + "'").c_str()), 0);
    std::string script = Write("import.txt",
        "key Alt+F\n"
        "key I\n"
        "type C:\\PHOTO.JPG\n"
        "key Enter\n"
        "wait\n");
    std::string headless = (dir / "headless.png").string(), onscreen = (dir / "sdl.png").string();
    std::string errors;
    ASSERT_EQ(Run("--script " + script + " --screenshot " + headless, errors), 0) << errors;
    ASSERT_NO_FATAL_FAILURE(RunOnXvfb({"--script", script, "--screenshot", onscreen}));
    backendtest::Rgb a, b;
    ASSERT_TRUE(backendtest::ReadPng(headless, 1024, 768, a));
    ASSERT_TRUE(backendtest::ReadPng(onscreen, 1024, 768, b));
    // The photo is there: its top left corner (sky) fills the document window.
    std::size_t sky = 0;
    for (int y = 100; y < 500; ++y)
        for (int xx = 50; xx < 700; ++xx) {
            const unsigned char* p = a.at(xx, y);
            sky += p[2] > 150 && p[2] > p[0] + 20;
        }
    EXPECT_GT(sky, 200000u);
    EXPECT_EQ(Differing(a, b, kScreen), 0u) << onscreen << " differs from " << headless;
}

// Clicks, a double click, a drag and a drop from a script on the SDL2
// backend give the screen they give headless: a pencil line, the magnifier,
// the wand's settings opened and closed, a dropped file.
TEST_F(EditorScript, PointerActionsUnderXvfbLookAsHeadless)
{
    if (!backendtest::HaveTool("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    Layout l = LearnLayout();
    Picture();
    const std::string pic = (dir / "root" / "PIC.BMP").string();
    std::string first = Shot("first.png"), errors;
    ASSERT_EQ(Run("--screenshot " + first + " " + pic, errors), 0) << errors;
    backendtest::Rgb shot;
    ASSERT_TRUE(backendtest::ReadPng(first, 1024, 768, shot));
    int x0, y0;
    ASSERT_TRUE(FindPicture(shot, 1, x0, y0));
    auto at = [&](int dx, int dy) { return std::to_string(x0 + dx) + " " + std::to_string(y0 + dy); };
    editortest::WriteBmp(
        (dir / "root" / "DROP.BMP").string(), 8, 40, 30, [](int x, int y) { return DWORD(x * 6 + y); });
    // The same script for both runs, each with its own screenshot between.
    auto script = [&](const std::string& name, const std::string& mid) {
        return Write(name,
            "click " + Cell(l, 9) +
                "\n"
                "drag " +
                at(5, 5) + " " + at(40, 30) +
                "\n"
                "click " +
                Cell(l, 5) +
                "\n"
                "click " +
                at(20, 20) +
                "\n"
                "dblclick " +
                Cell(l, 3) +
                "\n"
                "key Esc\n"
                "screenshot " +
                mid +
                "\n"
                "drop 900 600 " +
                (dir / "root" / "DROP.BMP").string() + "\n");
    };
    std::string headless = Shot("headless.png"), onscreen = Shot("sdl.png");
    std::string headlessMid = Shot("headless-mid.png"), onscreenMid = Shot("sdl-mid.png");
    ASSERT_EQ(Run("--script " + script("h.txt", headlessMid) + " --screenshot " + headless + " " + pic, errors), 0)
        << errors;
    ASSERT_NO_FATAL_FAILURE(RunOnXvfb({"--script", script("s.txt", onscreenMid), "--screenshot", onscreen, pic}));
    backendtest::Rgb a, b, am, bm;
    ASSERT_TRUE(backendtest::ReadPng(headless, 1024, 768, a));
    ASSERT_TRUE(backendtest::ReadPng(onscreen, 1024, 768, b));
    ASSERT_TRUE(backendtest::ReadPng(headlessMid, 1024, 768, am));
    ASSERT_TRUE(backendtest::ReadPng(onscreenMid, 1024, 768, bm));
    // The line and the zoom changed the picture's window; the drop opened another.
    EXPECT_GT(Differing(shot, am, kScreen), 10000u);
    EXPECT_GT(Differing(am, a, kScreen), 10000u);
    EXPECT_EQ(Differing(am, bm, kScreen), 0u) << onscreenMid << " differs from " << headlessMid;
    EXPECT_EQ(Differing(a, b, kScreen), 0u) << onscreen << " differs from " << headless;
}

// A script that ends the program (File Exit) before its last line: the rest
// runs and the screenshot is written, on the SDL2 backend as headless.
TEST_F(EditorScript, ScriptEndingTheProgramFinishesOnBothBackends)
{
    if (!backendtest::HaveTool("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    std::string headless = Shot("headless.png"), onscreen = Shot("sdl.png");
    std::string hAfter = Shot("headless-after.png"), sAfter = Shot("sdl-after.png");
    std::string errors;
    ASSERT_EQ(
        Run("--script " + Write("h.txt", "key Alt+F\nkey X\nscreenshot " + hAfter + "\n") + " --screenshot " + headless,
            errors),
        0)
        << errors;
    ASSERT_NO_FATAL_FAILURE(RunOnXvfb(
        {"--script", Write("s.txt", "key Alt+F\nkey X\nscreenshot " + sAfter + "\n"), "--screenshot", onscreen}));
    backendtest::Rgb a, b, c, d;
    ASSERT_TRUE(backendtest::ReadPng(headless, 1024, 768, a));
    ASSERT_TRUE(backendtest::ReadPng(onscreen, 1024, 768, b));
    ASSERT_TRUE(backendtest::ReadPng(hAfter, 1024, 768, c));
    ASSERT_TRUE(backendtest::ReadPng(sAfter, 1024, 768, d));
    EXPECT_EQ(Differing(a, b, kScreen), 0u);
    EXPECT_EQ(Differing(c, d, kScreen), 0u);
}

} // namespace
