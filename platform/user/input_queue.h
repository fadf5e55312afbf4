// The input side of a task's queue.
#pragma once

#include "platform/user/window_state.h"

namespace ts::user {

void PostInput(HTASK task, const InputEvent& e);
// True when the task's queue holds a message the filter takes (evaluated
// on the system thread, for WaitUntil).
bool TaskHasMessage(HTASK task, HWND filter, UINT first, UINT last);
// The raw input of the loops of menus, tracking and message boxes.
bool TakeRawInput(MSG& out);
void WaitRawInput();
void SetRawInputTarget(HWND hwnd);  // 0 ends raw mode
void UpdateKeyState(Queue& q, const MSG& m);

} // namespace ts::user
