// MDI: a frame window whose client area is one MDICLIENT window holding the
// document windows (MDI children).
//
// - The client is made with CLIENTCREATESTRUCT (the "Window" popup that lists
//   the children, the id of the first child); children are made with
//   WM_MDICREATE and get the ids idFirstChild, idFirstChild + 1, ... in the
//   order they were made (renumbered when one goes).
// - Activation sends WM_MDIACTIVATE to the child losing it (wParam FALSE) and
//   the one gaining it (TRUE), lParam = MAKELONG(activated, deactivated); the
//   active child is on top, has the focus and a checked entry in the popup.
// - A press on an inactive child first asks it WM_MOUSEACTIVATE (MA_ACTIVATE-
//   ANDEAT activates and eats the press).
// - Tile places the visible, not minimised children in a grid of columns of
//   equal rows, filling the client; cascade steps them by the caption height
//   from the top left, each (client - steps) in size; arrange lines the
//   minimised ones up along the bottom.
// - A maximised child fills the client and follows its size; its caption
//   stays on the child.
// - DefFrameProc sizes the client to the frame's client area and turns the
//   popup's child entries into activations; DefMDIChildProc closes through
//   WM_MDIDESTROY and activates on WM_CHILDACTIVATE.
// - TranslateMDISysAccel: Ctrl+F4 closes the active child, Ctrl+F6 (with
//   Shift: backwards) activates the next one.
#pragma once

#include "platform/user/user.h"

struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT idFirstChild;
};

struct MDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    std::int16_t x, y, cx, cy;
    LONG style;
    LPARAM lParam;
};

constexpr UINT MDITILE_VERTICAL = 0x0000;
constexpr UINT MDITILE_HORIZONTAL = 0x0001;

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL TranslateMDISysAccel(HWND client, LPMSG msg);

namespace ts::user {
void RegisterMDIClientClass();
// The MDI child that holds `hwnd` (itself or an ancestor) when it is not the
// active child of its client, else 0.
HWND InactiveMDIChildOf(HWND hwnd);
} // namespace ts::user
