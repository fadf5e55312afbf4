// Update regions and painting, and the scroll-bar rule that an empty range
// hides the bar and grows the client area.
#include "recorder.h"

namespace {

using namespace usertest;

// Lets new windows paint, so that a test starts with no update region and an empty queue.
// Dispatching is what makes the loop end, since an unpainted window keeps offering WM_PAINT.
void DrainAll()
{
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
}

TEST_F(WindowSystem, InvalidRectsGatherAndBeginPaintHandsThemOver)
{
    HWND a = Top();
    DrainAll();
    RECT none;
    EXPECT_FALSE(GetUpdateRect(a, &none, FALSE));
    // GetUpdateRect gives the box around both: the smaller left and top, 10 and 5, and the larger
    // right and bottom, 40 and 20.
    RECT r1{10, 10, 20, 20}, r2{30, 5, 40, 15};
    InvalidateRect(a, &r1, FALSE);
    // One request to erase is enough for the whole region, although the first rectangle asked for
    // none; BeginPaint then sends a single WM_ERASEBKGND.
    InvalidateRect(a, &r2, TRUE);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(a, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.top, 5);
    EXPECT_EQ(u.right, 40);
    EXPECT_EQ(u.bottom, 20);
    Messages().clear();
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(a, &ps);
    EXPECT_NE(hdc, 0);
    EXPECT_TRUE(EqualRect(&ps.rcPaint, &u));
    EXPECT_EQ(CountOf(a, WM_ERASEBKGND), 1);
    EXPECT_FALSE(ps.fErase);  // the class brush erased it
    EndPaint(a, &ps);
    EXPECT_FALSE(GetUpdateRect(a, &u, FALSE));
    MSG m;
    // BeginPaint took the update region away, so no WM_PAINT is due any more.
    EXPECT_FALSE(PeekMessage(&m, a, WM_PAINT, WM_PAINT, PM_NOREMOVE | PM_NOYIELD));
}

TEST_F(WindowSystem, ValidateRectTakesPartsAwayAndUpdateWindowPaintsAtOnce)
{
    HWND a = Top();
    DrainAll();
    RECT all{0, 0, 100, 100}, left{0, 0, 50, 100};
    InvalidateRect(a, &all, FALSE);
    // Taking 0 to 50 out of 0 to 100 leaves the right half, so the box now starts at 50.
    ValidateRect(a, &left);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(a, &u, FALSE));
    EXPECT_EQ(u.left, 50);
    Messages().clear();
    // The WM_PAINT is sent to the window procedure directly, so it is counted without any polling
    // of the queue.
    UpdateWindow(a);
    EXPECT_EQ(CountOf(a, WM_PAINT), 1);
    EXPECT_FALSE(GetUpdateRect(a, &u, FALSE));
    UpdateWindow(a);
    EXPECT_EQ(CountOf(a, WM_PAINT), 1);  // nothing left to paint
}

TEST_F(WindowSystem, PaintingDrawsOnTheScreenInsideTheClientArea)
{
    // The window covers x from 10 to 59 and y from 10 to 49, which puts (61, 30) just past its
    // right edge.
    HWND a = Top(WS_POPUP | WS_BORDER | WS_VISIBLE, 10, 10, 50, 40);
    DrainAll();
    // The class brush is white; the border is black; outside is the desktop.
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 30, 30), RGB(255, 255, 255));
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 5, 5), RGB(0, 128, 128));
    HDC hdc = GetDC(a);
    // Reaches well beyond the client area on all sides, so the unchanged desktop pixels show that
    // the device context clips.
    RECT big{-20, -20, 200, 200};
    FillRect(hdc, &big, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(a, hdc);
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 30, 30), RGB(0, 0, 0));
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 5, 5), RGB(0, 128, 128));
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 61, 30), RGB(0, 128, 128));
}

TEST_F(WindowSystem, ACoveringWindowClipsTheOneBelowAndItsRemovalRepaints)
{
    HWND below = Top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND above = Top(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100);
    DrainAll();
    HDC hdc = GetDC(below);
    RECT all{0, 0, 100, 100};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(below, hdc);
    // (75, 75) lies in the overlap from 50 to 100, so the fill of the lower window must not have
    // touched it.
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 75, 75), RGB(255, 255, 255));
    DestroyWindow(above);
    RECT u;
    // Read before any polling, as a dispatched WM_PAINT would clear it. The window sits at (0, 0)
    // without a frame, so client and screen coordinates agree.
    ASSERT_TRUE(GetUpdateRect(below, &u, FALSE));
    EXPECT_EQ(u.left, 50);
    EXPECT_EQ(u.top, 50);
    EXPECT_EQ(u.right, 100);
}

TEST_F(WindowSystem, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip)
{
    HWND a = Top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    DrainAll();
    HDC hdc = GetDC(a);
    RECT dot{10, 10, 12, 12};
    FillRect(hdc, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(a, hdc);
    // The dot at (10, 10) moves 5 right and 20 down, to (15, 30).
    ScrollWindow(a, 5, 20, nullptr, nullptr);
    EXPECT_EQ(ts::gdi::ReadPixel(ts::gdi::Screen(), 15, 30), RGB(0, 0, 0));
    RECT u;
    ASSERT_TRUE(GetUpdateRect(a, &u, FALSE));
    // A strip 20 high along the top and one 5 wide along the left have the whole width as their
    // common box.
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, 0);
    EXPECT_EQ(u.right, 100);
    // Only the strips along the top and the left edge are invalid.
    ValidateRect(a, nullptr);
}

TEST_F(WindowSystem, EmptyScrollRangeHidesTheBarAndTheClientAreaGrows)
{
    HWND a = Top(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 300, 200);
    RECT c;
    GetClientRect(a, &c);
    int width = c.right, height = c.bottom;
    Messages().clear();
    // Equal ends leave nothing to scroll: the style bit goes, the 17 pixels of the bar go to the
    // client area and WM_SIZE tells the window.
    SetScrollRange(a, SB_VERT, 0, 0, TRUE);
    GetClientRect(a, &c);
    EXPECT_EQ(c.right, width + 17);
    EXPECT_FALSE(GetWindowLong(a, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(CountOf(a, WM_SIZE), 1);
    SetScrollRange(a, SB_VERT, 0, 10, TRUE);
    GetClientRect(a, &c);
    EXPECT_EQ(c.right, width);
    // Hides both bars but leaves the range 0..10 in place, and the clamping below still works with
    // it.
    ShowScrollBar(a, SB_BOTH, FALSE);
    GetClientRect(a, &c);
    EXPECT_EQ(c.right, width + 17);
    EXPECT_EQ(c.bottom, height + 17);
    // Positions clamp to the range.
    EXPECT_EQ(SetScrollPos(a, SB_VERT, 50, FALSE), 0);
    EXPECT_EQ(GetScrollPos(a, SB_VERT), 10);
    // Neither value is a possible result, so a call that leaves them alone would be noticed.
    std::int16_t lo = -1, hi = -1;
    GetScrollRange(a, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);
}

} // namespace
