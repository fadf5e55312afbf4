// The tone dialogs' two custom controls.
//
// "KVTADJ" draws one channel's histogram in a logical space 256 wide and 100
// high stretched over its client area, and lets the user pick a range of
// levels with the mouse; on release it writes the range's ends into its
// dialog's edits 301 (black) and 302 (white).
//
// "KVTMAP" shows one tone table in a logical space of 256 x 256 and lets the
// user draw it: a click sets one entry, Shift and a click a straight segment
// from the last point, a drag single entries; the pointer's input and output
// levels go into the dialog's edits 301 and 302.
//
// Both keep a pointer to the caller's record, which must outlive them.
#pragma once

#include "editor/core/tone_records.h"
#include "platform/user/user.h"

namespace tsedit {

// KVTADJ messages.
constexpr UINT HM_SETHIST = WM_USER + 20; // lParam: HISTDATA* (null: nothing drawn)
constexpr UINT HM_SETCOLOR = WM_USER + 21; // lParam: the bars' COLORREF
constexpr UINT HM_SETRANGE = WM_USER + 22; // wParam start, lParam end of the selected range
constexpr UINT HM_SETSTART = WM_USER + 23; // wParam: the range's start
constexpr UINT HM_SETEND = WM_USER + 24; // wParam: the range's end
constexpr UINT HM_GETFLAG = WM_USER + 25; // 1 while a range is selected
constexpr UINT HM_SETFLAG = WM_USER + 26; // wParam: 1 shows the range
constexpr UINT HM_GETRANGE = WM_USER + 27; // start in the low word, end in the high word

// KVTMAP messages.
constexpr UINT CM_SETTABLE = WM_USER + 30; // lParam: BYTE[256] shown and drawn into
constexpr UINT CM_SETMODE = WM_USER + 31; // wParam: the picture's mode (the readings' unit)

// Control ids in the dialogs the controls talk to.
constexpr int ID_TONE_BLACK = 301; // also the curve's input reading
constexpr int ID_TONE_WHITE = 302; // also the curve's output reading

bool RegisterToneControls(HINSTANCE instance);

} // namespace tsedit
