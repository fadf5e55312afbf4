// Creation and destruction, parents and owners, z-order, placement limits.
#include "recorder.h"

namespace {

using namespace usertest;

// The window is created without WS_VISIBLE, so the record holds only what creation itself sends:
// sizing limits, the non-client pair, then WM_CREATE with the first size and position.
TEST_F(WindowSystem, CreationSendsItsMessagesInOrder)
{
    HWND h = Top(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(h, 0);
    std::vector<UINT> expected{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    // No filter is passed here, so an extra message fails the comparison just as a missing or
    // misplaced one does.
    EXPECT_EQ(MessagesTo(h), expected);
    char text[16];
    // The count leaves out the terminator: 3 for "Top".
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 3);
    EXPECT_STREQ(text, "Top");
    EXPECT_FALSE(IsWindowVisible(h));
}

// A window that keeps a 10-pixel margin of its own inside the standard frame.
LRESULT InsetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Recorded before DefWindowProc runs, so messages sent from inside that call are listed after
    // this one.
    Messages().push_back({hwnd, msg, wParam, lParam});
    // The default handling takes the standard frame off the rectangle first; the margin then comes
    // off what is left.
    const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCCALCSIZE) {
        // In both forms of this message lParam points at the proposed rectangle, since it is also
        // the first member of NCCALCSIZE_PARAMS.
        RECT* c = LParamToPtr<RECT>(lParam);
        c->left += 10;
        c->top += 10;
        c->right -= 10;
        c->bottom -= 10;
    }
    return r;
}

// Two windows share style, place and size and differ only in their class, so a difference between
// their client areas comes from InsetProc.
TEST_F(WindowSystem, AWindowSizesItsOwnClientAreaThroughNcCalcSize)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = InsetProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Inset";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND plain = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    const HWND inset = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, "Inset");
    ASSERT_NE(inset, 0);
    std::vector<UINT> order{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE};
    EXPECT_EQ(MessagesTo(inset, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}), order);
    RECT a{}, b{};
    GetClientRect(plain, &a);
    GetClientRect(inset, &b);
    // Client rectangles start at 0,0, so right is the width: 10 pixels lost on the left and 10 on
    // the right make 20.
    EXPECT_EQ(b.right, a.right - 20);
    EXPECT_EQ(b.bottom, a.bottom - 20);
    POINT pa{0, 0}, pb{0, 0};
    ClientToScreen(plain, &pa);
    ClientToScreen(inset, &pb);
    // The origin moves by the left and top margins alone, 10 and not 20.
    EXPECT_EQ(pb.x, pa.x + 10);
    EXPECT_EQ(pb.y, pa.y + 10);
    // A size change asks again, and WM_SIZE reports the window's own client size.
    Messages().clear();
    SetWindowPos(inset, 0, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CountOf(inset, WM_NCCALCSIZE), 1);
    // The plain window gets the same new size, so it can serve as the reference again.
    SetWindowPos(plain, 0, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(plain, &a);
    GetClientRect(inset, &b);
    EXPECT_EQ(b.right, a.right - 20);
    // Each WM_SIZE to the inset window overwrites the flag, so the last one decides, and it stays
    // false if none came.
    bool sized = false;
    for (const Received& r : Messages())
        if (r.hwnd == inset && r.msg == WM_SIZE) sized = LOWORD(r.lParam) == b.right && HIWORD(r.lParam) == b.bottom;
    EXPECT_TRUE(sized);
    // A move alone keeps the answer without asking.
    Messages().clear();
    SetWindowPos(inset, 0, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CountOf(inset, WM_NCCALCSIZE), 0);
    GetClientRect(inset, &b);
    // a still holds the plain window's client area from the resize, which the move must not have
    // disturbed.
    EXPECT_EQ(b.right, a.right - 20);
    // What the window draws at its client origin lands inside its margin.
    const HDC dc = GetDC(inset);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    ReleaseDC(inset, dc);
    pb = POINT{0, 0};
    ClientToScreen(inset, &pb);
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), pb.x, pb.y), RGB(255, 0, 0));
    // One pixel up and left of the client origin belongs to the margin, so it must not have turned
    // red.
    EXPECT_NE(ts::gdi::ReadPixel(ts::gdi::Screen(), pb.x - 1, pb.y - 1), RGB(255, 0, 0));
}

TEST_F(WindowSystem, CreateCanRefuseAndTheWindowIsDestroyed)
{
    // The recording procedure is made to answer WM_CREATE with -1, which refuses the window.
    CreateResult() = -1;
    Messages().clear();
    HWND h = Top();
    EXPECT_EQ(h, 0);
    ASSERT_FALSE(Messages().empty());
    // CreateWindow returned 0, so the handle of the refused window can only be had from the
    // messages it received.
    HWND tried = Messages().front().hwnd;
    std::vector<UINT> tail{WM_CREATE, WM_DESTROY, WM_NCDESTROY};
    EXPECT_EQ(MessagesTo(tried, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}), tail);
    EXPECT_FALSE(IsWindow(tried));
    // The refused window must leave nothing behind in the tree either.
    EXPECT_TRUE(ts::user::WindowTree().empty());
}

TEST_F(WindowSystem, DestroyGoesToParentFirstAndFreesChildrenFirst)
{
    HWND parent = Top();
    // For a WS_CHILD window the menu argument is its control id; GetDlgItem finds it below by that
    // 7.
    HWND child = CreateWindow("Recorder", "c", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, parent, 7, 0, nullptr);
    ASSERT_NE(child, 0);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetDlgItem(parent, 7), child);
    EXPECT_TRUE(IsChild(parent, child));
    Messages().clear();
    DestroyWindow(parent);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Received& r : Messages())
        if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.push_back({r.hwnd, r.msg});
    // WM_DESTROY travels down while the children still exist, and WM_NCDESTROY comes back up, so
    // the parent's is the last of the four.
    std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowSystem, OwnedWindowsGoWithTheirOwnerAndStayAboveIt)
{
    HWND owner = Top();
    // Without WS_CHILD the parent argument names an owner, and GetParent reports that owner for a
    // popup.
    HWND popup = CreateWindow("Recorder", "p", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 80, owner, 0, 0, nullptr);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);
    SetActiveWindow(owner);
    // Activating the owner raises it, yet its popup has to remain on top.
    EXPECT_EQ(GetTopWindow(0), popup);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(WindowSystem, ZOrderAndEnumeration)
{
    // Each new window goes on top, and the three are created from left to right, so the order from
    // the top is c, b, a.
    HWND a = Top(), b = Top(), c = Top();
    EXPECT_EQ(GetTopWindow(0), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), 0);
    // Only a moves; the others keep their order, giving a, c, b.
    BringWindowToTop(a);
    EXPECT_EQ(GetTopWindow(0), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    // Class names match whatever their case, and of the three matching windows the topmost is
    // returned.
    EXPECT_EQ(FindWindow("RECORDER", nullptr), a);
    EXPECT_EQ(FindWindow("recorder", "Top"), a);
    EXPECT_EQ(FindWindow("Nothing", nullptr), 0);
    int count = 0;
    // The address of count travels through the LPARAM; returning TRUE keeps the enumeration going.
    EnumWindows([](HWND, LPARAM p) -> BOOL { ++*LParamToPtr<int>(p); return TRUE; }, PtrToLParam(&count));
    EXPECT_EQ(count, 3);
}

TEST_F(WindowSystem, SizesClampToTheTrackingLimits)
{
    HWND h = Top();
    // Both sides are cut down: 10000 by 10000 becomes 648 by 488 on a 640 by 480 screen.
    MoveWindow(h, 0, 0, 10000, 10000, TRUE);
    RECT r;
    GetWindowRect(h, &r);
    // The screen plus the frame on each side is the limit.
    EXPECT_EQ(r.right - r.left, 640 + 8);
    EXPECT_EQ(r.bottom - r.top, 480 + 8);
    MoveWindow(h, 0, 0, 1, 1, TRUE);
    GetWindowRect(h, &r);
    // The lower limit is checked for the width only: 1 is raised to 100.
    EXPECT_EQ(r.right - r.left, 100);
    // A child is placed exactly where it is asked to be.
    HWND child = CreateWindow("Recorder", "", WS_CHILD, 0, 0, 5000, 3, h, 1, 0, nullptr);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.right - r.left, 5000);
}

TEST_F(WindowSystem, ShowStatesMinimiseMaximiseRestore)
{
    HWND h = Top(WS_OVERLAPPEDWINDOW);
    ShowWindow(h, SW_SHOWNORMAL);
    RECT normal;
    GetWindowRect(h, &normal);
    Messages().clear();
    ShowWindow(h, SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(h));
    // Stopping here matters: with no WM_SIZE recorded, the loop below would check nothing and
    // still pass.
    ASSERT_EQ(CountOf(h, WM_SIZE), 1);
    for (const Received& r : Messages()) {
        if (r.msg == WM_SIZE) {
            EXPECT_EQ(r.wParam, SIZE_MINIMIZED);
        }
    }
    // The window goes straight from minimised to maximised, so SW_RESTORE must still find the
    // rectangle it had before either.
    ShowWindow(h, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(h));
    RECT client;
    GetClientRect(h, &client);
    // The client area alone fills the screen's width, which leaves the side frames beyond its
    // edges.
    EXPECT_EQ(client.right, 640);
    ShowWindow(h, SW_RESTORE);
    RECT back;
    GetWindowRect(h, &back);
    EXPECT_TRUE(EqualRect(&back, &normal));
}

TEST_F(WindowSystem, ActivationAndFocusMessages)
{
    HWND a = Top(), b = Top();
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    Messages().clear();
    SetActiveWindow(a);
    // Each window's messages are checked in their own order; how the two sequences interleave is
    // not tested.
    EXPECT_EQ(MessagesTo(b, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_EQ(MessagesTo(a, {WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(GetFocus(), a);
    // Disabling the focus window takes the focus away.
    EnableWindow(a, FALSE);
    // The focus does not pass to b; no window has it.
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_FALSE(IsWindowEnabled(a));
    // Destroying the active window activates the next one.
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(WindowSystem, WindowAndClassWords)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 4;
    wc.cbClsExtra = 2;
    wc.lpszClassName = "Extra";
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);  // one class per name
    HWND h = CreateWindow("Extra", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // With 4 extra bytes, offset 2 is the last that holds a word (bytes 2 and 3); offset 3 would
    // need a fifth byte.
    SetWindowWord(h, 2, 0xBEEF);
    EXPECT_EQ(GetWindowWord(h, 2), 0xBEEF);
    EXPECT_EQ(SetWindowWord(h, 3, 1), 0);  // past the extra bytes
    HCURSOR c = LoadCursor(0, IDC_WAIT);
    SetClassWord(h, GCW_HCURSOR, c);
    EXPECT_EQ(GetClassWord(h, GCW_HCURSOR), c);
    // Room for three characters and the terminator, so "Extra" is cut to "Ext" and 3 is returned.
    char name[4];
    EXPECT_EQ(GetClassName(h, name, sizeof name), 3);
    EXPECT_STREQ(name, "Ext");
    EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & WS_POPUP, static_cast<LONG>(WS_POPUP));
}

} // namespace
