// Where the parts of a window's frame lie, relative to the window's top-left
// corner. Hit testing, drawing and the client area all use this one layout.
#pragma once

#include "platform/user/window_state.h"

namespace ts::user {

// The metrics of the frame (pixels).
constexpr int kBorder = 1;
constexpr int kThickFrame = 4;
constexpr int kDlgFrame = 4;
constexpr int kCaptionHeight = 20;  // SM_CYCAPTION: the caption bar and its bottom line
constexpr int kMenuHeight = 18;     // SM_CYMENU: one line of the menu bar and its bottom line
constexpr int kScrollSize = 17;     // SM_CXVSCROLL, SM_CYHSCROLL
constexpr int kCaptionButton = 18;  // SM_CXSIZE: the boxes of the caption
constexpr int kIconSize = 32;
constexpr int kIconTitleHeight = 18; // the caption line under a minimised window's icon
constexpr int kIconSlotWidth = 72; // SM_CXICONSPACING: a minimised window is this wide
// Where the bottom row of minimised windows starts in a parent's client area
// of that height.
constexpr int IconRowTop(int parentHeight) { return parentHeight - (kIconSize + kIconTitleHeight) - 4; }

struct NcLayout {
    int frame = 0;  // thickness of the frame on each side
    bool thick = false;
    Rect caption, sysBox, minBox, maxBox;
    Rect menuBar;
    Rect vscroll, hscroll, sizeBox;
    Rect client;
};

int FrameThickness(DWORD style, DWORD exStyle);
bool HasCaption(DWORD style);
NcLayout LayoutOf(const Window& w);
// The client rectangle (window coordinates) of a window of this size.
Rect ClientFor(DWORD style, DWORD exStyle, bool menu, int width, int height);

} // namespace ts::user
