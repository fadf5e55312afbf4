// Menus: items, popups, the system menus of windows, and the menu-bar layout.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/user/window_state.h"

namespace ts::user {

struct MenuItem {
    UINT flags = 0;   // MF_ bits (MF_POPUP, MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_MENUBREAK, MF_HELP ...)
    UINT id = 0;      // command, or the popup's handle for MF_POPUP
    std::string text;
    Rect rect;        // where it was laid out last (menu-bar or popup coordinates)
};

struct Menu {
    std::vector<MenuItem> items;
    bool popup = false;
    HWND systemOf = 0;  // the window whose system menu this is
};

Menu* M(HMENU menu);
void ForgetSystemMenu(HWND hwnd);
// Lays the menu bar out in the given width; returns the items' rectangles.
void LayoutMenuBar(Menu& menu, const Rect& bar);
// Lays a popup out with its top-left at (x, y) on the screen; returns its size.
Rect LayoutPopup(Menu& menu, int x, int y);
// The character after '&' in a menu text, upper-cased, or 0.
int MnemonicOf(const std::string& text);

} // namespace ts::user
