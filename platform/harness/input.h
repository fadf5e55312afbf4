// Input as a user gives it to the running session, in screen coordinates;
// every call runs the session until every task waits again, so the next
// step meets a settled screen. The test harness (Session) and session
// scripts both drive programs through these.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/user/system.h"

namespace ts::harness {

// Runs until every task waits; false when it did not settle.
bool Settle();
void MoveMouseTo(int x, int y);
void PressButton(user::Button b, bool down);
void ClickAt(int x, int y, user::Button b = user::Button::Left);
// Two clicks within the double-click time.
void DoubleClickAt(int x, int y, user::Button b = user::Button::Left);
// Press at the start, move in `steps` steps, release at the end.
void DragFromTo(int x0, int y0, int x1, int y1, user::Button b = user::Button::Left, int steps = 4);
// Press at (x0, y0), move through (x1, y1) and each point of `then` in
// `steps` steps a stretch, release at the last.
void DragThrough(int x0, int y0, int x1, int y1, const std::vector<std::pair<int, int>>& then,
    user::Button b = user::Button::Left, int steps = 4);
void PressKeyDown(int vk, int scan = 0);
void PressKeyUp(int vk, int scan = 0);
// A key pressed and let go, with modifiers (VK_SHIFT, VK_CONTROL, VK_MENU) held around it.
void PressKey(int vk, const std::vector<int>& modifiers = {});
// Characters as WM_CHAR (code page 932 bytes).
void TypeSjis(const std::string& sjis);
bool DropAt(const std::vector<std::string>& dosNames, int x, int y);

} // namespace ts::harness
