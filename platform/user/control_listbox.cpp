// LISTBOX: single and multiple selection, sorted lists, item data, owner-
// drawn fixed items (WM_MEASUREITEM once at creation, WM_DRAWITEM per item
// with ODS_SELECTED and ODS_FOCUS), the vertical scroll bar, keys and the
// mouse, and file lists by pattern (LB_DIR: directories as "[NAME]", drives
// as "[-c-]"). LBN_ notifications go to the parent with LBS_NOTIFY; a combo
// box's own list tells the combo box whatever its style.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/user/dialog_state.h"
#include "platform/user/draw_util.h"
#include "platform/user/window_state.h"

namespace ts::user {

namespace {

// One row of a list. Lists that hold strings fill text when the item is added; owner-drawn lists
// without LBS_HASSTRINGS leave it empty and put the caller's value in data.
struct Item {
    std::string text;
    DWORD data = 0;
    // Counts only in multiple-selection lists; a single-selection list goes by ListState::current
    // and leaves this flag alone.
    bool selected = false;
};

struct ListState {
    std::vector<Item> items;
    // -1 means no selection. Inserting or deleting above the selected item shifts the index, so it
    // keeps naming the same item.
    int current = -1;  // the selection of a single-selection list
    // Stays 0 in an empty list, so it has to pass Valid before it is used as an index.
    int caret = 0;     // the focus item
    // Index of the first row shown. Code may set it out of range as long as UpdateScrollBar runs
    // afterwards and clamps it.
    int top = 0;
    // Pixels per row. Both Measure and LB_SETITEMHEIGHT accept only 1 to 255.
    int itemHeight = 16;
    bool focused = false;
    HWND notify = 0;   // the combo box a dropped list belongs to
    bool pressed = false;  // a dropped list: the button went down in it
    // WS_VSCROLL as created: the bar comes and goes with the need for it,
    // and the style bit goes with the bar.
    bool scrollBar = false;
};

// State per window, added at WM_NCCREATE and erased at WM_NCDESTROY. A std::map keeps references
// to its entries valid while entries of other windows come and go, so a ListState& survives other
// lists being created during a nested SendMessage.
std::map<HWND, ListState>& Lists()
{
    static std::map<HWND, ListState> m;
    return m;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool Multi(HWND hwnd) { return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool OwnerDraw(HWND hwnd) { return (StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// A list that is not owner-drawn holds strings whatever LBS_HASSTRINGS says.
bool HasStrings(HWND hwnd) { return !OwnerDraw(hwnd) || (StyleOf(hwnd) & LBS_HASSTRINGS); }
int Count(const ListState& s) { return static_cast<int>(s.items.size()); }
bool Valid(const ListState& s, int i) { return i >= 0 && i < Count(s); }

// Counts whole rows only: a client area 100 pixels high with 16-pixel rows gives 6. The result is
// at least 1, even for a window with no height, so paging and scrolling by it always move.
int VisibleRows(HWND hwnd, const ListState& s)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, (r.bottom - r.top) / std::max(1, s.itemHeight));
}

// For a combo box's list the message carries id 0, with the list's handle in the low word of
// lParam and the code in the high word. LBS_NOTIFY is checked only when no combo box is set.
void Notify(HWND hwnd, const ListState& s, WORD code)
{
    if (s.notify) {
        SendMessage(s.notify, WM_COMMAND, 0, MAKELONG(hwnd, code));
        return;
    }
    if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, code);
}

// Brings top back into range and then shows it on the bar. Ten items with six visible rows give a
// largest top of 4. It has to run after any change to top, the item count, the row height or the
// window size; the clamp applies even to lists without a bar.
void UpdateScrollBar(HWND hwnd, ListState& s)
{
    int maxTop = std::max(0, Count(s) - VisibleRows(hwnd, s));
    s.top = std::clamp(s.top, 0, maxTop);
    if (s.scrollBar) {
        // No redraw here, since SetScrollPos on the next line repaints the bar once with both
        // values in place.
        SetScrollRange(hwnd, SB_VERT, 0, maxTop, FALSE);
        SetScrollPos(hwnd, SB_VERT, s.top, TRUE);
    }
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Scrolls by the least that brings item i fully into view. With 6 rows and top 0, item 8 gives top
// 3, so rows 3 to 8 show. An invalid index, such as the -1 of a cleared selection, leaves the
// scroll position as it was.
void ShowItem(HWND hwnd, ListState& s, int i)
{
    if (!Valid(s, i)) return;
    int rows = VisibleRows(hwnd, s);
    if (i < s.top) s.top = i;
    else if (i >= s.top + rows) s.top = i - rows + 1;
    UpdateScrollBar(hwnd, s);
}

// Client coordinates relative to top: with top 3 and 16-pixel rows, item 5 spans y 32 to 48. Items
// above top get negative values, and nothing here checks that the item exists or is visible.
Rect ItemRect(HWND hwnd, const ListState& s, int i)
{
    RECT r;
    GetClientRect(hwnd, &r);
    int y = (i - s.top) * s.itemHeight;
    return {r.left, y, r.right, y + s.itemHeight};
}

int Compare(const std::string& a, const std::string& b) { return text::CompareNoCase(a, b); }

// A negative position lets the list choose: the sorted place under LBS_SORT, otherwise the end.
// Returns the index used, or LB_ERR with nothing changed when the position is past the end.
int InsertAt(HWND hwnd, ListState& s, int at, LPARAM lParam)
{
    Item item;
    if (HasStrings(hwnd)) {
        const char* t = LParamToPtr<const char>(lParam);
        // The text is copied into the item, so the caller's buffer need not outlive the call;
        // ListFiles relies on this.
        item.text = t ? t : "";
    } else {
        item.data = static_cast<DWORD>(lParam);
    }
    if (at < 0) {
        at = Count(s);
        if ((StyleOf(hwnd) & LBS_SORT) && HasStrings(hwnd)) {
            // A linear walk that expects the items to be in order already. The <= test puts a new
            // item after those that compare equal, so duplicates keep the order they were added
            // in.
            at = 0;
            while (at < Count(s) && Compare(s.items[static_cast<std::size_t>(at)].text, item.text) <= 0) ++at;
        }
    }
    if (at > Count(s)) return LB_ERR;
    s.items.insert(s.items.begin() + at, std::move(item));
    // Keeps the same item selected: with item 3 current, an insertion at 3 or above it makes it 4.
    // Without a selection, -1 is below any position and stays.
    if (s.current >= at) ++s.current;
    UpdateScrollBar(hwnd, s);
    Redraw(hwnd);
    return at;
}

// Searches every item once, starting after the given index and wrapping round, so that item itself
// is tried last. With exact off, the wanted text need only match the start of an item.
int Find(const ListState& s, int after, const char* text, bool exact)
{
    if (!text) return LB_ERR;
    std::string want = text;
    int n = Count(s);
    for (int step = 1; step <= n; ++step) {
        // With 5 items and after 3 the order is 4, 0, 1, 2, 3; with after -1 it is 0 to 4. Adding
        // n before the second remainder keeps a negative start in range. An empty list never gets
        // here, so n is not zero.
        int i = ((after + step) % n + n) % n;
        const std::string& t = s.items[static_cast<std::size_t>(i)].text;
        bool hit = exact ? Compare(t, want) == 0 : (t.size() >= want.size() && Compare(t.substr(0, want.size()), want) == 0);
        if (hit) return i;
    }
    return LB_ERR;
}

// An invalid index clears the selection but leaves the caret and the scroll position. No
// notification is sent: Key, Click and WM_CHAR send their own, while LB_SETCURSEL and
// LB_SELECTSTRING stay silent.
void SelectSingle(HWND hwnd, ListState& s, int i)
{
    s.current = Valid(s, i) ? i : -1;
    if (s.current >= 0) s.caret = s.current;
    ShowItem(hwnd, s, s.current);
    Redraw(hwnd);
}

void Measure(HWND hwnd, ListState& s)
{
    if (!OwnerDraw(hwnd)) return;
    MEASUREITEMSTRUCT mi{};
    mi.CtlType = ODT_LISTBOX;
    mi.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    // Offered as the default, so a parent that does not fill in the structure leaves the height
    // unchanged.
    mi.itemHeight = static_cast<UINT>(s.itemHeight);
    RECT r;
    GetClientRect(hwnd, &r);
    mi.itemWidth = static_cast<UINT>(r.right);
    // SendMessage returns only after the parent has handled the message, so its answer can be read
    // from this local structure straight away.
    if (HWND p = GetParent(hwnd)) SendMessage(p, WM_MEASUREITEM, mi.CtlID, PtrToLParam(&mi));
    if (mi.itemHeight > 0 && mi.itemHeight < 256) s.itemHeight = mi.itemHeight;
}

// The index must be valid, as it is used without a check; the loop in Paint sees to that.
void DrawItem(HWND hwnd, HDC hdc, const ListState& s, int i)
{
    Rect r = ItemRect(hwnd, s, i);
    const Item& item = s.items[static_cast<std::size_t>(i)];
    bool selected = Multi(hwnd) ? item.selected : i == s.current;
    bool focusItem = s.focused && i == s.caret;
    if (OwnerDraw(hwnd)) {
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_LISTBOX;
        di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        di.itemID = static_cast<UINT>(i);
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = static_cast<UINT>((selected ? ODS_SELECTED : 0) | (focusItem ? ODS_FOCUS : 0));
        di.hwndItem = hwnd;
        di.hDC = hdc;
        di.rcItem = RECT{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                         static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)};
        di.itemData = item.data;
        SendMessage(GetParent(hwnd), WM_DRAWITEM, di.CtlID, PtrToLParam(&di));
        return;
    }
    if (selected) FillSolid(hdc, r, GetSysColor(COLOR_HIGHLIGHT));
    COLORREF ink = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    DrawLabel(hdc, r.offset(2, 0), item.text, ink, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    // Drawn last, or the highlight fill would cover the frame.
    if (focusItem) FrameSolid(hdc, r, GetSysColor(COLOR_BTNSHADOW));
}

void Paint(HWND hwnd, const ListState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The whole client area is filled here because WM_ERASEBKGND reports the background as done
    // without painting it. The system window colour serves when there is no brush.
    HBRUSH b = ParentBrush(hwnd, hdc, CTLCOLOR_LISTBOX);
    if (b) FillRect(hdc, &rc, b);
    else FillSolid(hdc, {rc.left, rc.top, rc.right, rc.bottom}, GetSysColor(COLOR_WINDOW));
    // One more than the whole rows, for the row cut off at the bottom: 100 pixels hold six
    // 16-pixel rows and 4 pixels of a seventh.
    int rows = VisibleRows(hwnd, s) + 1;
    for (int i = s.top; i < Count(s) && i < s.top + rows; ++i) DrawItem(hwnd, hdc, s, i);
    EndPaint(hwnd, &ps);
}

// Files, directories and drives as LB_DIR lists them.
int ListFiles(HWND hwnd, ListState& s, UINT attributes, const char* pattern)
{
    if (!pattern) return LB_ERR;
    bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
    // Becomes the index at which the last entry went in, and stays LB_ERR if nothing was added.
    int last = LB_ERR;
    auto add = [&](const std::string& text) {
        last = InsertAt(hwnd, s, -1, PtrToLParam(text.c_str()));
    };
    DOSFIND f{};
    BYTE want = static_cast<BYTE>(attributes & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_DIRECTORY | DDL_ARCHIVE));
    // Names are gathered first so that an unsorted list shows files, then directories, then
    // drives, whatever order the search returns them in.
    std::vector<std::string> files, dirs;
    if (DosFindFirst(pattern, want, &f) == 0) {
        do {
            std::string name = f.name;
            bool dir = (f.attrib & DDL_DIRECTORY) != 0;
            if (dir) {
                // The entry for the directory itself is dropped, while ".." is kept and appears as
                // "[..]".
                if (name != "." && (attributes & DDL_DIRECTORY)) dirs.push_back("[" + name + "]");
            } else if (!exclusive || (f.attrib & want & ~DDL_DIRECTORY)) {
                // Under DDL_EXCLUSIVE a file must carry at least one of the file attributes asked
                // for. With only DDL_DIRECTORY requested the mask is zero, so no file passes.
                files.push_back(name);
            }
        } while (DosFindNext(&f) == 0);
    }
    DosFindClose(&f);
    // DDL_EXCLUSIVE lists only the kinds asked for: no plain files unless a
    // file attribute is among them.
    bool plainFiles = !exclusive || (want & ~DDL_DIRECTORY);
    if (plainFiles)
        for (const std::string& n : files) add(n);
    for (const std::string& n : dirs) add(n);
    if (attributes & DDL_DRIVES)
        for (int d = 1; d <= 26; ++d) {
            DOSDISKFREE info{};
            // Drives count from 1, so 3 gives "[-c-]". A drive whose query fails is left out.
            if (DosGetDiskFree(d, &info) == 0) add(std::string("[-") + static_cast<char>('a' + d - 1) + "-]");
        }
    return last;
}

// Index -1 sets or clears every item; any other index outside the list changes no item.
void MultiSet(HWND hwnd, ListState& s, bool on, int index)
{
    if (index == -1)
        for (Item& it : s.items) it.selected = on;
    else if (Valid(s, index))
        s.items[static_cast<std::size_t>(index)].selected = on;
    Redraw(hwnd);
}

// In a single-selection list the keys move the selection and notify. In a multiple-selection list
// they move only the caret, without a notification, and the space bar toggles the item there.
void Key(HWND hwnd, ListState& s, WPARAM vk)
{
    int n = Count(s);
    if (n == 0) return;
    int from = Multi(hwnd) ? s.caret : s.current;
    int to = from;
    // One row less than a full page, so a row of the old view stays visible as a guide.
    int page = std::max(1, VisibleRows(hwnd, s) - 1);
    switch (vk) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_SPACE:
        if (Multi(hwnd) && Valid(s, s.caret)) {
            Item& it = s.items[static_cast<std::size_t>(s.caret)];
            it.selected = !it.selected;
            Redraw(hwnd);
            Notify(hwnd, s, LBN_SELCHANGE);
        }
        return;
    default: return;
    }
    to = std::clamp(to, 0, n - 1);
    // Without a selection from is -1: Down lands on item 0, Page Down with a page of 5 on item 4,
    // and Up or Page Up on item 0.
    if (from < 0) to = vk == VK_UP || vk == VK_PRIOR ? 0 : std::max(0, to);
    // A key that cannot move further, such as Down on the last item, sends no LBN_SELCHANGE.
    if (to == from) return;
    if (Multi(hwnd)) {
        s.caret = to;
        ShowItem(hwnd, s, to);
        Redraw(hwnd);
        return;
    }
    SelectSingle(hwnd, s, to);
    Notify(hwnd, s, LBN_SELCHANGE);
}

void Click(HWND hwnd, ListState& s, int y, bool dbl)
{
    // A combo box's list does not take the focus when clicked.
    if (GetFocus() != hwnd && !s.notify) SetFocus(hwnd);
    // With top 3 and 16-pixel rows, y 40 is item 3 + 2 = 5. A click below the last item fails the
    // next check and changes nothing.
    int i = s.top + y / std::max(1, s.itemHeight);
    if (!Valid(s, i)) return;
    // The first press of a double click arrived as WM_LBUTTONDOWN and has already selected the
    // item, so only the notification is left. Toggling again would undo it in a multiple-selection
    // list.
    if (dbl) {
        Notify(hwnd, s, LBN_DBLCLK);
        return;
    }
    if (Multi(hwnd)) {
        s.caret = i;
        Item& it = s.items[static_cast<std::size_t>(i)];
        it.selected = !it.selected;
        Redraw(hwnd);
    } else {
        SelectSingle(hwnd, s, i);
    }
    Notify(hwnd, s, LBN_SELCHANGE);
}

// Each case may push top out of range, and UpdateScrollBar puts it right: SB_BOTTOM sets it to the
// item count and gets the largest valid top. Codes not listed, such as SB_ENDSCROLL, do nothing.
void Scroll(HWND hwnd, ListState& s, WPARAM code, LPARAM lParam)
{
    int page = std::max(1, VisibleRows(hwnd, s) - 1);
    switch (code) {
    case SB_LINEUP: --s.top; break;
    case SB_LINEDOWN: ++s.top; break;
    case SB_PAGEUP: s.top -= page; break;
    case SB_PAGEDOWN: s.top += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: s.top = LOWORD(static_cast<DWORD>(lParam)); break;
    case SB_TOP: s.top = 0; break;
    case SB_BOTTOM: s.top = Count(s); break;
    default: return;
    }
    UpdateScrollBar(hwnd, s);
    Redraw(hwnd);
}

// The buffer must hold the text and its closing zero, one byte more than the length returned here
// and by LB_GETTEXTLEN. Lists without strings copy the 4-byte item value instead and return 4.
LRESULT CopyText(HWND hwnd, const ListState& s, int i, LPARAM lParam)
{
    if (!Valid(s, i)) return LB_ERR;
    const Item& it = s.items[static_cast<std::size_t>(i)];
    if (!HasStrings(hwnd)) {
        if (DWORD* out = LParamToPtr<DWORD>(lParam)) *out = it.data;
        return 4;
    }
    char* out = LParamToPtr<char>(lParam);
    if (!out) return LB_ERR;
    std::copy(it.text.begin(), it.text.end(), out);
    out[it.text.size()] = 0;
    return static_cast<LRESULT>(it.text.size());
}

LRESULT ListMessage(HWND hwnd, ListState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Read as a signed 16-bit number so that 0xFFFF becomes -1, which means the end for
    // LB_INSERTSTRING, the start for searches and no selection for LB_SETCURSEL.
    int index = static_cast<std::int16_t>(wParam);
    switch (msg) {
    case LB_ADDSTRING: return InsertAt(hwnd, s, -1, lParam);
    // A negative index is turned into the count here because InsertAt would take it as a request
    // for the sorted place.
    case LB_INSERTSTRING: return InsertAt(hwnd, s, index < 0 ? Count(s) : index, lParam);
    case LB_DELETESTRING:
        if (!Valid(s, index)) return LB_ERR;
        s.items.erase(s.items.begin() + index);
        // Deleting the selected item leaves no selection; with item 5 current, deleting item 2
        // makes it 4.
        if (s.current == index) s.current = -1;
        else if (s.current > index) --s.current;
        // The inner max keeps the upper bound at 0 when the list has just become empty, as
        // std::clamp needs its bounds in order.
        s.caret = std::clamp(s.caret, 0, std::max(0, Count(s) - 1));
        UpdateScrollBar(hwnd, s);
        Redraw(hwnd);
        return Count(s);
    case LB_RESETCONTENT:
        s.items.clear();
        s.current = -1;
        s.caret = s.top = 0;
        UpdateScrollBar(hwnd, s);
        Redraw(hwnd);
        return 0;
    case LB_GETCOUNT: return Count(s);
    case LB_SETCURSEL:
        if (Multi(hwnd)) return LB_ERR;
        SelectSingle(hwnd, s, index);
        return Valid(s, index) ? index : LB_ERR;
    case LB_GETCURSEL: return Multi(hwnd) ? s.caret : (s.current >= 0 ? s.current : LB_ERR);
    case LB_SETSEL:
        if (!Multi(hwnd)) return LB_ERR;
        // Here wParam is the on/off flag and the item comes in the low word of lParam, so index is
        // not used.
        MultiSet(hwnd, s, wParam != 0, static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))));
        return 0;
    case LB_GETSEL:
        if (!Valid(s, index)) return LB_ERR;
        return Multi(hwnd) ? s.items[static_cast<std::size_t>(index)].selected : index == s.current;
    case LB_GETSELCOUNT: {
        if (!Multi(hwnd)) return LB_ERR;
        return static_cast<LRESULT>(std::count_if(s.items.begin(), s.items.end(), [](const Item& i) { return i.selected; }));
    }
    case LB_GETSELITEMS: {
        if (!Multi(hwnd)) return LB_ERR;
        auto* out = LParamToPtr<std::int16_t>(lParam);
        int n = 0;
        // wParam is the number of entries the caller's array can take, and the loop stops there
        // even if more items are selected.
        for (int i = 0; i < Count(s) && n < wParam && out; ++i)
            if (s.items[static_cast<std::size_t>(i)].selected) out[n++] = static_cast<std::int16_t>(i);
        return n;
    }
    case LB_GETTEXT: return CopyText(hwnd, s, index, lParam);
    case LB_GETTEXTLEN:
        if (!Valid(s, index)) return LB_ERR;
        return HasStrings(hwnd) ? static_cast<LRESULT>(s.items[static_cast<std::size_t>(index)].text.size()) : 4;
    case LB_GETITEMDATA:
        if (!Valid(s, index)) return LB_ERR;
        return static_cast<LRESULT>(s.items[static_cast<std::size_t>(index)].data);
    case LB_SETITEMDATA:
        if (!Valid(s, index)) return LB_ERR;
        s.items[static_cast<std::size_t>(index)].data = static_cast<DWORD>(lParam);
        return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: return Find(s, index, LParamToPtr<const char>(lParam), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        int i = Find(s, index, LParamToPtr<const char>(lParam), false);
        if (i >= 0 && !Multi(hwnd)) SelectSingle(hwnd, s, i);
        return i;
    }
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX:
        // Any value will do, as UpdateScrollBar clamps it on the next line.
        s.top = index;
        UpdateScrollBar(hwnd, s);
        Redraw(hwnd);
        return 0;
    case LB_GETCARETINDEX: return s.caret;
    case LB_SETCARETINDEX:
        if (!Valid(s, index)) return LB_ERR;
        s.caret = index;
        ShowItem(hwnd, s, index);
        Redraw(hwnd);
        return 0;
    case LB_GETITEMHEIGHT: return s.itemHeight;
    case LB_SETITEMHEIGHT:
        if (LOWORD(static_cast<DWORD>(lParam)) == 0 || LOWORD(static_cast<DWORD>(lParam)) > 255) return LB_ERR;
        s.itemHeight = LOWORD(static_cast<DWORD>(lParam));
        UpdateScrollBar(hwnd, s);
        Redraw(hwnd);
        return 0;
    case LB_GETITEMRECT: {
        if (!Valid(s, index)) return LB_ERR;
        Rect r = ItemRect(hwnd, s, index);
        if (RECT* out = LParamToPtr<RECT>(lParam))
            *out = RECT{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                        static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)};
        return 1;
    }
    case LB_DIR: return ListFiles(hwnd, s, wParam, LParamToPtr<const char>(lParam));
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// Copies the state into parallel vectors, one entry per item. They must be empty on entry: items
// are appended, but the selected one is then marked by its own index. A multiple-selection list
// reports selection -1 and its choices only through the selected flags.
void ReadListBox(HWND hwnd, ControlInfo& out)
{
    auto it = Lists().find(hwnd);
    if (it == Lists().end()) return;
    const ListState& s = it->second;
    out.selection = Multi(hwnd) ? -1 : s.current;
    for (const Item& i : s.items) {
        out.items.push_back(i.text);
        out.itemData.push_back(i.data);
        out.selected.push_back(Multi(hwnd) ? i.selected : false);
    }
    if (!Multi(hwnd) && s.current >= 0) out.selected[static_cast<std::size_t>(s.current)] = true;
    out.topIndex = s.top;
    out.itemHeight = s.itemHeight;
}

Rect ListItemRectOf(HWND list, int index)
{
    auto it = Lists().find(list);
    if (it == Lists().end() || !Valid(it->second, index)) return {};
    const ListState& s = it->second;
    // Only fully visible rows count. With top 0 and six whole rows, item 6 gets an empty result
    // even if Paint shows part of it.
    if (index < s.top || index >= s.top + VisibleRows(list, s)) return {};
    return ItemRect(list, s, index);
}

// A dropped list tells the combo box `combo` instead of its parent.
void SetListOwner(HWND list, HWND combo)
{
    // The list must already have its state, that is, be past WM_NCCREATE; otherwise the call has
    // no effect.
    auto it = Lists().find(list);
    if (it != Lists().end()) it->second.notify = combo;
}

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        // The state has to exist before the lookup below. The message then goes on through
        // ListMessage to DefWindowProc like any other it does not handle.
        Lists()[hwnd] = ListState{};
        Lists()[hwnd].scrollBar = (StyleOf(hwnd) & WS_VSCROLL) != 0;
    }
    if (msg == WM_NCDESTROY) {
        Lists().erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto it = Lists().find(hwnd);
    if (it == Lists().end()) return DefWindowProc(hwnd, msg, wParam, lParam);
    ListState& s = it->second;
    switch (msg) {
    case WM_CREATE:
        // The row height must be settled first, since the scroll range is worked out from it.
        Measure(hwnd, s);
        UpdateScrollBar(hwnd, s);
        return 0;
    case WM_SIZE: UpdateScrollBar(hwnd, s); return 0;
    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = msg == WM_SETFOCUS;
        Redraw(hwnd);
        Notify(hwnd, s, s.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_KEYDOWN: Key(hwnd, s, wParam); return 0;
    case WM_CHAR: {
        // Control characters and the space are no search letters; the space bar is handled as a
        // key in Key.
        if (wParam <= ' ' || Multi(hwnd) || !HasStrings(hwnd)) return 0;
        char t[2] = {static_cast<char>(wParam), 0};
        // Starting after the current item lets a repeated letter step through all matches and wrap
        // round. If the current item is the only match, it is found again and nothing is sent.
        int i = Find(s, s.current, t, false);
        if (i >= 0 && i != s.current) {
            SelectSingle(hwnd, s, i);
            Notify(hwnd, s, LBN_SELCHANGE);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        RECT r;
        GetClientRect(hwnd, &r);
        if (s.notify && (MouseX(lParam) < 0 || MouseY(lParam) < 0 || MouseX(lParam) >= r.right || MouseY(lParam) >= r.bottom)) {
            // A dropped list holds the capture: a press on its own scroll
            // bar scrolls it, anywhere else outside closes it.
            POINT at{static_cast<std::int16_t>(MouseX(lParam)), static_cast<std::int16_t>(MouseY(lParam))};
            // WM_NCHITTEST takes screen coordinates, while the mouse message gave client ones.
            ClientToScreen(hwnd, &at);
            if (SendMessage(hwnd, WM_NCHITTEST, 0, MAKELONG(at.x, at.y)) == HTVSCROLL) {
                ScrollBarTrack(hwnd, SB_VERT, at.x, at.y);
                return 0;
            }
            Notify(hwnd, s, LBN_SELCANCEL);
            return 0;
        }
        // Set only for presses inside the client area, since outside presses on a dropped list
        // have returned above. WM_LBUTTONUP needs it to accept the release.
        s.pressed = true;
        Click(hwnd, s, MouseY(lParam), false);
        return 0;
    }
    case WM_LBUTTONUP:
        // The release of the click that opened a dropped list is not a choice.
        if (s.notify && s.pressed) {
            // Cleared before notifying, so that one press leads to one kListDone even if the combo
            // box sends further messages from its handler.
            s.pressed = false;
            Notify(hwnd, s, kListDone);
        }
        return 0;
    case WM_LBUTTONDBLCLK: Click(hwnd, s, MouseY(lParam), true); return 0;
    case WM_VSCROLL: Scroll(hwnd, s, wParam, lParam); return 0;
    default: return ListMessage(hwnd, s, msg, wParam, lParam);
    }
}

} // namespace ts::user
