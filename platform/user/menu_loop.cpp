// Menu mode: the menu bar and its popups followed by mouse and keyboard
// (Alt or F10 to enter, mnemonics, arrows, Enter, Esc). The chosen command
// reaches the window as a posted WM_COMMAND (WM_SYSCOMMAND for the system
// menu) with lParam 0. Greyed items can be highlighted but not chosen.
#include <algorithm>
#include <cstring>

#include "platform/gdi/surface_dc.h"
#include "platform/user/draw_util.h"
#include "platform/user/input_queue.h"
#include "platform/user/menu_state.h"
#include "platform/user/nonclient_layout.h"
#include "platform/user/system.h"

namespace ts::user {

// Runs a modal loop that holds the owner's input until a command is chosen or the mode is left,
// then posts the choice. EnterMenuLoop and TrackPopupMenu put a MenuLoop on the stack; Run starts
// it from the menu bar, RunPopup from a free-standing popup. Both hand raw input to OnKey and
// OnMouse, which return true to end the loop. The open popups form a stack, open_, outermost
// first: OpenSub pushes, CloseFrom pops, and each entry keeps the screen bytes it covers. Messages
// sent to the owner on the way can destroy it, so both loops recheck it with W on each turn.
void SetBarHighlight(HWND hwnd, int item);
void DrawMenuItem(HDC hdc, const MenuItem& it, bool bar, bool selected);
HMENU SystemMenuOf(HWND hwnd);

namespace {

// The screen bytes under an open popup, put back when it closes.
struct SavedBits {
    Rect area;
    int byteLeft = 0, byteRight = 0;
    std::vector<std::uint8_t> bytes;
};

SavedBits SaveUnder(const Rect& r)
{
    gdi::Surface& s = gdi::Screen();
    SavedBits b;
    // Clipped to the screen first, so that the row and byte arithmetic below stays inside the
    // surface; a popup wholly off the screen saves nothing.
    b.area = Intersect(r, Rect{0, 0, s.width, s.height});
    if (b.area.empty()) return b;
    // Whole bytes are saved: the left edge rounds down, the right edge up. At 4 bits per pixel,
    // columns 5 to 10 give bytes 20 / 8 = 2 to (40 + 7) / 8 = 5, so three bytes a row. Pixels that
    // share an edge byte with the box are put back too.
    b.byteLeft = b.area.left * s.bitsPerPixel / 8;
    b.byteRight = std::min(s.stride, (b.area.right * s.bitsPerPixel + 7) / 8);
    for (int y = b.area.top; y < b.area.bottom; ++y)
        b.bytes.insert(b.bytes.end(), s.row(y) + b.byteLeft, s.row(y) + b.byteRight);
    return b;
}

void Restore(const SavedBits& b)
{
    if (b.area.empty()) return;
    gdi::Surface& s = gdi::Screen();
    // The rows lie packed in bytes without the surface's stride, so the read position advances by
    // the saved width, while s.row finds the target.
    std::size_t width = static_cast<std::size_t>(b.byteRight - b.byteLeft), at = 0;
    for (int y = b.area.top; y < b.area.bottom; ++y, at += width)
        std::memcpy(s.row(y) + b.byteLeft, b.bytes.data() + at, width);
}

// One level of the popup stack. A sel of -1 means that nothing in it is highlighted; saved must be
// taken before the popup is drawn.
struct OpenPopup {
    HMENU menu = 0;
    Rect box;
    int sel = -1;
    SavedBits saved;
};

class MenuLoop;
// The loops now alive, so that OpenMenus can report their popups. The pointers are not owned: the
// constructor adds a loop and the destructor removes it.
std::vector<MenuLoop*> g_loops;

// State of one stay in menu mode. The owner's window and menus are held as handles, not pointers,
// because code run by sent messages may destroy them.
class MenuLoop {
public:
    const std::vector<OpenPopup>& open() const { return open_; }
    MenuLoop(HWND owner, HMENU bar, bool sysOnly) : owner_(owner), bar_(bar), sysOnly_(sysOnly) { g_loops.push_back(this); }
    ~MenuLoop() { g_loops.erase(std::find(g_loops.begin(), g_loops.end(), this)); }
    // A copy would not be listed in g_loops, and its destructor would then pass end() to erase.
    MenuLoop(const MenuLoop&) = delete;
    MenuLoop& operator=(const MenuLoop&) = delete;

    // Returns true with the chosen item when one was chosen.
    bool Run(int startItem, bool openAtStart, int mnemonic, int sx, int sy, bool mouse);
    bool RunPopup(HMENU popup, int x, int y);
    UINT chosen = 0;
    bool chosenSys = false;

private:
    int BarCount() const;
    HMENU BarPopup(int item, bool& sys) const;
    Rect BarItemScreen(int item) const;
    int BarItemAt(int sx, int sy) const;
    void SelectBar(int item);
    void OpenBarPopup();
    void OpenSub(HMENU menu, int x, int y);
    void CloseFrom(std::size_t level);
    void DrawPopup(OpenPopup& p);
    void SelectIn(std::size_t level, int item);
    bool Choose(std::size_t level, int item);  // true when the loop ends
    bool OnKey(int vk);
    bool OnMouse(const MSG& m);
    int PopupAt(int sx, int sy, std::size_t& level) const;
    void MoveInPopup(OpenPopup& p, int step);

    HWND owner_;
    HMENU bar_;
    bool sysOnly_;
    // Set by RunPopup: there is no bar to step along or hit, and Esc on the outermost popup ends
    // the loop.
    bool popupOnly_ = false;
    int barSel_ = -2;   // -1: the system menu box; -2: nothing
    std::vector<OpenPopup> open_;
};

int MenuLoop::BarCount() const
{
    Menu* m = M(bar_);
    return m ? static_cast<int>(m->items.size()) : 0;
}

// A greyed title on the bar is highlighted but opens nothing.
HMENU MenuLoop::BarPopup(int item, bool& sys) const
{
    sys = item == -1;
    if (sys) return SystemMenuOf(owner_);
    Menu* m = M(bar_);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size())) return 0;
    const MenuItem& it = m->items[static_cast<std::size_t>(item)];
    if (it.flags & (MF_GRAYED | MF_DISABLED)) return 0;
    return (it.flags & MF_POPUP) ? static_cast<HMENU>(it.id) : 0;
}

Rect MenuLoop::BarItemScreen(int item) const
{
    Window* w = W(owner_);
    if (!w) return {};
    Rect ws = WindowRectScreen(*w);
    NcLayout l = LayoutOf(*w);
    if (item == -1) return l.sysBox.offset(ws.left, ws.top);
    Menu* m = M(bar_);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size())) return {};
    // Laid out anew on each call, so the answer fits the window's present size and the menu's
    // present items. The item rectangles are relative to the window, hence the offset to the
    // screen. This writes to the menu although the method is const.
    LayoutMenuBar(*m, l.menuBar);
    return m->items[static_cast<std::size_t>(item)].rect.offset(ws.left, ws.top);
}

int MenuLoop::BarItemAt(int sx, int sy) const
{
    // -3 means no hit. It differs from -1, the system menu box, and from the -2 that barSel_ uses
    // for no selection, so a miss cannot equal the current selection.
    if (popupOnly_) return -3;
    Window* w = W(owner_);
    if (w && (w->style & WS_SYSMENU) && BarItemScreen(-1).contains(sx, sy)) return -1;
    for (int i = 0; i < BarCount(); ++i)
        if (BarItemScreen(i).contains(sx, sy)) return i;
    return -3;
}

void MenuLoop::DrawPopup(OpenPopup& p)
{
    Menu* m = M(p.menu);
    if (!m) return;
    // The DC covers the whole screen with its origin at (0, 0), because LayoutPopup stores the
    // popup's item rectangles in screen coordinates.
    HDC hdc = ScreenDC(0, 0, RectSet(Rect{0, 0, S().screenW, S().screenH}));
    FillSolid(hdc, p.box, GetSysColor(COLOR_MENU));
    FrameSolid(hdc, p.box, RGB(0, 0, 0));
    for (std::size_t i = 0; i < m->items.size(); ++i) DrawMenuItem(hdc, m->items[i], false, static_cast<int>(i) == p.sel);
    ReleaseScreenDC(hdc);
}

void MenuLoop::OpenSub(HMENU menu, int x, int y)
{
    Menu* m = M(menu);
    if (!m) return;
    std::size_t parentIndex = 0;
    bool sys = false;
    if (open_.empty()) {
        // Called for its sys result alone; the returned handle is not needed. A bar selection of
        // -1 or -2 is sent as index 0.
        BarPopup(barSel_, sys);
        parentIndex = static_cast<std::size_t>(std::max(barSel_, 0));
    } else {
        parentIndex = static_cast<std::size_t>(std::max(open_.back().sel, 0));
    }
    // Sent before the layout, so that items the owner adds, removes or greys in answer are
    // measured and drawn as they then stand.
    SendMessage(owner_, WM_INITMENUPOPUP, menu, MAKELONG(static_cast<WORD>(parentIndex), sys ? 1 : 0));
    // The handler may have destroyed the menu, so the pointer from before the message must not be
    // used.
    if (!(m = M(menu))) return;
    OpenPopup p;
    p.menu = menu;
    Rect box = LayoutPopup(*m, x, y);
    // Keep it on the screen.
    int dx = std::min(0, S().screenW - box.right), dy = std::min(0, S().screenH - box.bottom);
    // The left and top edges win when the box does not fit. On a screen 640 wide, a box from 600
    // to 720 gets dx = -80, but one from 0 to 700 first gets -60 and is then held at 0. A box
    // starting at -20 is moved right by 20.
    dx = std::max(dx, -box.left);
    dy = std::max(dy, -box.top);
    // The layout is repeated instead of shifting the box alone, because the item rectangles used
    // for drawing and hit tests must move with it.
    if (dx || dy) box = LayoutPopup(*m, x + dx, y + dy);
    p.box = box;
    // Taken before DrawPopup. For a submenu the bytes include any part of its parent popup that it
    // overlaps.
    p.saved = SaveUnder(box);
    open_.push_back(std::move(p));
    DrawPopup(open_.back());
}

// Leaves levels 0 to level - 1 open; 0 closes everything. Popups go innermost first, since a later
// one may have saved pixels of an earlier one, and restoring in another order would bring back
// parts of a closed popup.
void MenuLoop::CloseFrom(std::size_t level)
{
    while (open_.size() > level) {
        Restore(open_.back().saved);
        open_.pop_back();
    }
}

void MenuLoop::SelectBar(int item)
{
    // Selecting the same item again is a no-op that leaves its popup open; a real change closes
    // the popups of the old item first.
    if (item == barSel_) return;
    CloseFrom(0);
    barSel_ = item;
    // The highlight call gets -1 both for the system menu box and for no selection.
    SetBarHighlight(owner_, item >= 0 ? item : -1);
}

void MenuLoop::OpenBarPopup()
{
    bool sys = false;
    HMENU popup = BarPopup(barSel_, sys);
    // Nothing opens for a greyed title or a plain command; callers test open_ afterwards to learn
    // whether a popup came up.
    if (!popup) return;
    Rect r = BarItemScreen(barSel_);
    OpenSub(popup, r.left, r.bottom + 1);
}

void MenuLoop::SelectIn(std::size_t level, int item)
{
    if (level >= open_.size()) return;
    // Done before the test for an unchanged item, so reselecting the parent item closes its
    // submenus.
    CloseFrom(level + 1);
    OpenPopup& p = open_[level];
    if (p.sel == item) return;
    p.sel = item;
    Menu* m = M(p.menu);
    if (m && item >= 0 && item < static_cast<int>(m->items.size())) {
        const MenuItem& it = m->items[static_cast<std::size_t>(item)];
        // Tells the owner what is highlighted: the id (for a submenu item, its popup handle) in
        // wParam, the item flags and the menu handle in lParam. Clearing the selection with an
        // index out of range sends nothing but still redraws.
        SendMessage(owner_, WM_MENUSELECT, static_cast<WPARAM>(it.id),
                    MAKELONG(static_cast<WORD>(it.flags), p.menu));
    }
    if (level < open_.size()) DrawPopup(open_[level]);
}

bool MenuLoop::Choose(std::size_t level, int item)
{
    if (level >= open_.size()) return false;
    Menu* m = M(open_[level].menu);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size())) return false;
    const MenuItem& it = m->items[static_cast<std::size_t>(item)];
    if (it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) return false;
    // A submenu item opens its popup and lets the loop go on. SelectIn comes first because it
    // closes any deeper popups; OpenSub then takes this level as the parent.
    if (it.flags & MF_POPUP) {
        SelectIn(level, item);
        Rect r = m->items[static_cast<std::size_t>(item)].rect;
        OpenSub(static_cast<HMENU>(it.id), r.right, r.top - 1);
        return false;
    }
    chosen = it.id;
    // Decided by the outermost popup, so a command from a submenu of the system menu also goes out
    // as WM_SYSCOMMAND.
    chosenSys = M(open_[0].menu) && M(open_[0].menu)->systemOf != 0;
    return true;
}

void MenuLoop::MoveInPopup(OpenPopup& p, int step)
{
    Menu* m = M(p.menu);
    if (!m || m->items.empty()) return;
    int n = static_cast<int>(m->items.size());
    int i = p.sel;
    // Steps with wrap-around past separators: with 4 items, 3 + 1 gives 8 % 4 = 0 and 0 - 1 gives
    // 3 % 4 = 3. From no selection, -1, a step of 1 lands on 0. Greyed items are not skipped. The
    // count of tries ends the search in a menu made of separators alone.
    for (int tries = 0; tries < n; ++tries) {
        i = (i + step + n) % n;
        if (i < 0) i = 0;
        if (!(m->items[static_cast<std::size_t>(i)].flags & MF_SEPARATOR)) break;
    }
    // The level is worked out from the element's address, so p must be an element of open_ and not
    // a copy.
    SelectIn(static_cast<std::size_t>(&p - open_.data()), i);
}

int MenuLoop::PopupAt(int sx, int sy, std::size_t& level) const
{
    // Searched from the innermost popup outwards, because a submenu drawn over its parent must get
    // the hit. The result is an item index, -1 inside a popup but on no item, or -2 outside; level
    // is left untouched for -2.
    for (std::size_t l = open_.size(); l-- > 0;) {
        const OpenPopup& p = open_[l];
        if (!p.box.contains(sx, sy)) continue;
        level = l;
        Menu* m = M(p.menu);
        if (!m) return -1;
        for (std::size_t i = 0; i < m->items.size(); ++i)
            if (m->items[i].rect.contains(sx, sy)) return static_cast<int>(i);
        return -1;
    }
    return -2;
}

bool MenuLoop::OnKey(int vk)
{
    Window* w = W(owner_);
    bool hasSys = w && (w->style & WS_SYSMENU) && !popupOnly_;
    int first = hasSys ? -1 : 0;
    int last = sysOnly_ ? -1 : BarCount() - 1;
    // Moves along the bar as a ring in which the system menu box, if there is one, stands at -1
    // before item 0. With three titles, right from 2 goes to -1 and left from -1 goes to 2. If a
    // popup was open, the new title's popup opens with an item highlighted.
    auto stepBar = [&](int step) {
        if (popupOnly_) return;
        int count = last - first + 1;
        if (count <= 0) return;
        bool wasOpen = !open_.empty();
        int next = barSel_ + step;
        if (next < first) next = last;
        if (next > last) next = first;
        SelectBar(next);
        if (wasOpen) {
            OpenBarPopup();
            if (!open_.empty()) MoveInPopup(open_[0], 1);
        }
    };
    switch (vk) {
    case VK_ESCAPE:
        // Goes back one level at a time. With a submenu open from the bar, two presses close the
        // popups and a third leaves with nothing chosen; a free-standing popup is not closed alone
        // but ends the loop.
        if (open_.size() > (popupOnly_ ? 1u : 0u)) CloseFrom(open_.size() - 1);
        else return true;
        return false;
    case VK_MENU:
    case VK_F10: return true;
    case VK_LEFT:
        if (open_.size() > 1) CloseFrom(open_.size() - 1);
        else stepBar(-1);
        return false;
    case VK_RIGHT: {
        if (!open_.empty()) {
            OpenPopup& p = open_.back();
            Menu* m = M(p.menu);
            if (m && p.sel >= 0 && (m->items[static_cast<std::size_t>(p.sel)].flags & MF_POPUP)) {
                // The result is dropped because Choose returns false for an MF_POPUP item, whether
                // or not its popup opens.
                Choose(open_.size() - 1, p.sel);
                if (!open_.empty()) MoveInPopup(open_.back(), 1);
                return false;
            }
        }
        stepBar(1);
        return false;
    }
    case VK_UP:
    case VK_DOWN:
        if (open_.empty()) {
            OpenBarPopup();
            if (!open_.empty()) MoveInPopup(open_[0], 1);
        } else {
            MoveInPopup(open_.back(), vk == VK_DOWN ? 1 : -1);
        }
        return false;
    case VK_RETURN:
        if (open_.empty()) {
            OpenBarPopup();
            if (!open_.empty()) MoveInPopup(open_[0], 1);
            return false;
        }
        // With nothing highlighted sel is -1, which Choose turns down, so Enter then keeps the
        // loop going.
        return Choose(open_.size() - 1, open_.back().sel);
    default: break;
    }
    // Mnemonics: in the innermost popup, else on the bar.
    int ch = (vk >= 'a' && vk <= 'z') ? vk - 32 : vk;
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) return false;
    if (!open_.empty()) {
        Menu* m = M(open_.back().menu);
        if (!m) return false;
        for (std::size_t i = 0; i < m->items.size(); ++i)
            if (MnemonicOf(m->items[i].text) == ch) {
                // Highlights the item even when Choose goes on to refuse it as greyed.
                SelectIn(open_.size() - 1, static_cast<int>(i));
                bool end = Choose(open_.size() - 1, static_cast<int>(i));
                if (!end && !open_.empty()) MoveInPopup(open_.back(), 1);
                return end;
            }
        return false;
    }
    Menu* bar = M(bar_);
    if (!bar) return false;
    for (std::size_t i = 0; i < bar->items.size(); ++i)
        if (MnemonicOf(bar->items[i].text) == ch) {
            SelectBar(static_cast<int>(i));
            if (bar->items[i].flags & MF_POPUP) {
                OpenBarPopup();
                if (!open_.empty()) MoveInPopup(open_[0], 1);
                return false;
            }
            if (bar->items[i].flags & (MF_GRAYED | MF_DISABLED)) return false;
            // chosenSys stays false here, so a command standing directly on the bar goes out as
            // WM_COMMAND.
            chosen = bar->items[i].id;
            return true;
        }
    return false;
}

bool MenuLoop::OnMouse(const MSG& m)
{
    int sx = m.pt.x, sy = m.pt.y;
    std::size_t level = 0;
    int item = PopupAt(sx, sy, level);
    if (item != -2) {
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONDOWN) {
            // An item whose submenu is already open is left alone, since SelectIn would close that
            // submenu as soon as the mouse moved over its parent.
            if (item >= 0 && !(open_[level].sel == item && level + 1 < open_.size())) {
                SelectIn(level, item);
                Menu* pm = M(open_[level].menu);
                if (pm && m.message == WM_LBUTTONDOWN && (pm->items[static_cast<std::size_t>(item)].flags & MF_POPUP))
                    Choose(level, item);
            }
        } else if (m.message == WM_LBUTTONUP && item >= 0) {
            return Choose(level, item);
        }
        return false;
    }
    int b = BarItemAt(sx, sy);
    if (b != -3) {
        if (m.message == WM_LBUTTONDOWN) {
            // A press on the title whose popup is open closes the popup but stays in menu mode
            // with the title highlighted.
            if (b == barSel_ && !open_.empty()) {
                CloseFrom(0);
                return false;
            }
            // An item of the bar without a popup is chosen on release.
            SelectBar(b);
            OpenBarPopup();
        } else if (m.message == WM_MOUSEMOVE && !open_.empty() && b != barSel_) {
            SelectBar(b);
            OpenBarPopup();
        } else if (m.message == WM_LBUTTONUP && b >= 0 && open_.empty()) {
            Menu* bar = M(bar_);
            if (bar && !(bar->items[static_cast<std::size_t>(b)].flags & (MF_POPUP | MF_GRAYED | MF_DISABLED))) {
                chosen = bar->items[static_cast<std::size_t>(b)].id;
                return true;
            }
        }
        return false;
    }
    // A press anywhere else leaves menu mode.
    return m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN;
}

bool MenuLoop::Run(int startItem, bool openAtStart, int mnemonic, int sx, int sy, bool mouse)
{
    SendMessage(owner_, WM_INITMENU, sysOnly_ ? SystemMenuOf(owner_) : bar_, 0);
    // From here the owner's task leaves its input to this loop; whatever was queued before is
    // taken over too.
    SetRawInputTarget(owner_);
    bool end = false;
    if (mouse) {
        // The press that starts the mode is played to OnMouse as an event of its own, so opening a
        // title works as it does inside the loop.
        MSG down{};
        down.message = WM_LBUTTONDOWN;
        down.pt = {static_cast<std::int16_t>(sx), static_cast<std::int16_t>(sy)};
        end = OnMouse(down);
    } else {
        SelectBar(startItem);
        if (mnemonic) end = OnKey(mnemonic);
        else if (openAtStart) {
            OpenBarPopup();
            if (!open_.empty()) MoveInPopup(open_[0], 1);
        }
    }
    while (!end && W(owner_)) {
        MSG m;
        // Messages other than key presses and mouse events, such as translated characters, are
        // taken off the queue here and dropped.
        if (!TakeRawInput(m)) {
            if (!GetCurrentTask() || S().rawTarget != owner_) break;
            WaitRawInput();
            // WaitRawInput also returns when the target is cleared, and another loop may have
            // claimed the input meanwhile; in both cases this loop has to stop.
            if (S().rawTarget != owner_) break;
            continue;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) end = OnKey(m.wParam);
        else if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) end = OnMouse(m);
    }
    bool picked = chosen != 0;
    CloseFrom(0);
    if (W(owner_)) SetBarHighlight(owner_, -1);
    // Released only while still held, so that a loop which has since claimed the input keeps it.
    if (S().rawTarget == owner_) SetRawInputTarget(0);
    return end && picked;
}

bool MenuLoop::RunPopup(HMENU popup, int x, int y)
{
    popupOnly_ = true;
    SendMessage(owner_, WM_INITMENU, popup, 0);
    SetRawInputTarget(owner_);
    OpenSub(popup, x, y);
    // OpenSub opens nothing if the menu was destroyed by the owner's handlers; the loop is then
    // skipped.
    bool end = open_.empty();
    while (!end && W(owner_)) {
        MSG m;
        if (!TakeRawInput(m)) {
            if (!GetCurrentTask() || S().rawTarget != owner_) break;
            WaitRawInput();
            if (S().rawTarget != owner_) break;
            continue;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) end = OnKey(m.wParam);
        else if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            // Lets the right button choose like the left. A right release outside the popup does
            // not end the loop, because OnMouse leaves on presses, not releases.
            if (m.message == WM_RBUTTONUP) m.message = WM_LBUTTONUP;
            end = OnMouse(m);
        }
    }
    CloseFrom(0);
    if (S().rawTarget == owner_) SetRawInputTarget(0);
    return chosen != 0;
}

} // namespace

std::vector<OpenMenuInfo> OpenMenus()
{
    std::vector<OpenMenuInfo> out;
    for (MenuLoop* loop : g_loops)
        for (const OpenPopup& p : loop->open()) {
            OpenMenuInfo info;
            info.menu = p.menu;
            info.box = ToRECT(p.box);
            info.selected = p.sel;
            if (Menu* m = M(p.menu))
                for (const MenuItem& it : m->items) info.items.push_back(ToRECT(it.rect));
            out.push_back(std::move(info));
        }
    return out;
}

bool MenuBarItemRect(HWND hwnd, int index, RECT& screen)
{
    Window* w = W(hwnd);
    if (!w || !M(w->menu)) return false;
    Menu& m = *M(w->menu);
    if (index < 0 || index >= static_cast<int>(m.items.size())) return false;
    Rect ws = WindowRectScreen(*w);
    // Refreshes the item rectangles before one is read. The output is written on success alone.
    LayoutMenuBar(m, LayoutOf(*w).menuBar);
    screen = ToRECT(m.items[static_cast<std::size_t>(index)].rect.offset(ws.left, ws.top));
    return true;
}

std::vector<MenuItemInfo> MenuItems(HMENU menu)
{
    std::vector<MenuItemInfo> out;
    Menu* m = M(menu);
    if (!m) return out;
    for (const MenuItem& it : m->items) {
        MenuItemInfo i;
        i.text = it.text;
        // The id field means two things, so it is split here: a popup item reports its handle and
        // an id of 0, other items the reverse.
        i.popup = (it.flags & MF_POPUP) ? static_cast<HMENU>(it.id) : 0;
        i.id = (it.flags & MF_POPUP) ? 0 : it.id;
        i.grey = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        i.checked = (it.flags & MF_CHECKED) != 0;
        i.separator = (it.flags & MF_SEPARATOR) != 0;
        out.push_back(std::move(i));
    }
    return out;
}

void EnterMenuLoop(HWND hwnd, bool byKeyboard, int key, int sx, int sy)
{
    Window* w = W(hwnd);
    if (!w || (w->style & WS_CHILD)) return;
    // A minimized window counts as having no bar, so menu mode then works with the system menu
    // alone.
    bool hasBar = w->menu && M(w->menu) && !(w->style & WS_MINIMIZE);
    bool hasSys = (w->style & WS_SYSMENU) != 0;
    if (!hasBar && !hasSys) return;
    MenuLoop loop(hwnd, hasBar ? w->menu : 0, !hasBar);
    bool picked = false;
    if (byKeyboard) {
        int start = hasBar ? 0 : -1;
        // Space opens the system menu at once. Another key is passed on as a mnemonic, and no key
        // just highlights the first title, or the system menu box when there is no bar.
        if (key == ' ' && hasSys) picked = loop.Run(-1, true, 0, 0, 0, false);
        else picked = loop.Run(start, false, key && key != ' ' ? key : 0, 0, 0, false);
    } else {
        picked = loop.Run(-2, false, 0, sx, sy, true);
    }
    // The owner may have been destroyed inside the loop. Posting comes after Run has closed the
    // popups and released the input, so the command's handler does not run inside menu mode.
    if (!picked || !W(hwnd)) return;
    if (loop.chosenSys) PostMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(loop.chosen), 0);
    else PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(loop.chosen), 0);
}

} // namespace ts::user

using namespace ts::user;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT FAR*)
{
    if (!M(menu) || !W(owner)) return FALSE;
    MenuLoop loop(owner, 0, false);
    // The popup is laid out once at the origin just to learn its width. For x = 300 and a width of
    // 120, right alignment starts it at 180 and centring at 240.
    if (flags & TPM_RIGHTALIGN) x -= LayoutPopup(*M(menu), 0, 0).width();
    else if (flags & TPM_CENTERALIGN) x -= LayoutPopup(*M(menu), 0, 0).width() / 2;
    if (loop.RunPopup(menu, x, y) && W(owner)) PostMessage(owner, WM_COMMAND, static_cast<WPARAM>(loop.chosen), 0);
    return TRUE;
}
