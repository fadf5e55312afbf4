// Small drawing helpers for what the window system paints itself: frames,
// captions, menu bars, scroll bars and message boxes.
#pragma once

#include <string>

#include "platform/user/screen_dc.h"

namespace ts::user {

void FillSolid(HDC hdc, const Rect& r, COLORREF c);
void FrameSolid(HDC hdc, const Rect& r, COLORREF c);
// A raised button face: light top-left edge, dark bottom-right edge.
void RaisedBox(HDC hdc, const Rect& r, bool pressed = false);
// Text in the system font; `format` takes the DT_ flags.
void DrawLabel(HDC hdc, const Rect& r, const std::string& text, COLORREF colour, UINT format);
int TextWidth(const std::string& text);
// A small filled triangle pointing up (0), down (1), left (2) or right (3).
void Arrow(HDC hdc, const Rect& r, int direction, COLORREF c);

} // namespace ts::user
