// The caret: inverted on the screen while shown, restored when hidden or
// moved, with a bitmap shape when it has one.
#include "recorder.h"

namespace {

using namespace usertest;

COLORREF At(int x, int y) { return ts::gdi::ReadPixel(ts::gdi::Screen(), x, y); }

TEST_F(WindowSystem, CaretInvertsWhileShownAndMovesCleanly)
{
    HWND a = Top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
    ASSERT_EQ(At(11, 11), RGB(255, 255, 255));
    ASSERT_TRUE(CreateCaret(a, 0, 2, 16));
    SetCaretPos(10, 10);
    EXPECT_FALSE(ts::user::CurrentCaret().visible);
    EXPECT_EQ(At(11, 11), RGB(255, 255, 255));
    ShowCaret(a);
    EXPECT_TRUE(ts::user::CurrentCaret().visible);
    EXPECT_EQ(At(11, 11), RGB(0, 0, 0));
    EXPECT_EQ(At(12, 11), RGB(255, 255, 255));
    SetCaretPos(40, 40);
    EXPECT_EQ(At(11, 11), RGB(255, 255, 255));
    EXPECT_EQ(At(41, 55), RGB(0, 0, 0));
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 40);
    // Hiding counts: two hides need two shows.
    HideCaret(a);
    HideCaret(a);
    ShowCaret(a);
    EXPECT_EQ(At(41, 55), RGB(255, 255, 255));
    ShowCaret(a);
    EXPECT_EQ(At(41, 55), RGB(0, 0, 0));
    SetCaretBlinkTime(32000);
    EXPECT_EQ(GetCaretBlinkTime(), 32000);
    DestroyCaret();
    EXPECT_EQ(At(41, 55), RGB(255, 255, 255));
    EXPECT_EQ(ts::user::CurrentCaret().hwnd, 0);
}

TEST_F(WindowSystem, BitmapCaretXorsItsPicture)
{
    HWND a = Top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
    // A 16 x 16 monochrome bitmap: the top row set, the rest clear.
    std::vector<std::uint8_t> bits(16 * 2, 0);
    bits[0] = bits[1] = 0xFF;
    HBITMAP shape = CreateBitmap(16, 16, 1, 1, bits.data());
    ASSERT_TRUE(CreateCaret(a, shape, 0, 0));
    EXPECT_EQ(ts::user::CurrentCaret().width, 16);
    SetCaretPos(20, 20);
    ShowCaret(a);
    EXPECT_EQ(At(25, 20), RGB(0, 0, 0));        // white XOR white
    EXPECT_EQ(At(25, 25), RGB(255, 255, 255));  // untouched
    HideCaret(a);
    EXPECT_EQ(At(25, 20), RGB(255, 255, 255));
    DestroyCaret();
    DeleteObject(shape);
}

TEST_F(WindowSystem, DestroyingTheWindowTakesTheCaret)
{
    HWND a = Top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    CreateCaret(a, 0, 1, 10);
    ShowCaret(a);
    DestroyWindow(a);
    EXPECT_EQ(ts::user::CurrentCaret().hwnd, 0);
}

} // namespace
