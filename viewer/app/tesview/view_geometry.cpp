/*
 * Does the viewer's size and crop box arithmetic without touching a window; the results depend
 * only on the arguments. A mouse drag runs through three steps: BoxHitMode finds what was grabbed,
 * StartBoxDrag stores the mode with the fixed corner or the grab offset, and DragBox works out
 * each new box from that stored start, so clamping does not build up between moves. Boxes are
 * half-open: right and bottom lie one past the last pixel.
 */
#include "viewer/app/tesview/view_geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tesview {

Box CommandArea(const Box& box, int displayWidth, int displayHeight)
{
    return box.exists() ? box : Box{0, 0, displayWidth, displayHeight};
}

std::string ViewerTitle(const std::string& fileName, int dw, int dh, int clientWidth, const Box& box)
{
    char text[400];
    const char* name = fileName.c_str();
    int bw = box.width(), bh = box.height();
    if (!box.exists()) {
        if (clientWidth <= 180)
            std::snprintf(text, sizeof text, "(%dx%d)", dw, dh);
        else
            std::snprintf(text, sizeof text, "%.260s(%dx%d)", name, dw, dh);
    } else if (clientWidth > 300) {
        std::snprintf(text, sizeof text, "%.260s(%dx%d)%d,%d[%dx%d]", name, dw, dh, box.left, box.top, bw, bh);
    } else if (clientWidth > 210) {
        std::snprintf(text, sizeof text, "(%dx%d)%d,%d[%dx%d]", dw, dh, box.left, box.top, bw, bh);
    } else if (clientWidth > 160) {
        std::snprintf(text, sizeof text, "(%dx%d)[%dx%d]", dw, dh, bw, bh);
    } else {
        std::snprintf(text, sizeof text, "[%dx%d]", bw, bh);
    }
    return text;
}

Size FitSize(int previousClientWidth, int displayHeight, Size client, Size image, bool keepAspect)
{
    Size s = client;
    if (keepAspect && image.width > 0 && image.height > 0) {
        int dW = previousClientWidth - client.width;
        int dH = displayHeight - client.height;
        // With dW == 0 only the height can have changed. Width 400 to 500 and height 300 to 310
        // give dW -100 and dH -10, so the width decides and an 800 x 600 image becomes 500 x 375.
        // Equal changes also go to the width.
        bool heightDecides = dW == 0 || (dH != 0 && std::abs(dH) > std::abs(dW));
        if (heightDecides) {
            s.height = client.height;
            s.width = static_cast<int>(static_cast<long long>(image.width) * client.height / image.height);
        } else {
            s.width = client.width;
            s.height = static_cast<int>(static_cast<long long>(client.width) * image.height / image.width);
        }
    }
    // A very flat image could come out 0 high; 32767 is the largest signed 16-bit size.
    s.width = std::clamp(s.width, 1, 32767);
    s.height = std::clamp(s.height, 1, 32767);
    return s;
}

int BoxHitMode(const Box& b, int x, int y)
{
    if (!b.exists()) return 0;
    if (x < b.left - 6 || y < b.top - 6 || x > b.right + 5 || y > b.bottom + 5) return 0;
    int mode = 0;
    // The bands reach 6 pixels to either side of the box's first and last pixel. In a narrow box
    // opposite bits can both be set.
    if (x <= b.left + 6) mode |= 1;
    if (y <= b.top + 6) mode |= 2;
    if (x >= b.right - 7) mode |= 4;
    if (y >= b.bottom - 7) mode |= 8;
    return mode ? mode : 16;
}

BoxDrag StartBoxDrag(const Box& box, int x, int y)
{
    BoxDrag d;
    d.start = box;
    d.mode = BoxHitMode(box, x, y);
    if (d.mode == 16) {
        d.grabX = x - box.left;
        d.grabY = y - box.top;
    } else if (d.mode) {
        // Right and bottom win when both opposite bits are set, so the left or top side stays put.
        d.fixedX = (d.mode & 4) ? box.left : box.right;
        d.fixedY = (d.mode & 8) ? box.top : box.bottom;
    } else {
        d.fixedX = x;
        d.fixedY = y;
        d.start = Box{};
    }
    return d;
}

Box DragBox(const BoxDrag& d, int x, int y, int dw, int dh)
{
    Box b;
    if (d.mode == 16) {
        int w = d.start.width(), h = d.start.height();
        // max keeps the upper limit from falling below 0 when the box is wider than the display,
        // which std::clamp does not allow.
        b.left = std::clamp(x - d.grabX, 0, std::max(0, dw - w));
        b.top = std::clamp(y - d.grabY, 0, std::max(0, dh - h));
        b.right = b.left + w;
        b.bottom = b.top + h;
        return b;
    }
    int x0 = d.fixedX, y0 = d.fixedY, x1 = x, y1 = y;
    bool horizontal = d.mode & 5, vertical = d.mode & 10;
    if (d.mode && !vertical) {  // a single left or right edge keeps top and bottom
        y0 = d.start.top;
        y1 = d.start.bottom;
    }
    if (d.mode && !horizontal) {  // a single top or bottom edge keeps left and right
        x0 = d.start.left;
        x1 = d.start.right;
    }
    b.left = std::clamp(std::min(x0, x1), 0, dw);
    b.right = std::clamp(std::max(x0, x1), 0, dw);
    b.top = std::clamp(std::min(y0, y1), 0, dh);
    b.bottom = std::clamp(std::max(y0, y1), 0, dh);
    if (b.right == b.left || b.bottom == b.top) return Box{};
    return b;
}

Box EditedBox(const Box& box, int type, int w, int h)
{
    if (!box.exists()) return box;
    Box b = box;
    switch (type) {
    case 0:
        b.left = w - box.right;
        b.right = w - box.left;
        break;
    case 1:
        b.top = h - box.bottom;
        b.bottom = h - box.top;
        break;
    case 2:
        // A left turn with w = 100: the box 10,5 to 30,20 gets left 5, top 70, right 20, bottom
        // 90; its width and height change places.
        b.left = box.top;
        b.top = w - box.right;
        b.right = b.left + box.height();
        b.bottom = b.top + box.width();
        break;
    case 3:
        b.top = box.left;
        b.left = h - box.bottom;
        b.right = b.left + box.height();
        b.bottom = b.top + box.width();
        break;
    default: break;
    }
    return b;
}

} // namespace tesview
