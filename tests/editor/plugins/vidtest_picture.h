// The picture the test capture library gives: 40 x 30 pixels, pixel (x, y)
// of colour kVidTestColour(x, y) (a COLORREF).
#pragma once

#include "platform/kernel/types.h"

constexpr int kVidTestWidth = 40, kVidTestHeight = 30;
constexpr DWORD kVidTestColour(int x, int y) { return DWORD(x * 6) | DWORD(y * 8) << 8 | DWORD(200 - x - y) << 16; }
