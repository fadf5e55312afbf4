// Zoom factors, centring and scroll ranges, and the mappings between image
// and client coordinates.
//
// Factors run ..., -3, -2, 1, 2, 3, ... 16: s >= 1 shows each image pixel as
// s x s screen pixels, s <= -2 shows (-s) x (-s) image pixels as one. -1 and
// 0 never occur (an explicit -1 means 1, the same picture). Zoomed extents
// reach 32767 x 16, so every sum is done in 32 bits and only the result is
// clipped into the 16-bit POINT and RECT fields.
#include <algorithm>

#include "editor/window/TDibWindow.h"

namespace {

constexpr int kMaxScale = 16;

std::int16_t Clip16(LONG v) { return std::int16_t(std::clamp<LONG>(v, -32768, 32767)); }

// Screen pixels of `n` image pixels at factor s.
LONG Zoomed(LONG n, int s)
{
    if (s >= 2) return n * s;
    if (s <= -2) return n / -s;
    return n;
}

} // namespace

void TDibWindow::MySetScale(int v)
{
    int s = iScale;
    switch (v) {
    case 999:
        if (s >= 1)
            s = std::min(s * 2, kMaxScale);
        else if ((s /= 2) > -2)
            s = 1;
        break;
    case -999:
        if (s == 1)
            s = -2;
        else if (s >= 2)
            s /= 2;
        else
            s = std::max(s * 2, -kMaxScale);
        break;
    case 99:
        if (s >= 1 && s < kMaxScale)
            ++s;
        else if (s < -2)
            ++s;
        else if (s == -2)
            s = 1;
        break;
    case -99:
        if (s > 1)
            --s;
        else if (s == 1)
            s = -2;
        else if (s > -kMaxScale)
            --s;
        break;
    default:
        if (v == -1)
            s = 1;
        else if (v != 0 && v >= -kMaxScale && v <= kMaxScale)
            s = v;
        break;
    }
    iScale = s;
    AdjustSize();
}

void TDibWindow::SetScale(int v)
{
    MySetScale(v);
    if (HWindow) InvalidateRect(HWindow, nullptr, TRUE);
}

void TDibWindow::AdjustSize()
{
    if (!HWindow || !Scroller) return;
    RECT client;
    GetClientRect(HWindow, &client);
    LONG cw = client.right, ch = client.bottom;
    LONG w = Zoomed(wWidth, iScale), h = Zoomed(wHeight, iScale);
    int unit = iScale >= 2 ? 8 * iScale : 8;
    LONG excessX = 0, excessY = 0;
    if (cw < w) {
        excessX = w - cw;
        ptOrigin.x = 0;
    } else {
        ptOrigin.x = std::int16_t((cw - w) / 2);
    }
    if (ch < h) {
        excessY = h - ch;
        ptOrigin.y = 0;
    } else {
        ptOrigin.y = std::int16_t((ch - h) / 2);
    }
    // Rounded up, so that every pixel can be scrolled into view.
    Scroller->SetUnits(unit, unit);
    Scroller->SetRange((excessX + unit - 1) / unit, (excessY + unit - 1) / unit);
}

void TDibWindow::MyLPtoDP(POINT FAR* pts, int n)
{
    LONG sx = Scroller ? Scroller->XPos * Scroller->XUnit : 0;
    LONG sy = Scroller ? Scroller->YPos * Scroller->YUnit : 0;
    for (int i = 0; i < n; ++i) {
        pts[i].x = Clip16(Zoomed(pts[i].x, iScale) - sx + ptOrigin.x);
        pts[i].y = Clip16(Zoomed(pts[i].y, iScale) - sy + ptOrigin.y);
    }
}

void TDibWindow::MyDPtoLP(POINT FAR* pts, int n)
{
    LONG sx = Scroller ? Scroller->XPos * Scroller->XUnit : 0;
    LONG sy = Scroller ? Scroller->YPos * Scroller->YUnit : 0;
    for (int i = 0; i < n; ++i) {
        LONG x = pts[i].x - ptOrigin.x + sx, y = pts[i].y - ptOrigin.y + sy;
        if (iScale >= 2)
            x /= iScale, y /= iScale;
        else if (iScale <= -2)
            x *= -iScale, y *= -iScale;
        pts[i].x = Clip16(x);
        pts[i].y = Clip16(y);
    }
}

void TDibWindow::ClientInImage(RECT* r)
{
    RECT client{};
    if (HWindow) GetClientRect(HWindow, &client);
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    MyDPtoLP(corners, 2);
    SetRect(r, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void TDibWindow::SetMagnifyPos(POINT p)
{
    if (!HWindow || !Scroller) return;
    RECT client;
    GetClientRect(HWindow, &client);
    auto centre = [&](LONG v, LONG extent, int origin) {
        if (origin != 0) return v;
        LONG half = extent / 2;
        if (iScale >= 2)
            half /= iScale;
        else if (iScale <= -2)
            half *= -iScale;
        return std::max<LONG>(v - half, 0);
    };
    LONG x = centre(p.x, client.right, ptOrigin.x), y = centre(p.y, client.bottom, ptOrigin.y);
    // One unit is 8 image pixels, or 8 screen pixels = 8 x (-s) image pixels
    // when the picture is reduced.
    LONG unit = iScale <= -2 ? 8 * -iScale : 8;
    Scroller->ScrollTo(x / unit, y / unit);
}

void TDibWindow::FitPoint(RECT* r, POINT* p)
{
    p->x = std::clamp(p->x, r->left, std::max(r->left, r->right));
    p->y = std::clamp(p->y, r->top, std::max(r->top, r->bottom));
}

void TDibWindow::CheckScroll(RECT* r, TScroller* scroller, POINT* p)
{
    if (!scroller || PtInRect(r, *p)) return;
    auto scrolled = [&](long dx, long dy) {
        long x = scroller->XPos, y = scroller->YPos;
        scroller->ScrollBy(dx, dy);
        return scroller->XPos != x || scroller->YPos != y;
    };
    if (p->x >= r->right) {
        if (scrolled(1, 0)) p->x = Clip16(LONG(p->x) + scroller->XUnit);
    } else if (p->x < r->left) {
        if (scrolled(-1, 0)) p->x = Clip16(LONG(p->x) - scroller->XUnit);
    }
    if (p->y >= r->bottom) {
        if (scrolled(0, 1)) p->y = Clip16(LONG(p->y) + scroller->YUnit);
    } else if (p->y < r->top) {
        if (scrolled(0, -1)) p->y = Clip16(LONG(p->y) - scroller->YUnit);
    }
}

void TDibWindow::WMSize(TMessage& msg)
{
    AdjustSize();
    TWindow::WMSize(msg);
}
