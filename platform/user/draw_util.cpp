/*
 * Paints filled rectangles, frames, button faces, labels and small arrows, and measures text by
 * counting bytes. FillSolid is the base: button edges and arrows are built from strips one pixel
 * thick passed to it. Rectangles arrive as Rect and are narrowed to RECT just before each GDI
 * call. A brush lives only inside the call that creates it, but DrawLabel leaves its text colour
 * and background mode set in the DC.
 */
#include "platform/user/draw_util.h"

#include <algorithm>

namespace ts::user {

namespace {

// Coordinates must fit in 16 bits; 40000 would come out as -25536.
RECT R(const Rect& r)
{
    return RECT{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)};
}

} // namespace

void FillSolid(HDC hdc, const Rect& r, COLORREF c)
{
    if (r.empty()) return;
    HBRUSH b = CreateSolidBrush(c);
    RECT rr = R(r);
    FillRect(hdc, &rr, b);
    DeleteObject(b);
}

void FrameSolid(HDC hdc, const Rect& r, COLORREF c)
{
    if (r.empty()) return;
    HBRUSH b = CreateSolidBrush(c);
    RECT rr = R(r);
    FrameRect(hdc, &rr, b);
    DeleteObject(b);
}

void RaisedBox(HDC hdc, const Rect& r, bool pressed)
{
    if (r.empty()) return;
    FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) std::swap(light, dark);
    // Right and bottom are exclusive. In a box 0,0,10,10 the light strips cover 0 to 8 and the
    // dark ones take row 9 and column 9 in full, so the top-right and bottom-left corners are
    // dark.
    FillSolid(hdc, {r.left, r.top, r.right - 1, r.top + 1}, light);
    FillSolid(hdc, {r.left, r.top, r.left + 1, r.bottom - 1}, light);
    FillSolid(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
    FillSolid(hdc, {r.right - 1, r.top, r.right, r.bottom}, dark);
}

void DrawLabel(HDC hdc, const Rect& r, const std::string& text, COLORREF colour, UINT format)
{
    if (text.empty()) return;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    RECT rr = R(r);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rr, format);
}

int TextWidth(const std::string& text)
{
    // The system font: 8 pixels a single-byte character, 16 a double-byte
    // one; '&' marks a mnemonic and takes no room, a 0x08 byte none either.
    int w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '&') {
            // A doubled '&' shows as one character, so "A&&B" measures 24.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                w += 8;
                ++i;
            }
            continue;
        }
        if (c == 0x08 || c == '\t') continue;
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        // The trail byte is skipped, since its value may itself lie in the lead range. A lead byte
        // at the very end counts as a single byte.
        if (lead && i + 1 < text.size()) {
            w += 16;
            ++i;
        } else {
            w += 8;
        }
    }
    return w;
}

void Arrow(HDC hdc, const Rect& r, int direction, COLORREF c)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // A 16 by 16 box gives size 4: direction 0 stacks rows 1, 3, 5 and 7 pixels wide, direction 1
    // the same rows in reverse, and the other two use columns.
    int size = std::max(1, std::min(r.width(), r.height()) / 4);
    for (int i = 0; i < size; ++i) {
        switch (direction) {
        case 0: FillSolid(hdc, {cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}, c); break;
        case 1: FillSolid(hdc, {cx - (size - 1 - i), cy - size / 2 + i, cx + (size - 1 - i) + 1, cy - size / 2 + i + 1}, c); break;
        case 2: FillSolid(hdc, {cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}, c); break;
        default: FillSolid(hdc, {cx - size / 2 + i, cy - (size - 1 - i), cx - size / 2 + i + 1, cy + (size - 1 - i) + 1}, c); break;
        }
    }
}

} // namespace ts::user
