/*
 * Turns a pointer state into the panel's texts without touching a window. InfoPanelTexts starts
 * with all texts unset and passes them to Tracking during a drag or to Resting otherwise. Each
 * branch must set or clear whatever the other may have left on screen, because an unset text keeps
 * the old one.
 */
#include "editor/app/info_texts.h"

#include <cmath>
#include <cstdio>

namespace tsedit {

namespace {

std::string Signed(long v) { return std::to_string(v); }

std::string Decimal(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%5.1f", v);
    return text;
}

// Right and bottom edges are outside: in a picture 100 wide, x = 99 is the last column inside.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void SetPoint(InfoTexts& t, int first, POINT p)
{
    t.field[first] = Signed(p.x);
    t.field[first + 1] = Signed(p.y);
}

void Clear(InfoTexts& t, int from, int to)
{
    for (int i = from; i <= to; ++i) t.field[i] = std::string();
}

void Resting(const PointerState& s, InfoTexts& t)
{
    Clear(t, 2, 3);
    t.label203 = std::string();
    t.label204 = std::string();
    if (!Inside(s.lastImage, s.cursor)) {
        Clear(t, 0, 10);
        return;
    }
    SetPoint(t, 0, s.cursor);
    // The lowest byte comes first: 0x0000FF80 shows 128, 255, 0.
    for (int i = 0; i < 3; ++i) t.field[4 + i] = Signed((s.rgbCursor >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i) t.field[7 + i] = Signed((s.cmykCursor >> (8 * i)) & 0xFF);
}

void Tracking(const PointerState& s, InfoTexts& t)
{
    Clear(t, 4, 10);
    long dx = long(s.cursor.x) - s.start.x;
    long dy = long(s.cursor.y) - s.start.y;
    switch (s.tool) {
    case 1:
    case 2:
    case 3:
        SetPoint(t, 0, s.start);
        // The differences keep their sign, so a drag to the left or upwards shows negative sizes.
        t.field[2] = Signed(dx);
        t.field[3] = Signed(dy);
        t.label203 = "W";
        t.label204 = "H";
        return;
    case 8:
    case 9:
        SetPoint(t, 0, s.start);
        SetPoint(t, 2, s.cursor);
        t.label203 = "X";
        t.label204 = "Y";
        return;
    case 22:
        t.label203 = "D";
        t.label204 = "A";
        SetPoint(t, 0, s.start);
        // A drag without length has no direction; distance and angle stay unset and the panel
        // keeps its last values.
        if (dx == 0 && dy == 0) return;
        // The angle in the panel's own units: 3.14 stands for a half turn.
        t.field[2] = Decimal(std::sqrt(double(dx * dx + dy * dy)));
        // A drag by (30, 40) shows 50.0 and 0.9273 * 180 / 3.14 = 53.2. With y growing downwards,
        // positive angles point down.
        t.field[3] = Decimal(std::atan2(double(dy), double(dx)) * 180.0 / 3.14);
        return;
    default:
        SetPoint(t, 0, s.cursor);
        Clear(t, 2, 3);
        t.label203 = std::string();
        t.label204 = std::string();
        return;
    }
}

} // namespace

InfoTexts InfoPanelTexts(const PointerState& s)
{
    InfoTexts t;
    if (s.tracking)
        Tracking(s, t);
    else
        Resting(s, t);
    return t;
}

} // namespace tsedit
