/*
 * Paints the owner-drawn rows of the file, directory, drive and type lists. The public functions
 * turn an item's state into colours and a cell of the icon bitmap, and DrawRow paints background,
 * icon and text in that order. The text is fetched from the list box, and the bitmap is borrowed
 * from the library state. File rows in directory mode bypass DrawRow and show neither selection
 * nor focus.
 */
#include "viewer/fileops/list_drawing.h"

#include <string>

namespace ts::fileops {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGrey = RGB(0x80, 0x80, 0x80);

std::string ItemText(const DRAWITEMSTRUCT& di)
{
    const LRESULT length = SendMessage(di.hwndItem, LB_GETTEXTLEN, di.itemID, 0);
    // LB_ERR is negative, so an invalid item gives an empty text, just as an empty one does.
    if (length <= 0) return {};
    // LB_GETTEXT also writes a NUL, hence the extra byte that is cut off afterwards.
    std::string s(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(di.hwndItem, LB_GETTEXT, di.itemID, PtrToLParam(s.data()));
    s.resize(static_cast<std::size_t>(length));
    return s;
}

// The background, then the icon cell (sx, sy, w, h of bitmap 1000) at x,
// then the text after it. Without `icon` the cell stays empty.
void DrawRow(const DRAWITEMSTRUCT& di, bool inverted, int x, int sx, int sy, int w, int h, bool icon = true)
{
    const RECT& r = di.rcItem;
    FillRect(di.hDC, &r, static_cast<HBRUSH>(GetStockObject(inverted ? BLACK_BRUSH : WHITE_BRUSH)));
    const int itemHeight = r.bottom - r.top;
    if (icon && w > 0 && Lib().icons) {
        HDC mem = CreateCompatibleDC(di.hDC);
        HGDIOBJ old = SelectObject(mem, Lib().icons);
        // Centres the icon: a cell 12 high in a row of 16 starts 2 pixels down.
        BitBlt(di.hDC, r.left + x, r.top + (itemHeight - h) / 2, w, h, mem, sx, sy, SRCCOPY);
        // The shared bitmap has to leave this context before it is deleted, or it could not be
        // selected for the next row.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    const std::string text = ItemText(di);
    SetBkMode(di.hDC, TRANSPARENT);
    SetTextColor(di.hDC, inverted ? kWhite : kBlack);
    // The cell's width counts even when no icon was drawn, so checked and unchecked types line up.
    TextOut(di.hDC, r.left + x + w + 2, r.top + (itemHeight - kItemHeight) / 2, text.c_str(),
            static_cast<int>(text.size()));
}

bool Focused(const DRAWITEMSTRUCT& di) { return (di.itemState & ODS_FOCUS) != 0; }

} // namespace

void DrawFileItem(const DRAWITEMSTRUCT& di, bool directoryMode)
{
    if (!directoryMode) {
        DrawRow(di, (di.itemState & ODS_SELECTED) != 0, 0, 0, 0, 0, 0);
        return;
    }
    FillRect(di.hDC, &di.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const std::string text = ItemText(di);
    SetBkMode(di.hDC, TRANSPARENT);
    SetTextColor(di.hDC, kGrey);
    TextOut(di.hDC, di.rcItem.left + 2, di.rcItem.top, text.c_str(), static_cast<int>(text.size()));
}

void DrawDirItem(const DRAWITEMSTRUCT& di)
{
    const DirItem item = UnpackDirItem(di.itemData);
    const bool focus = Focused(di);
    // The highlight follows the focus, not the selection; the focused cells lie 16 pixels to the
    // right in the bitmap.
    DrawRow(di, focus, item.depth * kLevelIndent, focus ? 16 : 0, item.level ? 12 : 0, 16, 12);
}

void DrawDriveItem(const DRAWITEMSTRUCT& di, int kind, bool current)
{
    const bool focus = Focused(di);
    // The kind picks the bitmap row, so network (2) starts at 20. Only a current drive with the
    // focus uses column 48.
    DrawRow(di, focus, 0, current && focus ? 48 : 32, 10 * kind, 16, 10);
}

void DrawTypeItem(const DRAWITEMSTRUCT& di)
{
    // Selection serves as the check mark here, which leaves the inverted colours to the focus.
    const bool checked = (di.itemState & ODS_SELECTED) != 0;
    DrawRow(di, Focused(di), 0, 0, 24, 16, 10, checked);
}

} // namespace ts::fileops
