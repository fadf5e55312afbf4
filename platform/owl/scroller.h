// TScroller: scrolls a window's client area in units. Positions and ranges
// are in units; a line is one unit, a page the client size in whole units.
// With AutoOrg the paint origin follows the position (BeginView sets the
// viewport origin to -position x unit).
#pragma once

#include "platform/owl/message.h"

class TWindow;

class TScroller {
public:
    TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);
    virtual ~TScroller() = default;

    TWindow* Window;
    long XPos = 0, YPos = 0;
    long XRange, YRange;
    int XUnit, YUnit;
    long XLine = 1, YLine = 1;
    long XPage = 1, YPage = 1;
    BOOL AutoMode = TRUE;
    BOOL TrackMode = TRUE;
    BOOL AutoOrg = TRUE;
    BOOL HasHSBar = TRUE;
    BOOL HasVSBar = TRUE;

    void SetUnits(int xUnit, int yUnit);
    virtual void SetRange(long xRange, long yRange);
    virtual void SetPageSize();
    virtual void SetSBarRange();
    virtual void ScrollTo(long x, long y);
    void ScrollBy(long dx, long dy) { ScrollTo(XPos + dx, YPos + dy); }
    virtual void HScroll(WORD code, int thumbPos);
    virtual void VScroll(WORD code, int thumbPos);
    virtual void BeginView(HDC dc, PAINTSTRUCT& ps);
    virtual void EndView();
    BOOL IsVisibleRect(long x, long y, int w, int h);

private:
    long clampX(long x) const;
    long clampY(long y) const;
    long step(WORD code, int thumb, long pos, long line, long page, long range) const;
};
