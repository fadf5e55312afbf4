// The viewer's window as a user meets it: the menus in both languages and
// their states, scrolling a picture larger than the screen, the About box,
// and region hand-overs the store refuses.
#include <algorithm>

#include "platform/user/system.h"
#include "tests/viewer/app/tesview/viewer_fixtures.h"

namespace {

using namespace viewer_test;
using ts::harness::Session;
namespace fs = std::filesystem;

ts::harness::Options WithDbcs(int dbcs)
{
    ts::harness::Options o;
    o.dbcs = dbcs;
    return o;
}

std::string Sjis(const char* utf8)
{
    std::string out;
    ts::text::Utf8ToSjis(utf8, out);
    return out;
}

TEST(ViewerWindow, MenusFollowTheDoubleByteSetting)
{
    struct {
        int dbcs;
        std::vector<std::string> bar;
        std::string edit0;
    } cases[] = {
        {0, {"&File", "&Size", "&Edit"}, "&Cut"},
        {1, {Sjis("ファイル(&F)"), Sjis("サイズ(&S)"), Sjis("編集(&E)")}, Sjis("切り出し(&C)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dbcs);
        Session s(WithDbcs(c.dbcs));
        MapUserRoot(s);
        WriteHost(fs::path(s.userRoot()) / "PIC.BMP", Bmp24(320, 200, PatternAt));
        ASSERT_GE(s.Start("tesview C:\\PIC.BMP"), 32u);
        ts::user::WindowInfo w;
        ASSERT_TRUE(ViewerWindow(s, w));
        auto bar = s.Menu(w.menu);
        ASSERT_EQ(bar.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bar[i].text, c.bar[i]);
        auto edit = s.Menu(bar[2].popup);
        ASSERT_FALSE(edit.empty());
        EXPECT_EQ(edit[0].text, c.edit0);
        std::vector<UINT> ids;
        for (const auto& item : edit) ids.push_back(item.id);
        EXPECT_EQ(ids, (std::vector<UINT>{2304, 3584, 0, 3840, 0, 2560, 2561, 2562, 2563}));
    }
}

TEST(ViewerWindow, MenuStatesFollowTheBoxTheFlagsAndTheDepth)
{
    Session s(WithDbcs(0));
    MapUserRoot(s);
    WriteHost(fs::path(s.userRoot()) / "PIC.BMP", Bmp24(320, 200, PatternAt));
    ASSERT_GE(s.Start("tesview C:\\PIC.BMP"), 32u);
    ts::user::WindowInfo w;
    ASSERT_TRUE(ViewerWindow(s, w));
    auto state = [&](int popup, UINT id) {
        s.Key(popup == 1 ? 'S' : 'E', {VK_MENU});  // opening the menu sends WM_INITMENU
        ts::user::MenuItemInfo found;
        auto bar = s.Menu(w.menu);
        for (const auto& item : s.Menu(bar[popup].popup)) {
            if (item.id == id) found = item;
            if (item.popup)
                for (const auto& sub : s.Menu(item.popup))
                    if (sub.id == id) found = sub;
        }
        s.Key(VK_ESCAPE);
        s.Key(VK_ESCAPE);
        return found;
    };
    EXPECT_TRUE(state(2, 2304).grey);       // Cut needs a box
    EXPECT_TRUE(state(2, 3584).grey);       // so does the clipboard
    EXPECT_TRUE(state(1, 2048).grey);       // no full-size picture kept
    EXPECT_TRUE(state(1, 1792).checked);    // aspect on
    EXPECT_FALSE(state(1, 1536).checked);   // fit off
    EXPECT_TRUE(state(2, 4104).checked);    // 256 colours
    EXPECT_FALSE(state(2, 4120).checked);
    ASSERT_TRUE(ViewerWindow(s, w));
    s.Drag(w.client.left + 10, w.client.top + 10, w.client.left + 60, w.client.top + 40);
    s.Key('F');
    EXPECT_FALSE(state(2, 2304).grey);
    EXPECT_TRUE(state(1, 1536).checked);
}

TEST(ViewerWindow, APictureLargerThanTheScreenScrolls)
{
    Session s(WithDbcs(0));
    MapUserRoot(s);
    WriteHost(fs::path(s.userRoot()) / "WIDE.BMP", Bmp24(1300, 900, PatternAt));
    ASSERT_GE(s.Start("tesview /X 0 /Y 0 C:\\WIDE.BMP"), 32u);
    ts::user::WindowInfo w;
    ASSERT_TRUE(ViewerWindow(s, w));
    EXPECT_LT(ClientWidth(w), 1300);
    EXPECT_LT(ClientHeight(w), 900);
    EXPECT_EQ(w.text, "WIDE.BMP(1300x900)");
    EXPECT_EQ(WorstScreenDifference(s, w, 200, 200, PatternAt, 0, 0, 7), 0);
    // down by 8, its upper arrow goes back by 2.
    s.Click(w.client.right + 8, w.client.top + 300);
    EXPECT_EQ(WorstScreenDifference(s, w, 200, 200, PatternAt, 0, 8, 7), 0);
    s.Click(w.client.right + 8, w.client.top + 6);
    EXPECT_EQ(WorstScreenDifference(s, w, 200, 200, PatternAt, 0, 6, 7), 0);
    // The horizontal bar below the client, the same way.
    s.Click(w.client.left + 300, w.client.bottom + 8);
    s.Click(w.client.left + 6, w.client.bottom + 8);
    EXPECT_EQ(WorstScreenDifference(s, w, 200, 200, PatternAt, 6, 6, 7), 0);
}

TEST(ViewerWindow, DraggingTheThumbScrollsThePictureLive)
{
    Session s(WithDbcs(0));
    MapUserRoot(s);
    WriteHost(fs::path(s.userRoot()) / "WIDE.BMP", Bmp24(1300, 900, PatternAt));
    ASSERT_GE(s.Start("tesview /X 0 /Y 0 C:\\WIDE.BMP"), 32u);
    ts::user::WindowInfo w;
    ASSERT_TRUE(ViewerWindow(s, w));
    const int barX = w.client.right + 8, thumbY = w.client.top + 17 + 8;
    s.MoveMouse(barX, thumbY);
    s.MouseDown();
    for (int step = 1; step <= 3; ++step) {
        s.MoveMouse(barX, thumbY + 20 * step);
        const int pos = GetScrollPos(w.hwnd, SB_VERT);
        EXPECT_GT(pos, 0);
        // The whole client shows the picture at the new position, the strip
        // the move uncovered included, while the button is still down.
        EXPECT_EQ(WorstScreenDifference(s, w, ClientWidth(w), ClientHeight(w), PatternAt, 0, pos, 7), 0) << step;
    }
    s.MouseUp();
    EXPECT_EQ(
        WorstScreenDifference(s, w, ClientWidth(w), ClientHeight(w), PatternAt, 0, GetScrollPos(w.hwnd, SB_VERT), 7),
        0);
}

TEST(ViewerWindow, TheAboutBoxClosesOnAnyButton)
{
    Session s(WithDbcs(0));
    MapUserRoot(s);
    WriteHost(fs::path(s.userRoot()) / "PIC.BMP", Bmp24(320, 200, PatternAt));
    ASSERT_GE(s.Start("tesview C:\\PIC.BMP"), 32u);
    s.Key('A');
    ts::user::WindowInfo about;
    ASSERT_TRUE(s.FindWindow("TsDialog", about, "TesseraView"));
    bool version = false;
    for (const auto& w : s.Windows()) version = version || (w.parent == about.hwnd && w.text == "Version 2.14");
    EXPECT_TRUE(version);
    s.Key(VK_RETURN);
    EXPECT_FALSE(s.FindWindow("TsDialog", about, "TesseraView"));
    ts::user::WindowInfo viewer;
    EXPECT_TRUE(ViewerWindow(s, viewer));
}

// A hand-over names a picture and a region of it: a region that leaves the
// picture, or a handle no picture has, is refused with a message and the
// new viewer ends; the first one is unharmed.
TEST(ViewerWindow, HandOversTheStoreRefusesEndTheNewViewer)
{
    Session s(WithDbcs(0));
    MapUserRoot(s);
    WriteHost(fs::path(s.userRoot()) / "PIC.BMP", Bmp24(320, 200, PatternAt));
    ASSERT_GE(s.Start("tesview C:\\PIC.BMP"), 32u);
    ts::user::WindowInfo w;
    ASSERT_TRUE(ViewerWindow(s, w));
    s.Drag(w.client.left + 10, w.client.top + 10, w.client.left + 60, w.client.top + 40);
    s.Key('C');
    std::string crop = s.ProgramStarts().back().cmdLine;
    int handle = std::atoi(crop.substr(crop.find(" /") + 2).c_str());
    // Close the crop viewer (it is in front).
    s.Key(VK_ESCAPE);
    ASSERT_EQ(ViewerWindows(s).size(), 1u);
    const std::string cases[] = {
        "tesview /" + std::to_string(handle) + ",300,180,100,50",   // past the picture's corner
        "tesview /" + std::to_string(handle + 77) + ",0,0,10,10",   // no such picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c);
        ts::user::ClearMessageBoxLog();
        s.AnswerMessageBox(IDOK);
        s.Start(c);
        ASSERT_EQ(s.MessageBoxes().size(), 1u);
        EXPECT_EQ(s.MessageBoxes()[0].text, "Error reading file.");
        EXPECT_EQ(ViewerWindows(s).size(), 1u);
    }
}

} // namespace

namespace {

// On 8- and 4-bit screens the picture comes through the display library's
// palette: every pixel is one of the screen's colours (a 6 x 6 x 6 cube, or
// the eight corners), and over 8 x 8 blocks the dither keeps the file's
// colours.
TEST(ViewerWindow, PalettedScreensShowThePictureInTheirColours)
{
    struct {
        int depth;
        int step;  // the distance of the screen's levels in each channel
        double blockTolerance;
    } cases[] = {{8, 51, 12}, {4, 255, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        ts::harness::Options o = WithDbcs(0);
        o.depth = c.depth;
        Session s(o);
        MapUserRoot(s);
        WriteHost(fs::path(s.userRoot()) / "SOFT.BMP", Bmp24(320, 200, SmoothAt));
        ASSERT_GE(s.Start("tesview C:\\SOFT.BMP"), 32u);
        ts::user::WindowInfo w;
        ASSERT_TRUE(ViewerWindow(s, w));
        double worst = 0;
        bool onLevels = true;
        for (int by = 0; by + 8 <= 200; by += 8)
            for (int bx = 0; bx + 8 <= 320; bx += 8) {
                double got[3] = {}, want[3] = {};
                for (int y = by; y < by + 8; ++y)
                    for (int x = bx; x < bx + 8; ++x) {
                        COLORREF p = s.Pixel(w.client.left + x, w.client.top + y);
                        int ch[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
                        Rgb e = SmoothAt(x, y);
                        int ex[3] = {e.r, e.g, e.b};
                        for (int k = 0; k < 3; ++k) {
                            onLevels = onLevels && ch[k] % c.step == 0;
                            got[k] += ch[k] / 64.0;
                            want[k] += ex[k] / 64.0;
                        }
                    }
                for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(got[k] - want[k]));
            }
        EXPECT_TRUE(onLevels);
        EXPECT_LE(worst, c.blockTolerance);
    }
}

} // namespace
TEST(ViewerWindow, OnAFourBitScreenTheSystemColoursStayWithAPictureShown)
{
    ts::harness::Options o = WithDbcs(0);
    o.depth = 4;
    Session s(o);
    MapUserRoot(s);
    WriteHost(fs::path(s.userRoot()) / "PIC.BMP", Bmp24(320, 200, PatternAt));
    ASSERT_GE(s.Start("tesview C:\\PIC.BMP"), 32u);
    ts::user::WindowInfo w;
    ASSERT_TRUE(ViewerWindow(s, w));
    ASSERT_EQ(GetActiveWindow(), w.hwnd);
    // The viewer realised its display colours; the caption is still navy
    // and the desktop teal.
    EXPECT_EQ(s.Pixel(w.rect.left + 4 + 30, w.rect.top + 4 + 2), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(s.Pixel(w.rect.right + 20, w.rect.bottom + 20), GetSysColor(COLOR_BACKGROUND));
}
