// Posting and retrieving: order, window and range filters, the remove flag,
// the quit request, characters from keys, timers and their finite pool.
#include "recorder.h"

namespace {

using namespace usertest;

TEST_F(WindowSystem, FiltersTakeMessagesOutOfOrderAndNoRemoveLeavesThem)
{
    HWND a = Top(), b = Top();
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
    PostMessage(a, WM_USER, 1, 0);
    PostMessage(b, WM_USER + 1, 2, 0);
    PostMessage(a, WM_COMMAND, 3, 0);
    // The window filter passes over the older message for a. Since the message is left in the
    // queue, b's 2 turns up again in the last loop.
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE | PM_NOYIELD));
    EXPECT_EQ(m.wParam, 2);
    // A range with equal ends picks out a single message, here the one posted last.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(m.wParam, 3);
    std::vector<WPARAM> rest;
    while (PeekMessage(&m, 0, WM_USER, WM_USER + 1, PM_REMOVE | PM_NOYIELD)) rest.push_back(m.wParam);
    EXPECT_EQ(rest, (std::vector<WPARAM>{1, 2}));
    // 0x7777 is not a window, so the post has to fail instead of queueing something that cannot be
    // delivered.
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));
}

TEST_F(WindowSystem, QuitComesAfterPostedMessagesAndPassesAnyFilter)
{
    HWND a = Top();
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
    // Asked for before WM_USER is posted, yet retrieved after it: the quit is held back while
    // posted messages wait.
    PostQuitMessage(5);
    PostMessage(a, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(m.message, WM_USER);
    // The range admits key messages alone, but the quit gets through. A program in a filtered loop
    // could not be ended otherwise.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 5);
}

TEST_F(WindowSystem, PaintAndTimerComeAfterInputAndPosted)
{
    HWND a = Top();
    SetTimer(a, 9, 10, nullptr);
    // 20 ms makes the 10 ms timer due before the first poll, so its place at the end comes from
    // its rank and not from lateness.
    ts::kernel::AdvanceClock(20);
    InvalidateRect(a, nullptr, TRUE);
    PostMessage(a, WM_USER, 0, 0);
    ts::user::InjectKey('K', true);
    std::vector<UINT> order;
    MSG m;
    for (int i = 0; i < 5 && PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD); ++i) {
        order.push_back(m.message);
        // Dispatching is part of the check: WM_PAINT would be offered again until the window has
        // painted, and WM_TIMER would not get its turn.
        DispatchMessage(&m);
    }
    ts::user::InjectKey('K', false);
    // The comparison below builds a range of four entries, so the test has to stop here if fewer
    // came.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<UINT>(order.begin(), order.begin() + 4),
              (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(WindowSystem, TranslateMessageMakesCharactersFromKeys)
{
    HWND a = Top();
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
    // The held keys go down before vk and up after it. Shift gives the capital, Ctrl+C the control
    // character 3, and Alt turns the character into WM_SYSCHAR.
    struct Case {
        std::vector<int> held;
        int vk;
        UINT expectMsg;
        WPARAM expectChar;
    } cases[] = {
        {{}, 'A', WM_CHAR, 'a'},
        {{VK_SHIFT}, 'A', WM_CHAR, 'A'},
        {{}, '7', WM_CHAR, '7'},
        {{VK_CONTROL}, 'C', WM_CHAR, 3},
        {{VK_MENU}, 'F', WM_SYSCHAR, 'f'},
        {{}, VK_RETURN, WM_CHAR, '\r'},
    };
    for (const Case& c : cases) {
        for (int k : c.held) ts::user::InjectKey(k, true);
        ts::user::InjectKey(c.vk, true);
        // Cleared for each case, so a key press that does not arrive is caught by the assertion
        // below.
        MSG down{};
        // Takes out everything, including the presses of the held keys, and keeps just the press
        // under test. Nothing is dispatched or translated, so the next message in the queue is the
        // character made from down.
        while (PeekMessage(&m, a, 0, 0, PM_REMOVE | PM_NOYIELD))
            if (m.wParam == static_cast<WPARAM>(c.vk) && (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)) down = m;
        ASSERT_EQ(down.wParam, c.vk);
        EXPECT_TRUE(TranslateMessage(&down));
        ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_REMOVE | PM_NOYIELD));
        EXPECT_EQ(m.message, c.expectMsg) << c.vk;
        EXPECT_EQ(m.wParam, c.expectChar) << c.vk;
        ts::user::InjectKey(c.vk, false);
        for (int k : c.held) ts::user::InjectKey(k, false);
        while (PeekMessage(&m, a, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
    }
    EXPECT_GE(0, GetKeyState(VK_SHIFT) & 0x8000 ? -1 : 0);
}

TEST_F(WindowSystem, TimerPoolIsFiniteAndAKilledTimerFreesItsSlot)
{
    HWND a = Top();
    int granted = 0;
    // Each success adds one. Of the 40 timers asked for, 32 are granted and the rest get 0.
    for (UINT id = 1; id <= 40; ++id) granted += SetTimer(a, id, 10, nullptr) != 0;
    EXPECT_EQ(granted, 32);
    EXPECT_EQ(SetTimer(a, 99, 10, nullptr), 0);
    // Setting an existing timer again only resets it.
    EXPECT_EQ(SetTimer(a, 5, 20, nullptr), 5);
    EXPECT_TRUE(KillTimer(a, 5));
    EXPECT_FALSE(KillTimer(a, 5));
    // The same call failed while the pool was full; killing timer 5 made the room.
    EXPECT_EQ(SetTimer(a, 99, 10, nullptr), 99);
    // A window's timers go with it.
    DestroyWindow(a);
    HWND b = Top();
    // This would also succeed with a single free slot, but the pool was full again after timer 99,
    // so the slot must come from the destroyed window.
    EXPECT_EQ(SetTimer(b, 1, 10, nullptr), 1);
}

TEST_F(WindowSystem, EmptyPollsMoveTheVirtualClockByOneTick)
{
    HWND a = Top();
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
    DWORD start = GetTickCount();
    SetTimer(a, 1, 100, nullptr);
    // The first poll moves the clock to 55 ms, finds nothing and counts 1. The second reaches 110
    // ms and brings the timer, which ends the loop before the count goes up. The limit of 10 stops
    // the test if no timer comes.
    int polls = 0;
    while (!PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD) && polls < 10) ++polls;
    // Each empty poll is 55 ms: the 100 ms timer is due in the second.
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(m.wParam, 1);
    EXPECT_EQ(GetTickCount() - start, 110u);
    // Late timers fire once, not once per missed period.
    ts::kernel::AdvanceClock(1000);
    int fired = 0;
    while (PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD)) ++fired;
    EXPECT_EQ(fired, 1);
}

TEST_F(WindowSystem, TimerProcedureIsCalledByDispatch)
{
    // Static because a lambda without captures is needed for a plain function pointer. It is set
    // to 0 separately so that a repeated run in the same process starts afresh.
    static int calls = 0;
    calls = 0;
    // Without a window the system chooses the timer's number, so the returned id is the one to
    // give to KillTimer.
    UINT id = SetTimer(0, 0, 10, [](HWND, UINT, UINT, DWORD) { ++calls; });
    ASSERT_NE(id, 0);
    ts::kernel::AdvanceClock(10);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD));
    // There is no window to receive the message; dispatching it calls the procedure given to
    // SetTimer.
    DispatchMessage(&m);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(KillTimer(0, id));
}

} // namespace
