#include "platform/user/caret.h"

#include "platform/user/screen_dc.h"

namespace ts::user {

namespace {

// Inverts the caret's cells on the screen (XOR with its bitmap when it has
// one); twice restores the screen.
void Toggle()
{
    Caret& c = S().caret;
    Window* w = W(c.hwnd);
    if (!w) return;
    Rect cs = ClientRectScreen(*w);
    HDC hdc = ScreenDC(cs.left, cs.top, VisibleRegion(*w, true));
    if (c.bitmap) {
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, c.bitmap);
        BitBlt(hdc, c.x, c.y, c.width, c.height, mem, 0, 0, SRCINVERT);
        SelectObject(mem, old);
        DeleteDC(mem);
    } else {
        PatBlt(hdc, c.x, c.y, c.width, c.height, DSTINVERT);
    }
    ReleaseScreenDC(hdc);
    c.drawn = !c.drawn;
}

void Erase()
{
    if (S().caret.drawn) Toggle();
}

void Draw()
{
    Caret& c = S().caret;
    if (!c.drawn && c.hideCount == 0 && W(c.hwnd) && IsVisibleChain(*W(c.hwnd))) Toggle();
}

} // namespace

void CaretWindowGone(HWND hwnd)
{
    if (S().caret.hwnd != hwnd) return;
    Erase();
    UINT blink = S().caret.blinkMs;
    S().caret = Caret{};
    S().caret.blinkMs = blink;
}

CaretInfo CurrentCaret()
{
    const Caret& c = S().caret;
    return CaretInfo{c.hwnd, c.x, c.y, c.width, c.height, c.hideCount == 0 && c.hwnd != 0, c.bitmap};
}

} // namespace ts::user

using namespace ts::user;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    if (!W(hwnd)) return FALSE;
    DestroyCaret();
    Caret& c = S().caret;
    c.hwnd = hwnd;
    c.bitmap = bitmap;  // 0 and 1 (the old grey caret) are no bitmaps: drawn inverted
    if (c.bitmap) {
        if (const ts::gdi::Surface* s = ts::gdi::SurfaceOfBitmap(c.bitmap)) {
            width = s->width;
            height = s->height;
        } else {
            c.bitmap = 0;
        }
    }
    c.width = width > 0 ? width : 1;
    c.height = height > 0 ? height : 16;
    c.x = c.y = 0;
    c.hideCount = 1;
    c.drawn = false;
    return TRUE;
}

void DestroyCaret()
{
    Caret& c = S().caret;
    if (!c.hwnd) return;
    CaretWindowGone(c.hwnd);
}

void HideCaret(HWND hwnd)
{
    Caret& c = S().caret;
    if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return;
    Erase();
    ++c.hideCount;
}

void ShowCaret(HWND hwnd)
{
    Caret& c = S().caret;
    if (!c.hwnd || (hwnd && hwnd != c.hwnd) || c.hideCount == 0) return;
    if (--c.hideCount == 0) Draw();
}

void SetCaretPos(int x, int y)
{
    Caret& c = S().caret;
    if (!c.hwnd) return;
    bool was = c.drawn;
    Erase();
    c.x = x;
    c.y = y;
    if (was || c.hideCount == 0) Draw();
}

void GetCaretPos(LPPOINT pt)
{
    if (pt) *pt = POINT{static_cast<std::int16_t>(S().caret.x), static_cast<std::int16_t>(S().caret.y)};
}

// The caret is drawn steadily: blinking would make screenshots depend on
// the time they are taken. The time is kept for the programs that read it.
void SetCaretBlinkTime(UINT ms) { S().caret.blinkMs = ms; }
UINT GetCaretBlinkTime() { return S().caret.blinkMs; }
