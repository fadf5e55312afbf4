// The MDI client window, DefFrameProc, DefMDIChildProc and the MDI keys.
#include "platform/user/mdi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user/far_pointer.h"
#include "platform/user/nonclient_layout.h"

namespace {

// One entry per client window, made at WM_CREATE and erased at WM_NCDESTROY. The position in
// children decides a child's id (firstId + position) and its number in the popup, so a change to
// the list must be followed by renumber and refreshWindowMenu where they apply.
struct ClientState {
    HMENU windowMenu = 0;
    UINT firstId = 0;
    std::vector<HWND> children;  // in creation order
    HWND active = 0;
    bool maximised = false;
    int windowMenuBase = -1;  // position of our separator in the popup, -1 when none
};

// Allocated once and not freed, so it outlives other static objects at exit. References to entries
// survive the insertion of other clients, but not the erasure of their own.
std::unordered_map<HWND, ClientState>& clients()
{
    static auto* m = new std::unordered_map<HWND, ClientState>;
    return *m;
}

ClientState* stateOf(HWND client)
{
    auto it = clients().find(client);
    return it == clients().end() ? nullptr : &it->second;
}

int captionHeight() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

// Rebuilds the child list at the end of the "Window" popup.
void refreshWindowMenu(ClientState& s)
{
    if (!s.windowMenu) return;
    if (s.windowMenuBase >= 0) {
        // Deleting at the same position moves the later items down. With the separator at 4 and
        // two children behind it, position 4 is deleted three times; anything else added behind
        // the separator goes too.
        while (GetMenuItemCount(s.windowMenu) > s.windowMenuBase)
            DeleteMenu(s.windowMenu, static_cast<UINT>(s.windowMenuBase), MF_BYPOSITION);
        s.windowMenuBase = -1;
    }
    if (s.children.empty()) return;
    s.windowMenuBase = GetMenuItemCount(s.windowMenu);
    AppendMenu(s.windowMenu, MF_SEPARATOR, 0, nullptr);
    // Nine entries at most, so each has a one-digit mnemonic, "&1" to "&9".
    for (std::size_t i = 0; i < s.children.size() && i < 9; ++i) {
        char title[96];
        GetWindowText(s.children[i], title, sizeof title);
        std::string text = "&" + std::to_string(i + 1) + " " + title;
        UINT id = s.firstId + static_cast<UINT>(i);
        AppendMenu(s.windowMenu, MF_STRING | (s.children[i] == s.active ? MF_CHECKED : 0), id, text.c_str());
    }
}

// Closes the gap a removed child leaves: with firstId 100, removing the second of three turns ids
// 100 and 102 into 100 and 101. DefFrameProc relies on this when it turns an id back into a
// position.
void renumber(ClientState& s)
{
    for (std::size_t i = 0; i < s.children.size(); ++i)
        SetWindowWord(s.children[i], GWW_ID, static_cast<WORD>(s.firstId + i));
}

void fillClient(HWND client, HWND child)
{
    RECT rc;
    GetClientRect(client, &rc);
    MoveWindow(child, 0, 0, rc.right, rc.bottom, TRUE);
}

void activate(HWND client, ClientState& s, HWND child)
{
    // An already active child only gets the focus back; no activation messages are repeated.
    if (child == s.active) {
        if (child) SetFocus(child);
        return;
    }
    HWND old = s.active;
    // Recorded before any message goes out, so when one of the calls below leads back here for the
    // same child, it ends in the early return above.
    s.active = child;
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELONG(child, old));
    }
    if (child) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // The maximised state belongs to the client and passes from child to child, so the newly
        // active one is stretched to fill it.
        if (s.maximised) fillClient(client, child);
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELONG(child, old));
        SetFocus(child);
    }
    // Comes last, when s.active is settled, to move the check mark.
    refreshWindowMenu(s);
}

HWND createChild(HWND client, ClientState& s, const MDICREATESTRUCT& mcs)
{
    RECT rc;
    GetClientRect(client, &rc);
    int step = captionHeight();
    int n = static_cast<int>(s.children.size());
    // Default places step down and right by the caption height and wrap at half the client. With
    // step 24 and a client of 400 by 300, child 3 goes to 72, 72 and child 9 to 216 % 200 = 16,
    // 216 % 150 = 66. The max keeps an empty client from causing a division by zero.
    int x = mcs.x == CW_USEDEFAULT ? (n * step) % std::max(1, rc.right / 2) : mcs.x;
    // A default x decides for y too, whatever y holds; cx does the same for cy below.
    int y = mcs.x == CW_USEDEFAULT ? (n * step) % std::max(1, rc.bottom / 2) : mcs.y;
    int cx = mcs.cx == CW_USEDEFAULT ? rc.right * 3 / 4 : mcs.cx;
    int cy = mcs.cx == CW_USEDEFAULT ? rc.bottom * 3 / 4 : mcs.cy;
    // The caller's style adds only the minimised and maximised states and the scroll bars;
    // caption, frame and boxes are given to each child.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                  WS_MAXIMIZEBOX | (static_cast<DWORD>(mcs.style) & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL));
    UINT id = s.firstId + static_cast<UINT>(n);
    // The MDICREATESTRUCT goes along as the creation parameter, so the child can reach it during
    // WM_CREATE.
    HWND child = CreateWindow(mcs.szClass, mcs.szTitle, style, x, y, cx, cy, client, static_cast<HMENU>(id),
                              mcs.hOwner, const_cast<MDICREATESTRUCT*>(&mcs));
    if (!child) return 0;
    ClientState* again = stateOf(client);  // creation may have run other MDI calls
    // When the client's entry went away during creation, there is no list left to put the child
    // in. From here on, only the entry looked up again is used, not s.
    if (!again) return child;
    // Must come before the activation, which rebuilds the popup from this list.
    again->children.push_back(child);
    if (mcs.style & WS_MAXIMIZE || again->maximised) {
        again->maximised = true;
        fillClient(client, child);
    }
    ShowWindow(child, (mcs.style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE : SW_SHOW);
    activate(client, *again, child);
    return child;
}

void forget(HWND client, ClientState& s, HWND child)
{
    auto it = std::find(s.children.begin(), s.children.end(), child);
    // A child closed by WM_MDIDESTROY comes here twice, the second time from its own WM_DESTROY
    // through DefMDIChildProc; that call finds nothing and ends here.
    if (it == s.children.end()) return;
    std::size_t index = static_cast<std::size_t>(it - s.children.begin());
    s.children.erase(it);
    renumber(s);
    if (s.active == child) {
        // Cleared first, so that activate sends no deactivation messages to the child that is
        // leaving.
        s.active = 0;
        // The child that moved into the freed position follows: removing B from A, B, C activates
        // C, and removing C activates B.
        HWND next = s.children.empty() ? 0 : s.children[std::min(index, s.children.size() - 1)];
        if (next) activate(client, s, next);
    }
    if (s.children.empty()) s.maximised = false;
    // activate has done this already when a successor was found, but not when an inactive child or
    // the last one went.
    refreshWindowMenu(s);
}

std::vector<HWND> arrangeable(const ClientState& s)
{
    std::vector<HWND> out;
    for (HWND c : s.children)
        if (IsWindowVisible(c) && !IsIconic(c)) out.push_back(c);
    return out;
}

void tile(HWND client, ClientState& s)
{
    std::vector<HWND> wins = arrangeable(s);
    if (wins.empty()) return;
    // Cleared so that the next activation or size change does not stretch a child over the others.
    s.maximised = false;
    RECT rc;
    GetClientRect(client, &rc);
    int n = static_cast<int>(wins.size());
    int cols = 1;
    while (cols * cols < n) ++cols;
    int index = 0;
    for (int c = 0; c < cols; ++c) {
        // The first n % cols columns take one window more. Five windows need 3 columns, since 2 *
        // 2 < 5, and fill them with 2, 2 and 1.
        int inColumn = n / cols + (c < n % cols ? 1 : 0);
        // Both edges come from the same formula, so neighbours meet without gaps: a width of 100
        // in 3 columns gives the edges 0, 33, 66 and 100.
        int x0 = rc.right * c / cols, x1 = rc.right * (c + 1) / cols;
        for (int r = 0; r < inColumn; ++r, ++index) {
            int y0 = rc.bottom * r / inColumn, y1 = rc.bottom * (r + 1) / inColumn;
            if (IsZoomed(wins[index])) ShowWindow(wins[index], SW_RESTORE);
            MoveWindow(wins[index], x0, y0, x1 - x0, y1 - y0, TRUE);
        }
    }
}

void cascade(HWND client, ClientState& s)
{
    std::vector<HWND> wins = arrangeable(s);
    if (wins.empty()) return;
    s.maximised = false;
    RECT rc;
    GetClientRect(client, &rc);
    int step = captionHeight();
    int n = static_cast<int>(wins.size());
    // Each window is smaller by the steps of all the others, so the last still ends at the
    // client's edge: 400 wide, step 24 and 3 windows give 352. The lower bound of four steps keeps
    // many windows usable, though they may then reach past the edge.
    int cx = std::max(step * 4, rc.right - step * (n - 1));
    int cy = std::max(step * 4, rc.bottom - step * (n - 1));
    // The active child ends on top: the others first, in creation order.
    std::stable_partition(wins.begin(), wins.end(), [&](HWND h) { return h != s.active; });
    for (int i = 0; i < n; ++i) {
        if (IsZoomed(wins[i])) ShowWindow(wins[i], SW_RESTORE);
        MoveWindow(wins[i], i * step, i * step, cx, cy, TRUE);
        // Raising them one after another makes the stacking follow the loop's order.
        SetWindowPos(wins[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

void arrangeIcons(HWND client, ClientState& s)
{
    RECT rc;
    GetClientRect(client, &rc);
    // The slots a window takes when it is minimised: from the bottom left,
    // rows of them upwards.
    int w = GetSystemMetrics(SM_CXICONSPACING), h = GetSystemMetrics(SM_CYICONSPACING);
    int x = 0, y = ts::user::IconRowTop(rc.bottom);
    for (HWND c : s.children) {
        if (!IsIconic(c)) continue;
        SetWindowPos(c, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        x += w;
        // A slot that would not fit whole starts the next row: 200 wide with slots of 75 holds
        // two.
        if (x + w > rc.right) {
            x = 0;
            y -= h;
        }
    }
}

HWND nextChild(const ClientState& s, bool backwards)
{
    // With fewer than two children the active one is returned, and activate then only sets the
    // focus.
    if (s.children.size() < 2 || !s.active) return s.active;
    auto it = std::find(s.children.begin(), s.children.end(), s.active);
    std::size_t i = static_cast<std::size_t>(it - s.children.begin());
    std::size_t n = s.children.size();
    // Adding n before subtracting keeps the unsigned index from wrapping: from 0 backwards among 3
    // it is (0 + 3 - 1) % 3 = 2.
    return s.children[backwards ? (i + n - 1) % n : (i + 1) % n];
}

LRESULT ClientProc(HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ClientState* s = stateOf(client);
    switch (msg) {
    case WM_CREATE: {
        auto* cs = LParamToPtr<CREATESTRUCT>(lParam);
        auto* ccs = cs ? static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
        // The entry is made even without a CLIENTCREATESTRUCT, since the MDI messages below work
        // only on a client that has one.
        ClientState& st = clients()[client];
        if (ccs) {
            st.windowMenu = ccs->hWindowMenu;
            st.firstId = ccs->idFirstChild;
        }
        return 0;
    }
    case WM_NCDESTROY:
        // WM_NCDESTROY is a window's last message; until then, children being destroyed can still
        // find this entry through forget.
        clients().erase(client);
        return DefWindowProc(client, msg, wParam, lParam);
    }
    if (!s) return DefWindowProc(client, msg, wParam, lParam);
    switch (msg) {
    case WM_MDICREATE: {
        auto* mcs = LParamToPtr<MDICREATESTRUCT>(lParam);
        return mcs ? static_cast<LRESULT>(createChild(client, *s, *mcs)) : 0;
    }
    case WM_MDIDESTROY: {
        HWND child = static_cast<HWND>(wParam);
        // Forgotten before it is destroyed, so the next child is active by the time this window
        // disappears.
        forget(client, *s, child);
        if (IsWindow(child)) DestroyWindow(child);
        return 0;
    }
    case WM_MDIACTIVATE:
        if (IsWindow(static_cast<HWND>(wParam)) && GetParent(static_cast<HWND>(wParam)) == client)
            activate(client, *s, static_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE: return MAKELONG(s->active, s->maximised ? 1 : 0);
    case WM_MDINEXT: activate(client, *s, nextChild(*s, lParam != 0)); return 0;
    case WM_MDIMAXIMIZE:
        s->maximised = true;
        ShowWindow(static_cast<HWND>(wParam), SW_MAXIMIZE);
        fillClient(client, static_cast<HWND>(wParam));
        return 0;
    case WM_MDIRESTORE:
        s->maximised = false;
        ShowWindow(static_cast<HWND>(wParam), SW_RESTORE);
        return 0;
    case WM_MDITILE: tile(client, *s); return 0;
    case WM_MDICASCADE: cascade(client, *s); return 0;
    case WM_MDIICONARRANGE: arrangeIcons(client, *s); return 0;
    case WM_MDISETMENU: {
        HMENU old = GetMenu(GetParent(client));
        // The low word carries the frame's new menu, the high word the new "Window" popup; a zero
        // word leaves that part as it is.
        if (LOWORD(lParam)) SetMenu(GetParent(client), static_cast<HMENU>(LOWORD(lParam)));
        if (HIWORD(lParam)) {
            // The old position belongs to the former popup; kept, it would make the refresh delete
            // items of the new one.
            s->windowMenuBase = -1;
            s->windowMenu = static_cast<HMENU>(HIWORD(lParam));
            refreshWindowMenu(*s);
        }
        return old;
    }
    case WM_SIZE:
        if (s->maximised && s->active) fillClient(client, s->active);
        return DefWindowProc(client, msg, wParam, lParam);
    case WM_SETFOCUS:
        // Passes the focus on: DefFrameProc hands it to the client, and the client to its active
        // child.
        if (s->active) SetFocus(s->active);
        return 0;
    case WM_PARENTNOTIFY: return 0;
    }
    return DefWindowProc(client, msg, wParam, lParam);
}

// A window counts as an MDI child when its parent has a ClientState.
HWND clientOf(HWND child)
{
    HWND parent = GetParent(child);
    return stateOf(parent) ? parent : 0;
}

} // namespace

namespace ts::user {

void RegisterMDIClientClass()
{
    WNDCLASS have;
    if (GetClassInfo(0, "MDICLIENT", &have)) return;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ClientProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "MDICLIENT";
    RegisterClass(&wc);
}

HWND InactiveMDIChildOf(HWND hwnd)
{
    for (HWND h = hwnd; h; h = GetParent(h)) {
        // The climb from a control ends at the first MDI child met, active or not; outer levels
        // are not looked at.
        if (HWND client = clientOf(h)) return stateOf(client)->active == h ? 0 : h;
    }
    return 0;
}

} // namespace ts::user

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ClientState* s = client ? stateOf(client) : nullptr;
    switch (msg) {
    case WM_COMMAND:
        // A zero low word of lParam marks a command from a menu and not from a control. With
        // firstId 100 and three children, ids 100 to 102 are taken, and 101 activates the second.
        if (s && LOWORD(lParam) == 0 && wParam >= s->firstId && wParam < s->firstId + s->children.size()) {
            activate(client, *s, s->children[wParam - s->firstId]);
            return 0;
        }
        break;
    case WM_SIZE:
        if (client && wParam != SIZE_MINIMIZED) {
            RECT rc;
            GetClientRect(frame, &rc);
            MoveWindow(client, 0, 0, rc.right, rc.bottom, TRUE);
        }
        return 0;
    case WM_SETFOCUS:
        if (client) SetFocus(client);
        return 0;
    }
    return DefWindowProc(frame, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND client = clientOf(child);
    ClientState* s = client ? stateOf(client) : nullptr;
    switch (msg) {
    case WM_CLOSE:
        // Goes through the client, so that the list, the active child and the popup are brought up
        // to date along with the closing.
        if (client) SendMessage(client, WM_MDIDESTROY, child, 0);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by the system and must be masked before
        // comparing. The close is sent on as WM_CLOSE, which the child's own procedure can answer
        // first.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessage(child, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_CHILDACTIVATE:
    case WM_MOUSEACTIVATE:
        if (s && s->active != child) activate(client, *s, child);
        return msg == WM_MOUSEACTIVATE ? MA_ACTIVATE : 0;
    case WM_SETTEXT: {
        // The default handling stores the new title first; the refresh then reads it back with
        // GetWindowText.
        LRESULT r = DefWindowProc(child, msg, wParam, lParam);
        if (s) refreshWindowMenu(*s);
        return r;
    }
    case WM_DESTROY:
        // Catches children destroyed directly, without WM_MDIDESTROY.
        if (s) forget(client, *s, child);
        break;
    }
    return DefWindowProc(child, msg, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg)
{
    ClientState* s = client ? stateOf(client) : nullptr;
    if (!s || !msg || !s->active || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    if (!(GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
    if (msg->wParam == VK_F4) {
        // Sent as a system command, so it takes the same way as Close in the child's system menu.
        // TRUE tells the message loop that the key is used up.
        SendMessage(s->active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    if (msg->wParam == VK_F6) {
        activate(client, *s, nextChild(*s, (GetKeyState(VK_SHIFT) & 0x8000) != 0));
        return TRUE;
    }
    return FALSE;
}
