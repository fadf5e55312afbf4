// Menus: building, changing and querying them, the menu bar's layout and
// drawing. Command lookups (MF_BYCOMMAND) search popups too, depth first.
#include <algorithm>
#include <cstring>

#include "platform/rc/templates.h"
#include "platform/user/draw_util.h"
#include "platform/user/menu_state.h"
#include "platform/user/nonclient_layout.h"
#include "platform/user/system_texts.h"

namespace ts::user {

namespace {

// Owns the menus. The rest of the code holds handles and turns them into pointers with M, so a
// handle of a destroyed menu can be noticed by a null result.
kernel::HandleTable<Menu>& Menus()
{
    static kernel::HandleTable<Menu> t{0x0400};
    return t;
}

std::map<HWND, HMENU>& SystemMenus()
{
    static std::map<HWND, HMENU> m;
    return m;
}

// Finds an item by position or by command (in popups too).
MenuItem* Find(HMENU menu, UINT item, UINT flags, Menu** owner = nullptr, std::size_t* index = nullptr, int depth = 0)
{
    Menu* m = M(menu);
    // The depth limit ends the search in a menu that contains itself, directly or through its
    // popups.
    if (!m || depth > 16) return nullptr;
    // A position counts in the given menu only and does not reach into popups. On success the
    // returned pointer goes into the items vector, so inserting or erasing items there makes it
    // invalid.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = m;
        if (index) *index = item;
        return &m->items[item];
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        // A popup's id holds its menu handle and a separator's is 0, so neither may be taken for a
        // command.
        if (!(it.flags & MF_POPUP) && it.id == item && !(it.flags & MF_SEPARATOR)) {
            if (owner) *owner = m;
            if (index) *index = i;
            return &it;
        }
        if (it.flags & MF_POPUP) {
            // The popup is searched before the items that follow it; with the same id in both, the
            // one inside the popup wins.
            if (MenuItem* found = Find(static_cast<HMENU>(it.id), item, flags, owner, index, depth + 1)) return found;
        }
    }
    return nullptr;
}

MenuItem MakeItem(UINT flags, UINT id, LPCSTR text)
{
    MenuItem it;
    // These bits tell a call what to do or how to find the item and are not part of the item's
    // state.
    it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    it.id = id;
    // For bitmaps and owner-drawn items newItem is not a string, so it must not be read as one.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) it.text = text;
    if ((flags & MF_SEPARATOR)) it.id = 0;
    return it;
}

HMENU Build(const std::vector<rc::MenuItem>& items, bool popup)
{
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    HMENU h = Menus().add(std::move(m));
    if (!h) return 0;
    for (const rc::MenuItem& ri : items) {
        MenuItem it;
        it.flags = ri.flags;
        it.text = ri.text;
        // The popup is built first, and its handle takes the place of the command id. Find,
        // GetSubMenu and DestroyMenu rely on this.
        if (ri.flags & MF_POPUP) it.id = Build(ri.items, true);
        else it.id = ri.id;
        // An item with neither id nor text stands for a separator in a menu template.
        if (!(ri.flags & MF_POPUP) && ri.id == 0 && ri.text.empty()) it.flags |= MF_SEPARATOR;
        M(h)->items.push_back(std::move(it));
    }
    return h;
}

int ItemHeight(const MenuItem& it) { return (it.flags & MF_SEPARATOR) ? 8 : 18; }

std::string DrawnText(const std::string& t)
{
    std::string s = t;
    // One byte replaces one byte, so the length stays. A tab cannot be the second byte of a
    // Shift-JIS character, so going byte by byte breaks none.
    for (char& c : s)
        if (c == '\t') c = '\x08';
    return s;
}

} // namespace

Menu* M(HMENU menu) { return Menus().get(menu); }

void ForgetSystemMenu(HWND hwnd)
{
    auto it = SystemMenus().find(hwnd);
    if (it == SystemMenus().end()) return;
    DestroyMenu(it->second);
    SystemMenus().erase(it);
}

// Returns the letter after a single '&', in upper case, or 0 without one: "E&xit" gives 'X', and
// "A && &b" gives 'B' because the doubled '&' is skipped as a literal one.
int MnemonicOf(const std::string& text)
{
    // Stops one byte early, so text[i + 1] exists; a lone '&' at the end marks nothing.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Lead bytes of Shift-JIS: the character's two bytes are stepped over together.
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead) {
            ++i;
            continue;
        }
        if (c == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            int m = static_cast<unsigned char>(text[i + 1]);
            return (m >= 'a' && m <= 'z') ? m - 32 : m;
        }
    }
    return 0;
}

void LayoutMenuBar(Menu& menu, const Rect& bar)
{
    int x = bar.left;
    // The item count stands for "no MF_HELP item found"; only the first such item changes it.
    std::size_t helpFrom = menu.items.size();
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& it = menu.items[i];
        if ((it.flags & MF_HELP) && helpFrom == menu.items.size()) helpFrom = i;
        // The 16 pixels are the 8 on each side that DrawMenuItem leaves in a bar.
        int w = TextWidth(it.text) + 16;
        it.rect = {x, bar.top, x + w, bar.bottom};
        x += w;
    }
    // The item marked MF_HELP and those after it go to the right end.
    if (helpFrom < menu.items.size()) {
        int right = bar.right;
        // Goes from the last item back to the first help item, keeping their order. With the bar's
        // right edge at 400 and widths 50 and 60, the last takes 340 to 400 and the one before it
        // 290 to 340.
        for (std::size_t i = menu.items.size(); i-- > helpFrom;) {
            MenuItem& it = menu.items[i];
            int w = it.rect.width();
            it.rect = {right - w, bar.top, right, bar.bottom};
            right -= w;
        }
    }
}

Rect LayoutPopup(Menu& menu, int x, int y)
{
    // Columns: MF_MENUBREAK and MF_MENUBARBREAK start a new one.
    int colLeft = x + 1, top = y + 1, cy = top, colWidth = 0, bottom = top;
    std::vector<std::size_t> column;
    // A column's width is known only after its last item, so left and right are filled in here for
    // all its items, while top and bottom were set on the way.
    auto closeColumn = [&]() {
        for (std::size_t i : column) {
            menu.items[i].rect.left = colLeft;
            menu.items[i].rect.right = colLeft + colWidth;
        }
        colLeft += colWidth;
        column.clear();
        colWidth = 0;
    };
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& it = menu.items[i];
        // A break on the first item is ignored, so no empty column comes before it.
        if ((it.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) && !column.empty()) {
            closeColumn();
            cy = top;
        }
        std::string t = it.text;
        // A tab or the byte 0x08 parts the label from the text behind it, such as a shortcut key.
        std::size_t tab = t.find_first_of("\t\x08");
        int w = TextWidth(tab == std::string::npos ? t : t.substr(0, tab));
        if (tab != std::string::npos) w += 16 + TextWidth(t.substr(tab + 1));
        // The 32 pixels are the 16 on each side that DrawMenuItem leaves in a popup. A label of 40
        // and a shortcut of 30 need 40 + 16 + 30 + 32 = 118.
        colWidth = std::max(colWidth, w + 32);
        int h = ItemHeight(it);
        it.rect = {0, cy, 0, cy + h};
        cy += h;
        // Keeps the lowest point over all columns, since cy goes back to the top with each new
        // one.
        bottom = std::max(bottom, cy);
        column.push_back(i);
    }
    closeColumn();
    // One pixel on each side is left around the items for the border; a menu without items still
    // gives a 2 by 2 rectangle.
    return {x, y, std::max(colLeft + 1, x + 2), bottom + 1};
}

// Draws into it.rect, so LayoutMenuBar or LayoutPopup must have placed the item first.
void DrawMenuItem(HDC hdc, const MenuItem& it, bool bar, bool selected)
{
    COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_MENU);
    // Grey wins over the selection: a selected grey item gets the highlight's background but keeps
    // its grey text.
    COLORREF fore = (it.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                    : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
    FillSolid(hdc, it.rect, back);
    if (it.flags & MF_SEPARATOR) {
        int my = (it.rect.top + it.rect.bottom) / 2;
        FillSolid(hdc, {it.rect.left, my, it.rect.right, my + 1}, RGB(0, 0, 0));
        return;
    }
    Rect text = it.rect;
    text.left += bar ? 8 : 16;
    text.right -= bar ? 8 : 16;
    DrawLabel(hdc, text, DrawnText(it.text), fore, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!bar && (it.flags & MF_CHECKED)) {
        // A check mark in the left margin.
        int cx = it.rect.left + 4, cy = (it.rect.top + it.rect.bottom) / 2;
        // Three columns go down and five go up, 8 pixels in all from left + 4, which stays inside
        // the 16 pixel margin before the text.
        for (int i = 0; i < 3; ++i) FillSolid(hdc, {cx + i, cy + i - 1, cx + i + 1, cy + i + 1}, fore);
        for (int i = 0; i < 5; ++i) FillSolid(hdc, {cx + 3 + i, cy + 1 - i, cx + 4 + i, cy + 3 - i}, fore);
    }
    if (!bar && (it.flags & MF_POPUP)) Arrow(hdc, {it.rect.right - 14, it.rect.top, it.rect.right - 2, it.rect.bottom}, 3, fore);
}

int g_barHighlight = -1;
HWND g_barHighlightWnd = 0;

void SetBarHighlight(HWND hwnd, int item)
{
    HWND old = g_barHighlightWnd;
    g_barHighlightWnd = hwnd;
    g_barHighlight = item;
    // Redrawn after the globals have changed, so the former window's bar comes out without its
    // highlight.
    if (old && old != hwnd && W(old)) RedrawFrame(*W(old));
    if (W(hwnd)) RedrawFrame(*W(hwnd));
}

void DrawMenuBarIn(HDC hdc, Window& w, const Rect& bar)
{
    FillSolid(hdc, bar, GetSysColor(COLOR_MENU));
    Menu* m = M(w.menu);
    if (!m) return;
    // Laid out again at each drawing, so items added or changed since get their rectangles before
    // DrawMenuItem uses them.
    LayoutMenuBar(*m, bar);
    for (std::size_t i = 0; i < m->items.size(); ++i)
        DrawMenuItem(hdc, m->items[i], true, g_barHighlightWnd == w.hwnd && g_barHighlight == static_cast<int>(i));
}

// The system menu as it opens: what the window's state and boxes allow.
// Close stays as the program set it.
HMENU SystemMenuOf(HWND hwnd)
{
    HMENU m = GetSystemMenu(hwnd, FALSE);
    Window* w = W(hwnd);
    if (!m || !w) return m;
    const DWORD st = w->style;
    const bool min = (st & WS_MINIMIZE) != 0, max = (st & WS_MAXIMIZE) != 0;
    // Works by command id, so an item the program has deleted is just not found, and nothing
    // changes.
    auto allow = [m](UINT id, bool on) { EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    // For a maximised window this leaves Restore enabled and greys Move, Size and Maximize; for a
    // minimised one it greys Size and Minimize.
    allow(SC_RESTORE, min || max);
    allow(SC_MOVE, !max);
    allow(SC_SIZE, (st & WS_THICKFRAME) && !min && !max);
    allow(SC_MINIMIZE, (st & WS_MINIMIZEBOX) && !min);
    allow(SC_MAXIMIZE, (st & WS_MAXIMIZEBOX) && !max);
    return m;
}

} // namespace ts::user

using namespace ts::user;

HMENU CreateMenu() { return Menus().add(std::make_unique<Menu>()); }

HMENU CreatePopupMenu()
{
    HMENU h = CreateMenu();
    if (M(h)) M(h)->popup = true;
    return h;
}

HMENU LoadMenu(HINSTANCE h, LPCSTR name)
{
    const ts::ResourceEntry* e = ts::kernel::FindResourceEntry(h, name, MAKEINTRESOURCE(RT_MENU));
    if (!e) return 0;
    ts::rc::MenuTemplate t;
    std::string error;
    // A resource that does not parse gives 0 before any menu has been made.
    if (!ts::rc::ParseMenu(ts::rc::ByteSpan(e->data, e->size), t, error)) return 0;
    return Build(t.items, false);
}

HMENU LoadMenuIndirect(const void FAR*) { return 0; }

BOOL DestroyMenu(HMENU menu)
{
    Menu* m = M(menu);
    if (!m) return FALSE;
    // The popups' handles are collected first, because removing the menu takes its items with it.
    // It is removed before the popups are destroyed, so a menu that contains itself is not found a
    // second time and the recursion ends.
    std::vector<HMENU> popups;
    for (const MenuItem& it : m->items)
        if (it.flags & MF_POPUP) popups.push_back(static_cast<HMENU>(it.id));
    Menus().remove(menu);
    for (HMENU p : popups) DestroyMenu(p);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return M(menu) ? TRUE : FALSE; }

HMENU GetMenu(HWND hwnd)
{
    Window* w = W(hwnd);
    // For a child window CreateWindow takes an id in place of the menu, so such a window has no
    // menu to return.
    return w && !(w->style & WS_CHILD) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    Window* w = W(hwnd);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    // Measured before the change, because a menu bar that comes, goes or wraps alters the client
    // area. Only when it differs is the client repainted and told its new size. The former menu is
    // not destroyed.
    Rect oldClient = ClientRectInWindow(*w);
    w->menu = menu;
    RedrawFrame(*w);
    if (!(ClientRectInWindow(*w) == oldClient)) {
        InvalidateRect(hwnd, nullptr, TRUE);
        SendSizeMove(*w);
    }
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int pos)
{
    Menu* m = M(menu);
    if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size()) return 0;
    const MenuItem& it = m->items[static_cast<std::size_t>(pos)];
    return (it.flags & MF_POPUP) ? static_cast<HMENU>(it.id) : 0;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    auto& sys = SystemMenus();
    if (revert) {
        // Throws the window's copy away; the next call without revert builds a fresh one with the
        // standard items.
        ForgetSystemMenu(hwnd);
        return 0;
    }
    auto it = sys.find(hwnd);
    // The same handle is returned until the menu is reverted or forgotten, so the program's
    // changes to it last.
    if (it != sys.end()) return it->second;
    bool dbcs = ts::kernel::DbcsEnabled();
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_RESTORE, Pick(kTextRestore, dbcs));
    AppendMenu(m, MF_STRING, SC_MOVE, Pick(kTextMove, dbcs));
    AppendMenu(m, MF_STRING, SC_SIZE, Pick(kTextSize, dbcs));
    AppendMenu(m, MF_STRING, SC_MINIMIZE, Pick(kTextMinimize, dbcs));
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, Pick(kTextMaximize, dbcs));
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, Pick(kTextClose, dbcs));
    M(m)->systemOf = hwnd;
    sys[hwnd] = m;
    return m;
}

int GetMenuItemCount(HMENU menu)
{
    Menu* m = M(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos)
{
    Menu* m = M(menu);
    if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size()) return 0xFFFF;
    const MenuItem& it = m->items[static_cast<std::size_t>(pos)];
    // 0xFFFF tells popups and missing positions from commands, as a popup's id is a menu handle.
    return (it.flags & MF_POPUP) ? 0xFFFF : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuItem* it = Find(menu, item, flags);
    if (!it) return 0xFFFF;
    UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBREAK |
                              MF_MENUBARBREAK | MF_HILITE | MF_BITMAP | MF_OWNERDRAW);
    if (it->flags & MF_POPUP) {
        Menu* sub = M(static_cast<HMENU>(it->id));
        // A popup answers with its item count in the high byte and its flags in the low one:
        // MF_POPUP alone with five items gives 0x0510.
        state = static_cast<UINT>((state & 0xFF) | ((sub ? sub->items.size() & 0xFF : 0) << 8));
    }
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    MenuItem* it = Find(menu, item, flags);
    if (!it) return 0;
    // Without a buffer the answer is the text's full length, not counting the terminating zero.
    if (!buffer || size <= 0) return static_cast<int>(it->text.size());
    // One byte is kept for the zero: a size of 5 turns "Restore" into "Rest" and returns 4.
    int n = std::min<int>(static_cast<int>(it->text.size()), size - 1);
    std::memcpy(buffer, it->text.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idNewItem, LPCSTR newItem)
{
    Menu* m = M(menu);
    if (!m) return FALSE;
    m->items.push_back(MakeItem(flags, idNewItem, newItem));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR newItem)
{
    Menu* owner = nullptr;
    std::size_t index = 0;
    if (flags & MF_BYPOSITION) {
        owner = M(menu);
        if (!owner) return FALSE;
        index = std::min<std::size_t>(position, owner->items.size());  // -1 and beyond append
    } else if (!Find(menu, position, flags, &owner, &index)) {
        // An unknown command id appends to the given menu itself, not to one of its popups.
        return AppendMenu(menu, flags, idNewItem, newItem);
    }
    // owner is the menu that holds the item found, which may be a popup below the one passed in.
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), MakeItem(flags, idNewItem, newItem));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR newItem)
{
    // The whole item is replaced, so a check mark or grey state is lost unless flags sets it
    // again.
    MenuItem* it = Find(menu, position, flags);
    if (!it) return FALSE;
    // A popup replaced by a plain item stays the caller's to destroy.
    *it = MakeItem(flags, idNewItem, newItem);
    return TRUE;
}

static BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroy)
{
    Menu* owner = nullptr;
    std::size_t index = 0;
    if (!Find(menu, position, flags, &owner, &index)) return FALSE;
    // Copied, because the erase destroys the original while its flags and handle are still needed.
    MenuItem it = owner->items[index];
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    // The one difference between DeleteMenu and RemoveMenu: the latter leaves the popup alive for
    // the caller to use again or destroy.
    if (destroy && (it.flags & MF_POPUP)) DestroyMenu(static_cast<HMENU>(it.id));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, false); }

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    MenuItem* it = Find(menu, item, enable & MF_BYPOSITION);
    // -1 means no such item, while 0 is the valid former state of an enabled one.
    if (!it) return -1;
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are cleared before the new ones go in, so MF_ENABLED, which has neither, enables
    // the item.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

BOOL CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    MenuItem* it = Find(menu, item, check & MF_BYPOSITION);
    if (!it) return -1;
    UINT old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return static_cast<BOOL>(old);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite)
{
    MenuItem* it = Find(menu, item, hilite & MF_BYPOSITION);
    if (!it) return FALSE;
    it->flags = (it->flags & ~MF_HILITE) | (hilite & MF_HILITE);
    DrawMenuBar(hwnd);
    return TRUE;
}

void DrawMenuBar(HWND hwnd)
{
    if (Window* w = W(hwnd)) RedrawFrame(*w);
}
