// The class library driven as a user drives a program written against it.
#include <gtest/gtest.h>

#include "platform/owl/application.h"
#include "tests/platform/owl/program_fixture.h"

namespace {

class OwlProgram : public ProgramFixture<OwlDemoState> {
protected:
    void SetUp() override
    {
        StartProgram("owldemo", "OwlDemoStateOf");
        ASSERT_NE(state->mainWindow, 0);
    }
    void chooseMenu(int bar, int item) { ChooseMenu(state->mainWindow, bar, item); }
    COLORREF childPixel(int x, int y)
    {
        ts::user::WindowInfo child;
        EXPECT_TRUE(session->FindWindow("OwlPictureView", child));
        return session->Pixel(child.client.left + x, child.client.top + y);
    }
};

} // namespace

TEST_F(OwlProgram, MenuCommandsReachTheWindowsResponseTable)
{
    chooseMenu(0, 0);  // File > New
    chooseMenu(1, 0);  // View > Mark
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

TEST_F(OwlProgram, DraggingTheScrollerThumbScrollsLive)
{
    ts::user::WindowInfo child;
    ASSERT_TRUE(session->FindWindow("OwlPictureView", child));
    const int barX = child.client.right + 8;
    const int thumbY = child.client.top + 17 + 8; // below the up arrow, at position 0
    session->MoveMouse(barX, thumbY);
    session->MouseDown();
    session->MoveMouse(barX, thumbY + 4); // about 3.2 pixels of track per unit
    EXPECT_EQ(state->scrollY, 1);
    EXPECT_EQ(childPixel(2, 2), RGB(255, 0, 0)); // rows 8..15 of the square, moved up by 8
    EXPECT_NE(childPixel(2, 9), RGB(255, 0, 0));
    session->MoveMouse(barX, thumbY + 40);
    EXPECT_GT(state->scrollY, 5);
    for (int y = 0; y < 16; ++y) EXPECT_NE(childPixel(2, y), RGB(255, 0, 0)) << y;
    session->MoveMouse(barX, thumbY);
    EXPECT_EQ(state->scrollY, 0);
    EXPECT_EQ(childPixel(2, 15), RGB(255, 0, 0));
    session->MouseUp();
    EXPECT_EQ(state->scrollY, 0);
}

TEST_F(OwlProgram, IdleWorkRunsOncePerEmptyQueueCycle)
{
    int before = state->idleCalls;
    session->Run();
    EXPECT_EQ(state->idleCalls, before);  // nothing happened: no idle spin
    session->Advance(kIdleTickMs * 4);
    int after = state->idleCalls - before;
    EXPECT_GE(after, 3);
    EXPECT_LE(after, 5);
}

TEST_F(OwlProgram, APumpUntilEmptyInAResponseEnds)
{
    // The response pumps until the queue is empty, as progress loops do;
    // the idle timer must not keep it busy forever.
    PostMessage(state->mainWindow, WM_COMMAND, 306, 0);
    EXPECT_TRUE(session->Run());
    EXPECT_GE(state->pumpedMessages, 0);
    EXPECT_LT(state->pumpedMessages, 10);
}
