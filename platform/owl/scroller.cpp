/*
 * Turns scroll codes into positions held in units and moves the window to match. HScroll and
 * VScroll get a target from step, ScrollTo clamps and stores it before touching the window, and
 * BeginView later shifts the paint origin by the stored position. Positions and ranges can be set
 * before the window exists; the measuring, bar and drawing work is then skipped.
 */
#include "platform/owl/scroller.h"

#include <algorithm>
#include <cstdint>

#include "platform/owl/window.h"

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : Window(window), XRange(xRange), YRange(yRange), XUnit(xUnit), YUnit(yUnit)
{
}

void TScroller::SetUnits(int xUnit, int yUnit)
{
    XUnit = xUnit;
    YUnit = yUnit;
    SetPageSize();
}

void TScroller::SetRange(long xRange, long yRange)
{
    XRange = xRange;
    YRange = yRange;
    // The bars take the new range first, then ScrollTo pulls back a position past its end: 50
    // becomes 30 when the range shrinks to 30.
    SetSBarRange();
    ScrollTo(XPos, YPos);
}

void TScroller::SetPageSize()
{
    if (!Window || !Window->HWindow) return;
    RECT rc;
    GetClientRect(Window->HWindow, &rc);
    // A client 205 wide with XUnit 10 gives a page of 20. The inner max prevents division by zero,
    // the outer one keeps page steps from standing still in a tiny client.
    XPage = std::max(1L, static_cast<long>((rc.right - rc.left) / std::max(1, XUnit)));
    YPage = std::max(1L, static_cast<long>((rc.bottom - rc.top) / std::max(1, YUnit)));
}

namespace {

// One bar set to 0..range at pos, drawn again only when either changed.
void SetBar(HWND hwnd, int bar, long range, long pos)
{
    std::int16_t min = 0, max = 0;
    GetScrollRange(hwnd, bar, &min, &max);
    int top = static_cast<int>(std::clamp(range, 0L, 32767L));
    bool changed = min != 0 || max != top || GetScrollPos(hwnd, bar) != static_cast<int>(pos);
    SetScrollRange(hwnd, bar, 0, top, FALSE);
    SetScrollPos(hwnd, bar, static_cast<int>(pos), changed);
}

} // namespace

// The bars cover 0..range; an empty range hides the bar.
void TScroller::SetSBarRange()
{
    if (!Window || !Window->HWindow) return;
    if (HasHSBar) SetBar(Window->HWindow, SB_HORZ, XRange, XPos);
    if (HasVSBar) SetBar(Window->HWindow, SB_VERT, YRange, YPos);
}

// A negative range counts as 0, because std::clamp needs its bounds in order.
long TScroller::clampX(long x) const { return std::clamp(x, 0L, std::max(0L, XRange)); }
long TScroller::clampY(long y) const { return std::clamp(y, 0L, std::max(0L, YRange)); }

void TScroller::ScrollTo(long x, long y)
{
    long nx = clampX(x), ny = clampY(y);
    if (nx == XPos && ny == YPos) return;
    // Old minus new, so this must precede the assignments: going from 2 to 5 with unit 10 gives
    // -30, moving the contents left.
    long dx = (XPos - nx) * XUnit, dy = (YPos - ny) * YUnit;
    XPos = nx;
    YPos = ny;
    if (!Window || !Window->HWindow) return;
    if (AutoOrg) {
        ScrollWindow(Window->HWindow, static_cast<int>(dx), static_cast<int>(dy), nullptr, nullptr);
    } else {
        InvalidateRect(Window->HWindow, nullptr, TRUE);
    }
    if (HasHSBar) SetScrollPos(Window->HWindow, SB_HORZ, static_cast<int>(XPos), TRUE);
    if (HasVSBar) SetScrollPos(Window->HWindow, SB_VERT, static_cast<int>(YPos), TRUE);
    // Paints at once, through WM_PAINT, which is why XPos and YPos are already stored.
    UpdateWindow(Window->HWindow);
}

long TScroller::step(WORD code, int thumb, long pos, long line, long page, long range) const
{
    switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return range;
    case SB_THUMBPOSITION: return thumb;
    // With TrackMode off a drag returns the current position, so ScrollTo does nothing until
    // SB_THUMBPOSITION arrives.
    case SB_THUMBTRACK: return TrackMode ? thumb : pos;
    default: return pos;
    }
}

void TScroller::HScroll(WORD code, int thumbPos)
{
    ScrollTo(step(code, thumbPos, XPos, XLine, XPage, XRange), YPos);
}

void TScroller::VScroll(WORD code, int thumbPos)
{
    ScrollTo(XPos, step(code, thumbPos, YPos, YLine, YPage, YRange));
}

void TScroller::BeginView(HDC dc, PAINTSTRUCT&)
{
    if (AutoOrg) SetViewportOrg(dc, static_cast<int>(-XPos * XUnit), static_cast<int>(-YPos * YUnit));
}

void TScroller::EndView() {}

BOOL TScroller::IsVisibleRect(long x, long y, int w, int h)
{
    // Partial overlap counts, touching edges do not: at XPos 10, x 8 with w 2 is outside, w 3 is
    // inside.
    return (x + w > XPos && x < XPos + XPage && y + h > YPos && y < YPos + YPage) ? TRUE : FALSE;
}
