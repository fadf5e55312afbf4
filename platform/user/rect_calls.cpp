// The rectangle helpers and the system colours.
#include <algorithm>

#include "platform/user/user.h"

// Coordinates are cut to 16 bits, so 40000 is stored as -25536. OffsetRect and InflateRect store
// through here, so their sums are cut too.
void SetRect(LPRECT rc, int l, int t, int r, int b)
{
    if (!rc) return;
    *rc = RECT{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
               static_cast<std::int16_t>(b)};
}

void SetRectEmpty(LPRECT rc) { SetRect(rc, 0, 0, 0, 0); }

void CopyRect(LPRECT dst, const RECT FAR* src)
{
    if (dst && src) *dst = *src;
}

// Null counts as empty, and so does a rectangle whose edges are swapped.
BOOL IsRectEmpty(const RECT FAR* rc) { return !rc || rc->right <= rc->left || rc->bottom <= rc->top; }

BOOL PtInRect(const RECT FAR* rc, POINT pt)
{
    // Right and bottom are excluded: between 0 and 10, x = 9 is inside and x = 10 is not.
    return rc && pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}

BOOL IntersectRect(LPRECT dst, const RECT FAR* a, const RECT FAR* b)
{
    if (!dst || !a || !b) return FALSE;
    // Built apart from dst, which may be a or b itself. Edges that only touch, as 0-10 and 10-20,
    // give left = right = 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT FAR* a, const RECT FAR* b)
{
    if (!dst || !a || !b) return FALSE;
    // An empty side is left out, or a zero rectangle would stretch the result to the origin. If
    // both are empty, dst takes b and the result is FALSE.
    if (IsRectEmpty(a)) *dst = *b;
    else if (IsRectEmpty(b)) *dst = *a;
    else
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    return IsRectEmpty(dst) ? FALSE : TRUE;
}

void OffsetRect(LPRECT rc, int dx, int dy)
{
    if (rc) SetRect(rc, rc->left + dx, rc->top + dy, rc->right + dx, rc->bottom + dy);
}

void InflateRect(LPRECT rc, int dx, int dy)
{
    // Both sides move, so 10-20 with dx = 3 becomes 7-23. With dx = -6 it becomes 16-14, which
    // IsRectEmpty counts as empty.
    if (rc) SetRect(rc, rc->left - dx, rc->top - dy, rc->right + dx, rc->bottom + dy);
}

BOOL EqualRect(const RECT FAR* a, const RECT FAR* b)
{
    // Empty rectangles at different places are not equal, and null equals nothing, not even null.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// The colours of the old desktop's default scheme.
COLORREF GetSysColor(int index)
{
    static const COLORREF colours[] = {
        RGB(192, 192, 192),  // scroll bar
        RGB(0, 128, 128),    // desktop
        RGB(0, 0, 128),      // active caption
        RGB(255, 255, 255),  // inactive caption
        RGB(255, 255, 255),  // menu
        RGB(255, 255, 255),  // window
        RGB(0, 0, 0),        // window frame
        RGB(0, 0, 0),        // menu text
        RGB(0, 0, 0),        // window text
        RGB(255, 255, 255),  // caption text
        RGB(192, 192, 192),  // active border
        RGB(192, 192, 192),  // inactive border
        RGB(128, 128, 128),  // application workspace
        RGB(0, 0, 128),      // highlight
        RGB(255, 255, 255),  // highlight text
        RGB(192, 192, 192),  // button face
        RGB(128, 128, 128),  // button shadow
        RGB(128, 128, 128),  // grey text
        RGB(0, 0, 0),        // button text
        RGB(0, 0, 0),        // inactive caption text
        RGB(255, 255, 255),  // button highlight
    };
    // The position in the table is the index, 0 to 20. Other values give 0, which is also black.
    if (index < 0 || index >= static_cast<int>(sizeof(colours) / sizeof(colours[0]))) return 0;
    return colours[index];
}
