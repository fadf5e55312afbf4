// The class library driven as a user drives a program written against it.
#include <gtest/gtest.h>

#include "platform/harness/harness.h"
#include "platform/user/user.h"

struct OwlDemoState {
    int newCommands = 0;
    int markCommands = 0;
    int idleCalls = 0;
    int paints = 0;
    bool refuseClose = false;
    long scrollX = 0, scrollY = 0;
    HWND mainWindow = 0;
    HWND scrollingChild = 0;
};

namespace {

class OwlProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::harness::Options o;
        o.programDir = TS_OWL_TEST_MODULES;
        session = std::make_unique<ts::harness::Session>(o);
        ASSERT_TRUE(session->ok());
        ASSERT_GE(session->Start("owldemo"), 32);
        // Held until the end, so the program's state outlives its task.
        module = LoadLibrary("OWLDEMO");
        ASSERT_GE(module, 32);
        state = ts::ProcAs<OwlDemoState* (*)()>(GetProcAddress(module, "OwlDemoStateOf"))();
        ASSERT_NE(state->mainWindow, 0);
    }
    void TearDown() override
    {
        session.reset();
        if (module >= 32) FreeLibrary(module);
    }

    // Opens popup `bar` of the main window's menu and clicks item `item`.
    void chooseMenu(int bar, int item)
    {
        session->Click(ts::harness::Session::Centre(session->MenuBarItem(state->mainWindow, bar)).x,
                       ts::harness::Session::Centre(session->MenuBarItem(state->mainWindow, bar)).y);
        auto open = session->OpenMenus();
        ASSERT_FALSE(open.empty());
        POINT p = ts::harness::Session::Centre(open.back().items.at(static_cast<std::size_t>(item)));
        session->Click(p.x, p.y);
    }

    COLORREF childPixel(int x, int y)
    {
        ts::user::WindowInfo child;
        EXPECT_TRUE(session->FindWindow("OwlPictureView", child));
        return session->Pixel(child.client.left + x, child.client.top + y);
    }

    std::unique_ptr<ts::harness::Session> session;
    HINSTANCE module = 0;
    OwlDemoState* state = nullptr;
};

} // namespace

TEST_F(OwlProgram, MenuCommandsReachTheWindowsResponseTable)
{
    chooseMenu(0, 0);  // File > New
    chooseMenu(1, 0);  // View > Mark
    session->Advance(1000);  // not a double click on the bar
    chooseMenu(1, 0);
    EXPECT_EQ(state->newCommands, 1);
    EXPECT_EQ(state->markCommands, 2);
}

TEST_F(OwlProgram, CanCloseRefusesAndThenAllowsTheClose)
{
    state->refuseClose = true;
    PostMessage(state->mainWindow, WM_CLOSE, 0, 0);
    session->Run();
    EXPECT_TRUE(IsWindow(state->mainWindow));
    EXPECT_EQ(session->LiveTasks(), 1);

    state->refuseClose = false;
    chooseMenu(0, 1);  // File > Exit closes through CanClose
    EXPECT_FALSE(IsWindow(state->mainWindow));
    EXPECT_EQ(session->LiveTasks(), 0);
}

TEST_F(OwlProgram, ScrollerTurnsScrollMessagesIntoPositionsAndThePaintOrigin)
{
    EXPECT_EQ(childPixel(2, 2), RGB(255, 0, 0));  // the square at the origin
    PostMessage(state->scrollingChild, WM_VSCROLL, SB_LINEDOWN, 0);
    session->Run();
    EXPECT_EQ(state->scrollY, 1);
    EXPECT_EQ(childPixel(2, 2), RGB(255, 0, 0));  // rows 8..15 of the square are still there
    EXPECT_NE(childPixel(2, 9), RGB(255, 0, 0));  // moved up by one unit of 8 pixels
    PostMessage(state->scrollingChild, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(30, 0));
    session->Run();
    EXPECT_EQ(state->scrollY, 25);  // clamped to the range
    PostMessage(state->scrollingChild, WM_HSCROLL, SB_PAGEDOWN, 0);
    session->Run();
    EXPECT_GT(state->scrollX, 1);  // a page is several units
    EXPECT_NE(childPixel(2, 2), RGB(255, 0, 0));
}

TEST_F(OwlProgram, IdleWorkRunsOncePerEmptyQueueCycle)
{
    int before = state->idleCalls;
    session->Run();
    EXPECT_EQ(state->idleCalls, before);  // nothing happened: no idle spin
    session->Advance(55 * 4);
    int after = state->idleCalls - before;
    EXPECT_GE(after, 3);
    EXPECT_LE(after, 5);
}
