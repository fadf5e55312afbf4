// The viewer's arithmetic: the title, the fit sizes, the crop box under the
// mouse and the box after a mirror or a turn.
#pragma once

#include <string>

namespace tesview {

// A crop box in display coordinates; left = -1 means none.
struct Box {
    int left = -1, top = 0, right = 0, bottom = 0;
    bool exists() const { return left >= 0; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};

// What the commands work on: the box, or the whole display without one.
Box CommandArea(const Box& box, int displayWidth, int displayHeight);

// The caption for a client `clientWidth` wide (code page 932 bytes).
std::string ViewerTitle(const std::string& fileName, int displayWidth, int displayHeight, int clientWidth,
                        const Box& box);

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// The display size after the window was sized to a client of newClient
// while fitting: with the aspect kept, the side that changed (the larger
// change when both did) decides; without it the client size is taken.
// Each side is at least 1.
Size FitSize(int previousClientWidth, int displayHeight, Size newClient, Size image, bool keepAspect);

// Which part of the box a press at (x, y) grabs: bits 1 left, 2 top, 4 right,
// 8 bottom edge; 16 the inside (move); 0 outside the grab area.
int BoxHitMode(const Box& box, int x, int y);

// A drag in progress: the mode, the fixed corner (edges and new boxes) or
// the grab offset (moves), and the box it started from.
struct BoxDrag {
    int mode = 0;   // 0 a new box anchored at (fixedX, fixedY)
    int fixedX = 0, fixedY = 0;
    int grabX = 0, grabY = 0;
    Box start;
};
BoxDrag StartBoxDrag(const Box& box, int x, int y);
// The box for the pointer at (x, y) in a display of displayWidth x
// displayHeight; a box with no width or height comes back as none.
Box DragBox(const BoxDrag& drag, int x, int y, int displayWidth, int displayHeight);

// The box after ImageEdit type 0-3 on a display of w x h (the size before).
Box EditedBox(const Box& box, int type, int w, int h);

} // namespace tesview
