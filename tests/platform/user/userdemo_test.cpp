// The demonstration program driven through the harness as a user would:
// menus by mouse and keyboard, a scripted message box, a drag with the
// capture, moving by the caption, the timer, accelerators, scroll bars.
#include <gtest/gtest.h>

#include "platform/harness/harness.h"
#include "tests/support/program_log.h"

namespace {

using ts::harness::Session;
using ts::user::WindowInfo;

class UserDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok());
        ASSERT_GE(session.Start("userdemo"), 32);
        ASSERT_TRUE(session.FindWindow("UserDemo", main));
        ASSERT_TRUE(log.Bind("USERDEMO"));
    }

    POINT ClientPoint(int x, int y) const
    {
        return POINT{static_cast<std::int16_t>(main.client.left + x), static_cast<std::int16_t>(main.client.top + y)};
    }
    void ClickAt(POINT p) { session.Click(p.x, p.y); }
    void OpenBarItem(int index) { ClickAt(Session::Centre(session.MenuBarItem(main.hwnd, index))); }

    Session session;
    WindowInfo main;
    tstest::ProgramLog log;
};

TEST(UserDemoEnglish, MessageBoxButtonsFollowTheDoubleByteSetting)
{
    // The fixture starts its session with the default options. The double-byte setting has to be
    // there when the session is made, so this test builds its own.
    ts::harness::Options options;
    options.dbcs = 0;
    Session session(options);
    ASSERT_TRUE(session.ok());
    ASSERT_GE(session.Start("userdemo"), 32);
    WindowInfo main;
    ASSERT_TRUE(session.FindWindow("UserDemo", main));
    // The answer is laid ready before the box opens; without it the box would stay open and wait
    // for input.
    session.AnswerMessageBox(IDCANCEL);
    POINT file = Session::Centre(session.MenuBarItem(main.hwnd, 0));
    session.Click(file.x, file.y);
    POINT ask = Session::Centre(session.OpenMenus()[0].items[4]);
    session.Click(ask.x, ask.y);
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(session.MessageBoxes()[0].buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    // The system menu speaks English too.
    EXPECT_EQ(session.Menu(GetSystemMenu(main.hwnd, FALSE))[6].text, "&Close\x08" "Alt+F4");
}

TEST_F(UserDemo, StartsWithItsWindowAndAnEmptyHorizontalRange)
{
    EXPECT_EQ(main.text, "User Demo");
    EXPECT_TRUE(main.visible);
    EXPECT_TRUE(main.style & WS_VSCROLL);
    // The range 0..0 hid the horizontal bar: the client area reaches the frame.
    EXPECT_FALSE(main.style & WS_HSCROLL);
    EXPECT_EQ(main.client.bottom, main.rect.bottom - 4);
    EXPECT_EQ(main.client.right, main.rect.right - 4 - 17);
    EXPECT_TRUE(log.Has("CREATE"));
    EXPECT_EQ(session.Pixel(main.client.left + 10, main.client.top + 10), RGB(255, 255, 255));
    EXPECT_EQ(session.Cursor().id, 32512);
}

TEST_F(UserDemo, MenuClickDeliversItsCommandAndGreyedItemNothing)
{
    OpenBarItem(0);
    auto open = session.OpenMenus();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].menu, GetSubMenu(main.menu, 0));
    EXPECT_TRUE(log.Has("INITMENU"));
    EXPECT_TRUE(log.Has("INITMENUPOPUP 0"));

    log.Clear();
    ClickAt(Session::Centre(open[0].items[2]));  // "&Grey"
    EXPECT_EQ(log.CountStarting("COMMAND"), 0);
    EXPECT_EQ(session.OpenMenus().size(), 1u);

    ClickAt(Session::Centre(open[0].items[0]));  // "&Red"
    EXPECT_TRUE(session.OpenMenus().empty());
    EXPECT_EQ(log.CountStarting("COMMAND"), 1);
    EXPECT_TRUE(log.Has("COMMAND 101"));
    EXPECT_EQ(session.Pixel(main.client.left + 20, main.client.top + 20), RGB(255, 0, 0));
    // The popup's pixels are gone from the screen once it closed.
    EXPECT_EQ(session.Pixel(open[0].box.left + 30, open[0].box.top + 30), RGB(255, 0, 0));
}

TEST_F(UserDemo, PressDragAndReleaseChoosesFromAMenu)
{
    POINT bar = Session::Centre(session.MenuBarItem(main.hwnd, 0));
    session.MoveMouse(bar.x, bar.y);
    session.MouseDown();
    auto open = session.OpenMenus();
    ASSERT_EQ(open.size(), 1u);
    POINT blue = Session::Centre(open[0].items[1]);
    session.MoveMouse(blue.x, blue.y - 20);
    session.MoveMouse(blue.x, blue.y);
    EXPECT_EQ(session.OpenMenus()[0].selected, 1);
    session.MouseUp();
    EXPECT_TRUE(log.Has("COMMAND 102"));
    EXPECT_TRUE(session.OpenMenus().empty());
    // A press outside the menus leaves menu mode without a command.
    log.Clear();
    session.Click(bar.x, bar.y);
    session.Click(main.client.right - 20, main.client.bottom - 20);
    EXPECT_TRUE(session.OpenMenus().empty());
    EXPECT_EQ(log.CountStarting("COMMAND"), 0);
}

TEST_F(UserDemo, AGreyedPopupOnTheBarDoesNotOpen)
{
    EnableMenuItem(main.menu, 1, MF_BYPOSITION | MF_GRAYED);
    DrawMenuBar(main.hwnd);
    log.Clear();
    OpenBarItem(1);
    EXPECT_TRUE(session.OpenMenus().empty());
    EXPECT_EQ(log.CountStarting("INITMENUPOPUP"), 0);
    session.Key(VK_ESCAPE);
    session.Key('V', {VK_MENU});
    EXPECT_TRUE(session.OpenMenus().empty());
    session.Key(VK_ESCAPE);
    EnableMenuItem(main.menu, 1, MF_BYPOSITION | MF_ENABLED);
    OpenBarItem(1);
    EXPECT_EQ(session.OpenMenus().size(), 1u);
}

TEST_F(UserDemo, MenuStateIsReadBack)
{
    auto file = session.Menu(GetSubMenu(main.menu, 0));
    // Separators count as items, so the positions used for clicks in these tests include them.
    ASSERT_EQ(file.size(), 7u);
    EXPECT_EQ(file[0].text, "&Red\tCtrl+R");
    EXPECT_TRUE(file[2].grey);
    EXPECT_TRUE(file[3].separator);
    auto view = session.Menu(GetSubMenu(main.menu, 1));
    EXPECT_TRUE(view[0].checked);
    // The Help popup sits at the right end of the bar.
    RECT help = session.MenuBarItem(main.hwnd, 2);
    EXPECT_EQ(help.right, main.rect.right - 4);
}

TEST_F(UserDemo, AltAndMnemonicOpenThePopupAndAMnemonicChooses)
{
    session.Key('V', {VK_MENU});
    auto open = session.OpenMenus();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].menu, GetSubMenu(main.menu, 1));
    EXPECT_EQ(open[0].selected, 0);
    // The column break puts "&Wide" beside the others.
    EXPECT_GT(open[0].items[2].left, open[0].items[0].left);
    EXPECT_EQ(open[0].items[2].top, open[0].items[0].top);
    session.Key('L');
    EXPECT_TRUE(session.OpenMenus().empty());
    EXPECT_TRUE(log.Has("COMMAND 202"));
}

TEST_F(UserDemo, KeyboardMenuModeFollowsArrowsAndEscape)
{
    session.Key(VK_F10);
    EXPECT_TRUE(session.OpenMenus().empty());
    session.Key(VK_RIGHT);
    session.Key(VK_DOWN);
    auto open = session.OpenMenus();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].menu, GetSubMenu(main.menu, 1));
    session.Key(VK_ESCAPE);
    EXPECT_TRUE(session.OpenMenus().empty());
    session.Key(VK_ESCAPE);
    log.Clear();
    // Menu mode is over: keys reach the window again.
    session.Key('Q');
    EXPECT_TRUE(log.Has("CHAR 113"));
}

TEST_F(UserDemo, MessageBoxIsAnsweredByScriptAndLogged)
{
    session.AnswerMessageBox(IDNO);
    OpenBarItem(0);
    ClickAt(Session::Centre(session.OpenMenus()[0].items[4]));  // "&Ask..."
    EXPECT_TRUE(log.Has("ANSWER 7"));
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    const auto& box = session.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Save the changes?\rThey are not saved yet.");
    EXPECT_EQ(box.caption, "User Demo");
    EXPECT_EQ(box.style, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(box.owner, main.hwnd);
    EXPECT_EQ(box.answer, IDNO);
    EXPECT_TRUE(box.scripted);
    // Japanese button texts: double-byte characters are on in the harness.
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"\x82\xCD\x82\xA2(&Y)", "\x82\xA2\x82\xA2\x82\xA6(&N)",
                                                      "\xB7\xAC\xDD\xBE\xD9"}));
}

TEST_F(UserDemo, UnscriptedMessageBoxIsModalToItsOwner)
{
    OpenBarItem(0);
    ClickAt(Session::Centre(session.OpenMenus()[0].items[4]));
    WindowInfo box;
    ASSERT_TRUE(session.FindWindow("TsMessageBox", box));
    EXPECT_EQ(box.text, "User Demo");
    EXPECT_EQ(box.owner, main.hwnd);
    EXPECT_FALSE(IsWindowEnabled(main.hwnd));
    // A click on the owner goes nowhere while the box is open.
    log.Clear();
    ClickAt(ClientPoint(30, 30));
    EXPECT_EQ(log.CountStarting("DOWN"), 0);
    // The Yes button's mnemonic answers.
    session.Key('Y');
    EXPECT_TRUE(log.Has("ANSWER 6"));
    EXPECT_FALSE(session.FindWindow("TsMessageBox", box));
    EXPECT_TRUE(IsWindowEnabled(main.hwnd));
    EXPECT_EQ(session.MessageBoxes().back().answer, IDYES);
    EXPECT_FALSE(session.MessageBoxes().back().scripted);
}

TEST_F(UserDemo, DragWithTheCaptureDeliversMovesOutsideTheWindow)
{
    POINT start = ClientPoint(50, 60);
    log.Clear();
    session.Drag(start.x, start.y, main.rect.left - 30, main.rect.top - 20, 2);
    int outX = main.rect.left - 30 - main.client.left, outY = main.rect.top - 20 - main.client.top;
    EXPECT_TRUE(log.Has("DOWN 50 60 1"));
    EXPECT_TRUE(log.Has("DRAG " + std::to_string(outX) + " " + std::to_string(outY) + " 1"));
    EXPECT_TRUE(log.Has("UP " + std::to_string(outX) + " " + std::to_string(outY)));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(UserDemo, DraggingTheCaptionMovesTheWindow)
{
    log.Clear();
    int y = main.rect.top + 4 + 9;
    session.Drag(main.rect.left + 200, y, main.rect.left + 300, y + 50, 3);
    WindowInfo moved;
    ASSERT_TRUE(session.FindWindow("UserDemo", moved));
    EXPECT_EQ(moved.rect.left, main.rect.left + 100);
    EXPECT_EQ(moved.rect.top, main.rect.top + 50);
    EXPECT_EQ(moved.rect.right - moved.rect.left, main.rect.right - main.rect.left);
    EXPECT_TRUE(log.Has("MOVE " + std::to_string(moved.client.left) + " " + std::to_string(moved.client.top)));
    // Where the window was, the desktop shows again.
    EXPECT_EQ(session.Pixel(main.rect.left + 2, main.rect.top + 2), RGB(0, 128, 128));
}

TEST_F(UserDemo, TimerFiresAsTheClockAdvances)
{
    log.Clear();
    session.Advance(199);
    EXPECT_EQ(log.CountStarting("TIMER 1"), 0);
    session.Advance(1);
    EXPECT_EQ(log.CountStarting("TIMER 1"), 1);
    session.Advance(400);
    EXPECT_EQ(log.CountStarting("TIMER 1"), 3);
}

TEST_F(UserDemo, AcceleratorsSendCommands)
{
    session.Key('R', {VK_CONTROL});
    session.Key(VK_F2);
    EXPECT_TRUE(log.Has("COMMAND 101"));
    EXPECT_TRUE(log.Has("COMMAND 102"));
    // The command of a greyed menu item is not sent; without Ctrl the
    // letter is only a character.
    session.Key('G', {VK_CONTROL});
    session.Key('R');
    EXPECT_EQ(log.CountStarting("COMMAND"), 2);
    EXPECT_TRUE(log.Has("CHAR 114"));
}

TEST_F(UserDemo, ScrollBarArrowsAndTrackSendScrollCodes)
{
    RECT r = main.rect;
    int barX = r.right - 4 - 8;
    session.Click(barX, main.client.bottom - 8);   // the down arrow
    session.Click(barX, main.client.bottom - 60);  // the track below the thumb
    EXPECT_TRUE(log.Has("VSCROLL 1 1"));
    EXPECT_TRUE(log.Has("VSCROLL 3 11"));
    EXPECT_EQ(GetScrollPos(main.hwnd, SB_VERT), 11);
}

TEST_F(UserDemo, DraggingTheThumbTracksAndSetsThePosition)
{
    int barX = main.rect.right - 4 - 8;
    int thumbY = main.client.top + 17 + 8;  // just below the up arrow, at position 0
    log.Clear();
    session.Drag(barX, thumbY, barX, thumbY + 60, 3);
    int pos = GetScrollPos(main.hwnd, SB_VERT);
    EXPECT_GT(pos, 0);
    EXPECT_LT(pos, 50);
    // Positions while the thumb moves, then the end position once.
    EXPECT_EQ(log.CountStarting("TRACK"), 3);
    EXPECT_TRUE(log.Has("TRACK " + std::to_string(pos)));
    EXPECT_TRUE(log.Has("VSCROLL 4 " + std::to_string(pos)));
    // Past the end of the track the position stops at the range's end.
    session.Drag(barX, thumbY + 60, barX, main.client.bottom + 40, 2);
    EXPECT_EQ(GetScrollPos(main.hwnd, SB_VERT), 50);
}

TEST_F(UserDemo, TheWindowScrollsLiveWhileTheThumbMoves)
{
    // The content has a black line every 32 rows; 4 pixels per scroll unit.
    auto contentIsAt = [&](int pos) {
        for (int y = 0; y < main.client.bottom - main.client.top; ++y) {
            const bool line = (y + 4 * pos) % 32 == 31;
            const COLORREF c = session.Pixel(main.client.left + 100, main.client.top + y);
            if (c != (line ? RGB(0, 0, 0) : RGB(255, 255, 255))) {
                ADD_FAILURE() << "row " << y << " at position " << pos;
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(contentIsAt(0));
    const int barX = main.rect.right - 4 - 8;
    const int thumbY = main.client.top + 17 + 8;
    session.MoveMouse(barX, thumbY);
    session.MouseDown();
    for (int step = 1; step <= 3; ++step) {
        session.MoveMouse(barX, thumbY + 25 * step);
        const int pos = GetScrollPos(main.hwnd, SB_VERT);
        EXPECT_GT(pos, 0);
        EXPECT_TRUE(contentIsAt(pos)) << "with the button still down, step " << step;
    }
    session.MouseUp();
    EXPECT_TRUE(contentIsAt(GetScrollPos(main.hwnd, SB_VERT)));
}

TEST_F(UserDemo, TrackPopupMenuFloatsAMenuAndPostsTheChoice)
{
    session.TypeText("#");
    auto open = session.OpenMenus();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].menu, GetSubMenu(main.menu, 1));
    EXPECT_EQ(open[0].box.left, main.client.left + 100);
    EXPECT_EQ(open[0].box.top, main.client.top + 100);
    ClickAt(Session::Centre(open[0].items[1]));
    EXPECT_TRUE(log.Has("COMMAND 202"));
    EXPECT_TRUE(session.OpenMenus().empty());
    // Esc closes it without a command.
    log.Clear();
    session.TypeText("#");
    session.Key(VK_ESCAPE);
    EXPECT_TRUE(session.OpenMenus().empty());
    EXPECT_EQ(log.CountStarting("COMMAND"), 0);
}

TEST_F(UserDemo, AFilteredWaitSleepsWhileOtherMessagesAreQueued)
{
    log.Clear();
    session.TypeText("!");
    // The program waits for WM_USER + 9 with WM_USER + 7 queued: the session
    // still settles instead of spinning.
    EXPECT_TRUE(session.Run());
    EXPECT_EQ(log.CountStarting("GOT"), 0);
    PostMessage(main.hwnd, WM_USER + 9, 0, 0);
    EXPECT_TRUE(session.Run());
    auto lines = log.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "GOT 9");
    EXPECT_EQ(lines[2], "USER 7");
}

TEST_F(UserDemo, DoubleClickInADoubleClickClass)
{
    POINT p = ClientPoint(70, 80);
    log.Clear();
    session.DoubleClick(p.x, p.y);
    EXPECT_TRUE(log.Has("DBLCLK 70 80"));
    EXPECT_EQ(log.CountStarting("DOWN"), 1);
}

TEST_F(UserDemo, ExitDestroysTheWindowAndEndsTheTask)
{
    OpenBarItem(0);
    // The last item sends the command that destroys the window. WM_DESTROY posts the quit, the
    // message loop ends and with it the task. The log is not read here, as the module goes too.
    ClickAt(Session::Centre(session.OpenMenus()[0].items[6]));
    EXPECT_FALSE(IsWindow(main.hwnd));
    EXPECT_EQ(session.LiveTasks(), 0);
}

TEST_F(UserDemo, ActivationBetweenTasksSendsActivateApp)
{
    ASSERT_GE(session.Start("userdemo 500"), 32);
    auto windows = session.Windows();
    ASSERT_GE(windows.size(), 2u);
    HWND second = windows[0].hwnd;
    ASSERT_NE(second, main.hwnd);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_TRUE(log.Has("ACTIVATEAPP " + std::to_string(main.hwnd) + " 0"));
    EXPECT_TRUE(log.Has("ACTIVATEAPP " + std::to_string(second) + " 1"));
    // The captions show it: navy for the active window, white for the other.
    auto captionAt = [&](const RECT& r) { return session.Pixel(r.left + 4 + 30, r.top + 4 + 2); };
    EXPECT_EQ(captionAt(main.rect), RGB(255, 255, 255));
    EXPECT_EQ(captionAt(windows[0].rect), RGB(0, 0, 128));
    log.Clear();
    // A click on the first window's client area activates it again.
    ClickAt(ClientPoint(100, 100));
    EXPECT_EQ(GetActiveWindow(), main.hwnd);
    EXPECT_TRUE(log.Has("ACTIVATEAPP " + std::to_string(second) + " 0"));
    EXPECT_TRUE(log.Has("ACTIVATEAPP " + std::to_string(main.hwnd) + " 1"));
    EXPECT_EQ(captionAt(main.rect), RGB(0, 0, 128));
    EXPECT_EQ(session.ProgramStarts().size(), 2u);
}

TEST_F(UserDemo, DraggingTheSizingCornerResizesWithinTheLimits)
{
    RECT r = main.rect;
    session.Drag(r.right - 2, r.bottom - 2, r.right + 98, r.bottom + 48, 2);
    WindowInfo sized;
    ASSERT_TRUE(session.FindWindow("UserDemo", sized));
    EXPECT_EQ(sized.rect.right, r.right + 100);
    EXPECT_EQ(sized.rect.bottom, r.bottom + 50);
    EXPECT_EQ(sized.rect.left, r.left);
    int cw = sized.client.right - sized.client.left, ch = sized.client.bottom - sized.client.top;
    EXPECT_TRUE(log.Has("SIZE 0 " + std::to_string(cw) + " " + std::to_string(ch)));
    // The smallest a window can be made is the minimum tracking size.
    session.Drag(sized.rect.right - 2, sized.rect.bottom - 2, sized.rect.left - 200, sized.rect.top - 200, 1);
    ASSERT_TRUE(session.FindWindow("UserDemo", sized));
    EXPECT_EQ(sized.rect.right - sized.rect.left, 100);
}

TEST_F(UserDemo, CaptionBoxesMaximiseRestoreAndMinimise)
{
    RECT r = main.rect;
    int y = r.top + 4 + 9;
    session.Click(r.right - 4 - 9, y);  // the maximise box
    EXPECT_TRUE(IsZoomed(main.hwnd));
    WindowInfo big;
    ASSERT_TRUE(session.FindWindow("UserDemo", big));
    EXPECT_EQ(big.rect.left, -4);
    EXPECT_EQ(big.rect.right, 1024 + 4);
    EXPECT_TRUE(log.Has("SIZE 2 " + std::to_string(big.client.right - big.client.left) + " " +
        std::to_string(big.client.bottom - big.client.top)));
    session.Click(1024 - 9, 4 + 9 - 4);  // the restore box, now at the screen's corner
    EXPECT_FALSE(IsZoomed(main.hwnd));
    WindowInfo back;
    ASSERT_TRUE(session.FindWindow("UserDemo", back));
    EXPECT_EQ(back.rect.left, r.left);
    EXPECT_EQ(back.rect.bottom, r.bottom);
    session.Click(r.right - 4 - 18 - 9, y);  // the minimise box
    EXPECT_TRUE(IsIconic(main.hwnd));
    EXPECT_TRUE(log.Has("SIZE 1 0 0"));
}

TEST_F(UserDemo, AltSpaceOpensTheSystemMenuAndCloseEndsTheProgram)
{
    // The keys are sent one by one because Alt has to be down while Space is pressed and released.
    session.KeyDown(VK_MENU);
    session.KeyDown(VK_SPACE);
    session.KeyUp(VK_SPACE);
    session.KeyUp(VK_MENU);
    auto open = session.OpenMenus();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].menu, GetSystemMenu(main.hwnd, FALSE));
    // C is the mnemonic of Close in the system menu.
    session.Key('C');
    // The program is gone, and its module with it: only the window system
    // can be asked.
    EXPECT_FALSE(IsWindow(main.hwnd));
    EXPECT_EQ(session.LiveTasks(), 0);
}

TEST_F(UserDemo, TheSystemMenuOffersWhatTheWindowsStateAllows)
{
    auto openSystemMenu = [&](HWND hwnd) {
        session.KeyDown(VK_MENU);
        session.KeyDown(VK_SPACE);
        session.KeyUp(VK_SPACE);
        session.KeyUp(VK_MENU);
        auto open = session.OpenMenus();
        EXPECT_EQ(open.size(), 1u);
        EXPECT_EQ(open.empty() ? 0 : open[0].menu, GetSystemMenu(hwnd, FALSE));
        std::string greyed; // Restore, Move, Size, Minimize, Maximize, -, Close
        for (const auto& item : session.Menu(GetSystemMenu(hwnd, FALSE)))
            greyed += item.separator ? '-' : item.grey ? 'g' : 'e';
        session.Key(VK_ESCAPE);
        return greyed;
    };
    EXPECT_EQ(openSystemMenu(main.hwnd), "geeee-e");
    ShowWindow(main.hwnd, SW_SHOWMAXIMIZED);
    session.Run();
    EXPECT_EQ(openSystemMenu(main.hwnd), "eggeg-e");
    ShowWindow(main.hwnd, SW_RESTORE);
    session.Run();
    // Without the sizing frame and the boxes only Move and Close are left.
    SetWindowLong(main.hwnd, GWL_STYLE,
        GetWindowLong(main.hwnd, GWL_STYLE) & ~static_cast<LONG>(WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ(openSystemMenu(main.hwnd), "geggg-e");
}

TEST_F(UserDemo, AMinimisedWindowShowsItsCaptionUnderItsIcon)
{
    ShowWindow(main.hwnd, SW_MINIMIZE);
    session.Run();
    WindowInfo icon;
    ASSERT_TRUE(session.FindWindow("UserDemo", icon));
    ASSERT_TRUE(IsIconic(icon.hwnd));
    // The icon at the top of its slot, the caption line below it.
    EXPECT_GE(icon.rect.bottom - icon.rect.top, 32 + 16);
    const int titleTop = icon.rect.top + 33;
    auto count = [&](COLORREF c) {
        int n = 0;
        for (int y = titleTop; y < icon.rect.bottom; ++y)
            for (int x = icon.rect.left; x < icon.rect.right; ++x) n += session.Pixel(x, y) == c;
        return n;
    };
    // It is still the active window: the caption line has the active colours.
    ASSERT_EQ(GetActiveWindow(), icon.hwnd);
    EXPECT_GT(count(GetSysColor(COLOR_ACTIVECAPTION)), 200);
    EXPECT_GT(count(GetSysColor(COLOR_CAPTIONTEXT)), 50);
    // Restored, the window is where it was and the caption line is gone.
    session.DoubleClick((icon.rect.left + icon.rect.right) / 2, icon.rect.top + 10);
    EXPECT_FALSE(IsIconic(icon.hwnd));
    EXPECT_EQ(count(GetSysColor(COLOR_ACTIVECAPTION)), 0);
}

TEST_F(UserDemo, TheHourglassStaysUntilTheNextSetCursorAndProgramCursorsComeFromResources)
{
    OpenBarItem(0);
    ClickAt(Session::Centre(session.OpenMenus()[0].items[5]));  // "B&usy"
    EXPECT_EQ(session.Cursor().id, 32514);
    POINT p = ClientPoint(120, 120);
    session.MoveMouse(p.x, p.y);
    EXPECT_EQ(session.Cursor().id, 32512);  // the class cursor again
    // The program sets its cursor on the press; the release brings
    // WM_SETCURSOR and the class cursor back.
    session.MouseDown(ts::user::Button::Right);
    // The cursor comes from the program's resources, so it is known by its name and module and not
    // by a system number.
    EXPECT_EQ(session.Cursor().name, "Stamp");
    EXPECT_NE(session.Cursor().module, 0);
    ts::user::CursorPicture picture;
    ASSERT_TRUE(ts::user::CurrentCursorPicture(picture));
    EXPECT_EQ(picture.width, 5);
    EXPECT_EQ(picture.hotX, 2);
    // The mask is stored row by row, 5 to a row: row 2, column 2 is at 2 * 5 + 2 = 12.
    EXPECT_EQ(picture.andMask[2 * 5 + 2], 1);  // the transparent centre
    session.MouseUp(ts::user::Button::Right);
    EXPECT_EQ(session.Cursor().id, 32512);
}

TEST_F(UserDemo, DroppedFilesArriveWithTheirPoint)
{
    POINT p = ClientPoint(30, 40);
    log.Clear();
    EXPECT_TRUE(session.DropFiles({"C:\\PIC\\A.BMP", "C:\\PIC\\B.JPG"}, p.x, p.y));
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "DROP 2 30 40");
    EXPECT_EQ(lines[1], "C:\\PIC\\A.BMP");
    EXPECT_EQ(lines[2], "C:\\PIC\\B.JPG");
    // The desktop takes no drops.
    EXPECT_FALSE(session.DropFiles({"C:\\X"}, 1000, 700));
}

TEST_F(UserDemo, TypedDoubleByteTextArrivesAsPairsOfCharacters)
{
    log.Clear();
    session.TypeText("a\x82\xA0");  // "a" and hiragana "a"
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CHAR 97", "CHAR 130", "CHAR 160"}));
}

} // namespace
