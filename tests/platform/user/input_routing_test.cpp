// Mouse input: the window under the point or the capture, client
// coordinates as signed words, MK_ flags, double clicks only for CS_DBLCLKS
// classes, frame clicks as non-client messages, the cursor from WM_SETCURSOR.
#include "recorder.h"

namespace {

using namespace usertest;
using ts::user::Button;

// Empties the queue and hands back, in order, what was retrieved, so a test can look at the
// routing and still have the window procedures run. WM_PAINT is left out of the list but still
// dispatched: it comes back for as long as the window has an update region, so the loop would not
// end without the painting. Messages that are sent rather than queued, such as WM_SETCURSOR, do
// not turn up here; look for them in Messages().
std::vector<MSG> Drain()
{
    std::vector<MSG> out;
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        if (m.message != WM_PAINT) out.push_back(m);
        DispatchMessage(&m);
    }
    return out;
}

// The cast to a signed 16-bit word matters for points left of or above the client area: 0xFFEE has
// to read as -18, not as 65518.
int X(LPARAM l) { return static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(l))); }
int Y(LPARAM l) { return static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(l))); }

TEST_F(WindowSystem, CaptureGetsMovesOutsideWithNegativeClientCoordinates)
{
    HWND a = Top();
    Drain();
    RECT c;
    GetClientRect(a, &c);
    POINT origin{0, 0};
    ClientToScreen(a, &origin);
    SetCapture(a);
    ts::user::InjectMouseButton(Button::Left, true);
    // The window has its corner at (20, 20), so (2, 3) lies outside it and both client coordinates
    // come out negative.
    ts::user::InjectMouseMove(2, 3);
    auto got = Drain();
    ASSERT_FALSE(got.empty());
    // The button went down before the move, so the move is the last message retrieved. The
    // reference stays good because got is not changed afterwards.
    const MSG& move = got.back();
    EXPECT_EQ(move.message, WM_MOUSEMOVE);
    EXPECT_EQ(move.hwnd, a);
    EXPECT_EQ(X(move.lParam), 2 - origin.x);
    EXPECT_EQ(Y(move.lParam), 3 - origin.y);
    EXPECT_EQ(move.wParam, MK_LBUTTON);
    ReleaseCapture();
    // The pointer is still at (2, 3), outside the window, so once the capture is gone nothing ties
    // this release to the window.
    ts::user::InjectMouseButton(Button::Left, false);
    // Without the capture the desktop gets the release, which nobody sees.
    for (const MSG& m : Drain()) EXPECT_NE(m.hwnd, a);
}

TEST_F(WindowSystem, DoubleClicksOnlyForDoubleClickClasses)
{
    // Both classes get the same two clicks; the second press is the one message in which they
    // should differ.
    struct Case {
        const char* cls;
        UINT second;
    } cases[] = {{"Clicker", WM_LBUTTONDBLCLK}, {"Recorder", WM_LBUTTONDOWN}};
    for (const Case& c : cases) {
        HWND h = Top(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, c.cls);
        Drain();
        // No polling and no clock change come between the two rounds, so the second press falls
        // within the double-click time and on the same spot.
        for (int i = 0; i < 2; ++i) {
            ts::user::InjectMouseMove(50, 50);
            ts::user::InjectMouseButton(Button::Left, true);
            ts::user::InjectMouseButton(Button::Left, false);
        }
        std::vector<UINT> presses;
        for (const MSG& m : Drain())
            if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK) presses.push_back(m.message);
        EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, c.second})) << c.cls;
        DestroyWindow(h);
        // The next case clicks at the same point. A second of virtual time keeps its first press
        // from pairing with the last one here.
        ts::kernel::AdvanceClock(1000);
    }
}

TEST_F(WindowSystem, FrameClicksAreNonClientMessagesWithTheHitCode)
{
    HWND a = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    Drain();
    // The window's top is 20, the frame takes 4 and 9 more reaches into the caption: y = 33.
    ts::user::InjectMouseMove(150, 20 + 4 + 9);
    ts::user::InjectMouseButton(Button::Right, true);
    ts::user::InjectMouseButton(Button::Right, false);
    auto got = Drain();
    // Without this flag the test would pass when no non-client press arrives at all, since the
    // checks in the loop would not run.
    bool found = false;
    for (const MSG& m : got)
        if (m.message == WM_NCRBUTTONDOWN) {
            found = true;
            EXPECT_EQ(m.hwnd, a);
            EXPECT_EQ(m.wParam, HTCAPTION);
            EXPECT_EQ(X(m.lParam), 150);  // screen coordinates
        }
    EXPECT_TRUE(found);
}

TEST_F(WindowSystem, SetCursorComesBeforeTheMouseMessageAndSetsTheClassCursor)
{
    // The order is read from what the window procedure recorded, not from what Drain returns,
    // because WM_SETCURSOR is sent straight to the window and does not pass through the queue.
    HWND a = Top(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    Drain();
    // Starting from the arrow makes sure that the cross found below was set by the mouse move and
    // was not there before.
    SetCursor(LoadCursor(0, IDC_ARROW));
    Messages().clear();
    ts::user::InjectMouseMove(40, 40);
    Drain();
    EXPECT_EQ(MessagesTo(a, {WM_SETCURSOR, WM_MOUSEMOVE}), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
    EXPECT_EQ(ts::user::CurrentCursorInfo().id, 32515);  // the class's cross
    // SetCursor hands back the one before.
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    EXPECT_EQ(SetCursor(wait), LoadCursor(0, IDC_CROSS));
    EXPECT_EQ(ts::user::CurrentCursorInfo().id, 32514);
}

// Records like the other classes, but answers WM_MOUSEACTIVATE itself: the window is to become
// active and the press that did it is to be dropped.
LRESULT EaterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MOUSEACTIVATE) return MA_ACTIVATEANDEAT;
    return RecordingProc(hwnd, msg, wParam, lParam);
}

TEST_F(WindowSystem, MouseActivateCanEatTheClickThatActivates)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = EaterProc;
    wc.lpszClassName = "Eater";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND eater = CreateWindow("Eater", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, 0, 0, 0, nullptr);
    // The window created last becomes the active one, so the click on the eater below really has
    // to activate it.
    HWND other = Top(WS_POPUP | WS_VISIBLE, 300, 300, 50, 50);
    ASSERT_EQ(GetActiveWindow(), other);
    Drain();
    Messages().clear();
    ts::user::InjectMouseMove(40, 40);
    ts::user::InjectMouseButton(Button::Left, true);
    ts::user::InjectMouseButton(Button::Left, false);
    Drain();
    EXPECT_EQ(GetActiveWindow(), eater);
    EXPECT_EQ(CountOf(eater, WM_LBUTTONDOWN), 0);
    // The answer swallows the press alone; the release still reaches the window, so a window
    // procedure can see an up without a down.
    EXPECT_EQ(CountOf(eater, WM_LBUTTONUP), 1);
    // Once active, clicks come through.
    ts::user::InjectMouseButton(Button::Left, true);
    ts::user::InjectMouseButton(Button::Left, false);
    Drain();
    // The record has not been cleared since the first click, so a total of one means that this
    // press came through and the first did not.
    EXPECT_EQ(CountOf(eater, WM_LBUTTONDOWN), 1);
}

// Calls every point of the window a caption, so a press in what would be the client area has to
// turn into a non-client message.
LRESULT GrabberProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCHITTEST) return HTCAPTION;
    return RecordingProc(hwnd, msg, wParam, lParam);
}

TEST_F(WindowSystem, TheWindowsOwnHitTestDecidesWhatAClickIs)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = GrabberProc;
    wc.lpszClassName = "Grabber";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND h = CreateWindow("Grabber", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, 0, 0, 0, nullptr);
    Drain();
    ts::user::InjectMouseMove(40, 50);
    ts::user::InjectMouseButton(Button::Left, true);
    MSG m;
    bool found = false;
    // This loop dispatches nothing but WM_PAINT, unlike Drain. Given the caption press,
    // DefWindowProc would start moving the window and wait for more mouse input. WM_PAINT has to
    // go through, or it would keep coming back.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        if (m.message == WM_NCLBUTTONDOWN) {
            found = true;
            EXPECT_EQ(m.hwnd, h);
            EXPECT_EQ(m.wParam, HTCAPTION);
            EXPECT_EQ(X(m.lParam), 40);
            EXPECT_EQ(Y(m.lParam), 50);
        }
        EXPECT_NE(m.message, WM_LBUTTONDOWN);
        if (m.message == WM_PAINT) DispatchMessage(&m);
    }
    EXPECT_TRUE(found);
    ts::user::InjectMouseButton(Button::Left, false);
    Drain();
}

TEST_F(WindowSystem, DisabledWindowsTakeNoInput)
{
    HWND a = Top(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    EnableWindow(a, FALSE);
    Drain();
    ts::user::InjectMouseMove(40, 40);
    ts::user::InjectMouseButton(Button::Left, true);
    ts::user::InjectMouseButton(Button::Left, false);
    // Drain leaves out WM_PAINT alone, so an empty list means that the move was dropped as well as
    // the press and the release.
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowSystem, HitTestingTheFrame)
{
    HWND a = Top(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 100, 100, 300, 200);
    // Even an empty menu takes a row below the caption, which is why y = 130 is expected to hit
    // the menu.
    SetMenu(a, CreateMenu());
    struct Case {
        // Screen coordinates. The window covers 100 to 400 across and 100 to 300 down, and its
        // 4-pixel frame puts the inner right edge at 396. The boxes are 18 wide, so 396 - 5 is in
        // the maximise box and 396 - 18 - 5 in the minimise box beside it.
        int x, y;
        LRESULT hit;
    } cases[] = {
        {99, 150, HTNOWHERE},        {101, 150, HTLEFT},          {398, 150, HTRIGHT},
        {101, 101, HTTOPLEFT},       {398, 298, HTBOTTOMRIGHT},   {250, 101, HTTOP},
        {110, 110, HTSYSMENU},       {250, 112, HTCAPTION},       {396 - 18 - 5, 112, HTMINBUTTON},
        {396 - 5, 112, HTMAXBUTTON}, {200, 130, HTMENU},          {396 - 8, 200, HTVSCROLL},
        {200, 200, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(a, WM_NCHITTEST, 0, MAKELONG(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

} // namespace
