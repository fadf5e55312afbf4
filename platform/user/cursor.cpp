/*
 * Loads, shares and draws cursors and icons, and keeps track of the cursor in use. Both kinds live
 * in one handle table as a mask and a colour grid, told apart by a flag. A load first looks for a
 * shape already in the table, then builds one from the built-in grids when no module is given, or
 * parses the module's resource, and adds it. The current cursor and the show count are separate
 * from the shapes, so resetting them leaves loaded handles in place.
 */
#include "platform/user/cursor.h"

#include <cstring>
#include <strings.h>

#include "platform/rc/templates.h"

namespace ts::user {

namespace {

struct CursorTable {
    kernel::HandleTable<CursorShape> shapes{0x2000};
    HCURSOR current = 0;
    // The cursor is shown while this is zero or more.
    int showCount = 0;
};

CursorTable& T()
{
    static CursorTable t;
    return t;
}

// The system cursors as pixel grids: 'X' black, '.' white, ' ' transparent,
// '*' inverted screen; 'H' marks the hot spot (black).
struct Grid {
    WORD id;
    // Rows not given are null, which is where ShapeFromGrid stops; a row may also end early, and
    // the rest of it stays transparent.
    const char* rows[20];
};

const Grid kGrids[] = {
    {32512, {"H", "X.X", "X..X", "X...X", "X....X", "X.....X", "X......X", "X.......X", "X........X",
             "X.....XXXX", "X..X..X", "X.X X..X", "XX  X..X", "X    X..X", "     X..X", "      XX"}},
    {32513, {"XXX XXX", "   X", "   X", "   X", "   X", "   X", "   X", "   H", "   X", "   X", "   X",
             "   X", "   X", "   X", "   X", "XXX XXX"}},
    {32514, {"XXXXXXXXXXX", "X.........X", " X.......X", " X.X.X.X.X", "  X.X.X.X", "   X.X.X", "    X.X",
             "     H", "    X.X", "   X...X", "  X..X..X", " X...X...X", " X..X.X..X", "X.X.X.X.X.X",
             "XXXXXXXXXXX"}},
    {32515, {"       X", "       X", "       X", "       X", "       X", "       X", "       X",
             "XXXXXXXHXXXXXXX", "       X", "       X", "       X", "       X", "       X", "       X",
             "       X"}},
    {32516, {"    H", "   XXX", "  X.X.X", " X..X..X", "X...X...X", "    X", "    X", "    X", "    X",
             "    X"}},
    {32640, {"       X", "      X.X", "     X...X", "    XXX.XXX", "  X   X.X   X", " XX   X.X   XX",
             "X.XXXXX.XXXXX.X", "X......H......X", "X.XXXXX.XXXXX.X", " XX   X.X   XX", "  X   X.X   X",
             "    XXX.XXX", "     X...X", "      X.X", "       X"}},
    {32641, {"XXXXXXXXXXXXXXXX", "X..............X", "X..............X", "X......H.......X",
             "X..............X", "X..............X", "X..............X", "XXXXXXXXXXXXXXXX"}},
    {32642, {"XXXXXX", "X....X", "X...X", "X....X", "X.X...X", "XX X...X", "    X...X", "     X.H.X",
             "      X...X", "       X...X XX", "        X...X.X", "         X....X", "          X...X",
             "         X....X", "         XXXXXX"}},
    {32643, {"         XXXXXX", "         X....X", "          X...X", "         X....X", "        X...X.X",
             "       X...X XX", "      X...X", "     X.H.X", "    X...X", "XX X...X", "X.X...X", "X....X",
             "X...X", "X....X", "XXXXXX"}},
    {32644, {"   X       X", "  XX       XX", " X.XXXXXXXXX.X", "X......H......X", " X.XXXXXXXXX.X",
             "  XX       XX", "   X       X"}},
    {32645, {"   X", "  X.X", " X...X", "XXX.XXX", "  X.X", "  X.X", "  X.X", "  X.H", "  X.X", "  X.X",
             "  X.X", "XXX.XXX", " X...X", "  X.X", "   X"}},
};

// Starts from a fully transparent 32 by 32 image and writes just the pixels the grid names, placed
// from the top left corner.
std::unique_ptr<CursorShape> ShapeFromGrid(const Grid& g)
{
    auto s = std::make_unique<CursorShape>();
    s->id = g.id;
    s->width = 32;
    s->height = 32;
    s->andMask.assign(32 * 32, 1);
    s->xorColor.assign(32 * 32, 0);
    for (int y = 0; y < 20 && g.rows[y]; ++y)
        for (int x = 0; g.rows[y][x] && x < 32; ++x) {
            char c = g.rows[y][x];
            std::size_t i = static_cast<std::size_t>(y * 32 + x);
            // Mask 0 replaces the screen pixel with the colour. Mask 1 keeps it, and a white
            // colour on top of that inverts it.
            if (c == 'X' || c == 'H') s->andMask[i] = 0, s->xorColor[i] = 0;
            else if (c == '.') s->andMask[i] = 0, s->xorColor[i] = 0xFFFFFF;
            else if (c == '*') s->andMask[i] = 1, s->xorColor[i] = 0xFFFFFF;
            // In the grid of 32513 the 'H' is the fourth character of the eighth row, so the hot
            // spot is 3, 7.
            if (c == 'H') s->hotX = x, s->hotY = y;
        }
    return s;
}

// Looks for a shape of the same module and kind, by number or by name without regard to case.
// Shapes loaded by name carry id 0, so a search by number also demands an empty name.
HCURSOR FindLoaded(HINSTANCE module, WORD id, const std::string& name, bool icon)
{
    HCURSOR found = 0;
    T().shapes.forEach([&](std::uint16_t h, CursorShape& s) {
        // forEach visits the whole table, so this test is what keeps the first match.
        if (found || s.module != module || s.icon != icon) return;
        if (name.empty() ? (s.id == id && s.name.empty()) : strcasecmp(s.name.c_str(), name.c_str()) == 0) found = h;
    });
    return found;
}

// Repeated loads of one picture return the same handle. The result is 0 for a null name, a
// resource that is not found and an image that does not parse; failures are not stored, so a later
// call tries again.
HCURSOR LoadShape(HINSTANCE h, LPCSTR name, bool icon)
{
    if (!name) return 0;
    WORD id = IS_INTRESOURCE(name) ? RESOURCE_ID(name) : 0;
    std::string text = IS_INTRESOURCE(name) ? std::string() : std::string(name);
    if (!h) {
        // System pictures have numbers alone, so a text name without a module finds nothing.
        if (!id) return 0;
        // Icons of the system share the system cursors' pictures by number.
        if (HCURSOR have = FindLoaded(0, id, {}, icon)) return have;
        // A cursor needs its exact number. An icon request also accepts the grid of 32641 when its
        // own number has not come up earlier in the table, so it does get a picture.
        for (const Grid& g : kGrids)
            if (g.id == id || (icon && g.id == 32641)) {
                auto s = ShapeFromGrid(g);
                // The number asked for replaces the grid's own, or FindLoaded would miss this
                // shape next time and a second copy would be added.
                s->id = id;
                s->icon = icon;
                return T().shapes.add(std::move(s));
            }
        return 0;
    }
    if (HCURSOR have = FindLoaded(h, id, text, icon)) return have;
    const ResourceEntry* e = kernel::FindResourceEntry(h, name, MAKEINTRESOURCE(icon ? RT_ICON : RT_CURSOR));
    if (!e) return 0;
    rc::CursorImage img;
    std::string error;
    if (!rc::ParseCursor(rc::ByteSpan(e->data, e->size), img, error)) return 0;
    auto s = std::make_unique<CursorShape>();
    s->id = id;
    s->name = text;
    s->module = h;
    s->icon = icon;
    s->width = img.width;
    s->height = img.height;
    s->hotX = img.hotX;
    s->hotY = img.hotY;
    s->andMask = std::move(img.andMask);
    s->xorColor = std::move(img.xorColor);
    return T().shapes.add(std::move(s));
}

} // namespace

const CursorShape* CursorOf(HCURSOR cursor) { return T().shapes.get(cursor); }

HCURSOR CurrentCursor() { return T().current; }

// A hidden cursor stays current, so showing it again needs no new SetCursor.
const CursorShape* CurrentCursorShape()
{
    if (T().showCount < 0) return nullptr;
    return CursorOf(T().current);
}

void ResetCursors()
{
    T().current = 0;
    T().showCount = 0;
}

} // namespace ts::user

using namespace ts::user;

HCURSOR LoadCursor(HINSTANCE h, LPCSTR name) { return LoadShape(h, name, false); }
HICON LoadIcon(HINSTANCE h, LPCSTR name) { return LoadShape(h, name, true); }

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = T().current;
    T().current = cursor;
    return old;
}

HCURSOR GetCursor() { return T().current; }

// Calls add up: two hides from 0 give -2, and the cursor returns after two shows.
int ShowCursor(BOOL show)
{
    T().showCount += show ? 1 : -1;
    return T().showCount;
}

// Loaded shapes are shared, as the old system shared resources; destroying
// one is a no-op.
BOOL DestroyCursor(HCURSOR cursor) { return CursorOf(cursor) ? TRUE : FALSE; }
BOOL DestroyIcon(HICON icon) { return CursorOf(icon) ? TRUE : FALSE; }

// Draws with the top left corner at x, y and does not use the hot spot.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    const CursorShape* s = CursorOf(icon);
    if (!s || !hdc) return FALSE;
    for (int j = 0; j < s->height; ++j)
        for (int i = 0; i < s->width; ++i) {
            std::size_t k = static_cast<std::size_t>(j * s->width + i);
            if (s->andMask[k]) continue;
            std::uint32_t c = s->xorColor[k];
            // The stored colour has red in the high byte while RGB packs red lowest, so it is
            // taken apart first: 0xFF8000 becomes red 255, green 128, blue 0.
            SetPixel(hdc, x + i, y + j, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        }
    return TRUE;
}
