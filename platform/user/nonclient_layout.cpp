/*
 * Works out where each part of a window's frame lies, from its styles, size and whether it has a
 * menu. Compute starts with the rect inside the frame and cuts the caption, menu bar and scroll
 * bars off it in turn; the rest is the client area. LayoutOf adds the minimised case and the
 * window's own inset, while ClientFor gives the plain client rect for styles and a size alone.
 * Rects are relative to the window's corner, and an empty one means the part is absent.
 */
#include "platform/user/nonclient_layout.h"

#include <algorithm>

namespace ts::user {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

int FrameThickness(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME) return kThickFrame;
    // WS_DLGFRAME counts only without WS_BORDER; a captioned window has both and gets the thin
    // border below.
    if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER))) return kDlgFrame;
    if (style & WS_BORDER) return kBorder;
    return 0;
}

static NcLayout Compute(DWORD style, DWORD exStyle, bool menu, int width, int height)
{
    NcLayout l;
    l.frame = FrameThickness(style, exStyle);
    l.thick = (style & WS_THICKFRAME) != 0;
    int left = l.frame, top = l.frame, right = width - l.frame, bottom = height - l.frame;
    if (HasCaption(style)) {
        // One row is held back for the dividing line: with top 4 and a height of 20, the caption
        // is 4 to 23 and the next part starts at 24.
        l.caption = {left, top, right, top + kCaptionHeight - 1};
        int boxRight = right;
        if (style & WS_MAXIMIZEBOX) {
            l.maxBox = {boxRight - kCaptionButton, top, boxRight, l.caption.bottom};
            boxRight -= kCaptionButton;
        }
        if (style & WS_MINIMIZEBOX) {
            l.minBox = {boxRight - kCaptionButton, top, boxRight, l.caption.bottom};
            boxRight -= kCaptionButton;
        }
        if (style & WS_SYSMENU) l.sysBox = {left, top, left + kCaptionButton, l.caption.bottom};
        top = l.caption.bottom + 1;  // the line under the caption
    }
    // For a child the menu handle isn't a menu bar.
    if (menu && !(style & WS_CHILD)) {
        l.menuBar = {left, top, right, top + kMenuHeight - 1};
        top = l.menuBar.bottom + 1;
    }
    // A bar takes the space it needs and what is left is the client area; the
    // bars overlap the frame's inner line as the old desktop drew them.
    bool v = (style & WS_VSCROLL) != 0, h = (style & WS_HSCROLL) != 0;
    // A bar that doesn't fit is left out and takes no space.
    if (v && right - kScrollSize >= left) {
        l.vscroll = {right - kScrollSize, top, right, bottom - (h ? kScrollSize : 0)};
        right -= kScrollSize;
    }
    if (h && bottom - kScrollSize >= top) {
        l.hscroll = {left, bottom - kScrollSize, right, bottom};
        bottom -= kScrollSize;
    }
    if (v && h) l.sizeBox = {right, bottom, right + kScrollSize, bottom + kScrollSize};
    // The client rect may be empty but never has a negative size.
    l.client = {left, top, std::max(left, right), std::max(top, bottom)};
    return l;
}

NcLayout LayoutOf(const Window& w)
{
    int width = w.rect.width(), height = w.rect.height();
    if (w.style & WS_MINIMIZE) {
        NcLayout l;
        // A minimised window is all caption, with no client area.
        l.caption = {0, 0, width, height};
        l.client = {0, 0, 0, 0};
        return l;
    }
    NcLayout l = Compute(w.style, w.exStyle, w.menu != 0, width, height);
    const Rect& in = w.clientInset;
    if (in == Rect{}) return l;
    // The inset is added to each edge, so a negative right or bottom shrinks the client. Clamping
    // keeps it inside the window and its edges in order.
    const int left = std::clamp(l.client.left + in.left, 0, width);
    const int top = std::clamp(l.client.top + in.top, 0, height);
    l.client = {left, top, std::clamp(l.client.right + in.right, left, width),
        std::clamp(l.client.bottom + in.bottom, top, height)};
    return l;
}

Rect ClientFor(DWORD style, DWORD exStyle, bool menu, int width, int height)
{
    return Compute(style, exStyle, menu, width, height).client;
}

} // namespace ts::user
