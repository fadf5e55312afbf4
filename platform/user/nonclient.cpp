// The frame of a window, drawn in the look of the old desktop, hit testing,
// and moving and sizing with the mouse.
#include <algorithm>

#include "platform/user/cursor.h"
#include "platform/user/draw_util.h"
#include "platform/user/input_queue.h"
#include "platform/user/nonclient_layout.h"

namespace ts::user {

// These three are defined elsewhere and declared here by hand; they must stay in namespace
// ts::user, outside the unnamed namespace, to link.
void DrawMenuBarIn(HDC hdc, Window& w, const Rect& bar);
void DrawScrollBarIn(HDC hdc, Window& w, int bar, const Rect& r);
MINMAXINFO MinMaxOf(Window& w);

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// An empty rect in the layout means the window has no such box, so each one is tested before it is
// drawn. Coordinates are relative to the window's top left corner, as in NcLayout.
void DrawCaptionBoxes(HDC hdc, const Window& w, const NcLayout& l)
{
    if (!l.sysBox.empty()) {
        Rect b = l.sysBox;
        FillSolid(hdc, b, GetSysColor(COLOR_BTNFACE));
        // The last column of the system box becomes the black line that parts it from the caption
        // text.
        FillSolid(hdc, {b.right - 1, b.top, b.right, b.bottom}, kBlack);
        // The bar is three rows high: with a box from 0 to 18, cy is 9 and rows 8 to 10 are filled
        // white. The black frame then covers the outer two, leaving one white row inside.
        int cy = (b.top + b.bottom) / 2;
        FillSolid(hdc, {b.left + 3, cy - 1, b.right - 4, cy + 2}, RGB(255, 255, 255));
        FrameSolid(hdc, {b.left + 3, cy - 1, b.right - 4, cy + 2}, kBlack);
    }
    if (!l.minBox.empty()) {
        RaisedBox(hdc, l.minBox);
        // Painted after RaisedBox, because it covers the box's own left column with the dividing
        // line.
        FillSolid(hdc, {l.minBox.left, l.minBox.top, l.minBox.left + 1, l.minBox.bottom}, kBlack);
        Arrow(hdc, l.minBox, 1, kBlack);
    }
    if (!l.maxBox.empty()) {
        RaisedBox(hdc, l.maxBox);
        FillSolid(hdc, {l.maxBox.left, l.maxBox.top, l.maxBox.left + 1, l.maxBox.bottom}, kBlack);
        if (w.style & WS_MAXIMIZE) {
            Rect up = l.maxBox, down = l.maxBox;
            // A maximised window shows both arrows, each in its own half. For a box from 0 to 18
            // the upper half is 0 to 10 and the lower 9 to 18, sharing one row.
            up.bottom = (up.top + up.bottom) / 2 + 1;
            down.top = up.bottom - 1;
            Arrow(hdc, up, 0, kBlack);
            Arrow(hdc, down, 1, kBlack);
        } else {
            Arrow(hdc, l.maxBox, 0, kBlack);
        }
    }
}

// A minimised window: its icon centred at the top of its slot and its
// caption below, highlighted while the window is active.
void DrawIconic(HDC hdc, Window& w)
{
    const int width = w.rect.width();
    // The slot is wider than the icon, so the rest is filled to match what lies behind: the
    // workspace colour for a child, the desktop colour otherwise.
    FillSolid(
        hdc, {0, 0, width, w.rect.height()}, (w.style & WS_CHILD) ? GetSysColor(COLOR_APPWORKSPACE) : kDesktopColor);
    const Rect icon{(width - kIconSize) / 2, 0, (width - kIconSize) / 2 + kIconSize, kIconSize};
    if (w.cls->wc.hIcon) {
        DrawIcon(hdc, icon.left, icon.top, w.cls->wc.hIcon);
    } else {
        // A class without an icon gets a framed blank square, so the window can still be seen and
        // picked up.
        FillSolid(hdc, icon, GetSysColor(COLOR_WINDOW));
        FrameSolid(hdc, icon, kBlack);
    }
    if (w.text.empty()) return;
    // Two pixels of margin on each side of the text, but no wider than the slot. In a slot of 72,
    // text 50 wide gives a label of 54 starting at 9.
    const int textWidth = std::min(width, TextWidth(w.text) + 4);
    const Rect title{
        (width - textWidth) / 2, kIconSize + 1, (width - textWidth) / 2 + textWidth, kIconSize + kIconTitleHeight};
    const bool active = w.ncActive;
    FillSolid(hdc, title, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    DrawLabel(hdc, title, w.text, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT),
        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

// Paints only the visible part of the window outside its client area. The layout is
// window-relative and the region is in screen coordinates, so the client rect is offset before it
// is subtracted, and the DC has its origin at the window's corner. Every return after ScreenDC
// must release the DC.
void DrawNonClient(Window& w)
{
    RectSet vis = VisibleRegion(w, false);
    if (vis.empty()) return;
    Rect ws = WindowRectScreen(w);
    NcLayout l = LayoutOf(w);
    // A minimised window has no client area to spare; DrawIconic covers the whole rect.
    if (!(w.style & WS_MINIMIZE)) vis.subtract(l.client.offset(ws.left, ws.top));
    if (vis.empty()) return;
    HDC hdc = ScreenDC(ws.left, ws.top, vis);
    if (w.style & WS_MINIMIZE) {
        DrawIconic(hdc, w);
        ReleaseScreenDC(hdc);
        return;
    }
    bool active = w.ncActive;
    Rect all{0, 0, w.rect.width(), w.rect.height()};
    if (l.frame > 0) {
        FrameSolid(hdc, all, GetSysColor(COLOR_WINDOWFRAME));
        if (l.frame > 1) {
            COLORREF border = GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
            // Ring 0 has the window frame colour, the last ring is black and those between take
            // the border colour. A frame of 4 colours rings 1 and 2 and blackens 3; a frame of 2
            // skips this loop.
            for (int i = 1; i < l.frame - 1; ++i) FrameSolid(hdc, {i, i, all.right - i, all.bottom - i}, border);
            int f = l.frame - 1;
            FrameSolid(hdc, {f, f, all.right - f, all.bottom - f}, kBlack);
            if (l.thick) {
                // The notches that mark the corners of a sizing frame.
                int c = kCaptionButton + l.frame;
                // Each corner has two notches, one across each side, at distance c from the
                // corner. HitTest uses the same c, so the marks show where a corner hit turns into
                // a side hit.
                FillSolid(hdc, {c, 0, c + 1, l.frame}, kBlack);
                FillSolid(hdc, {all.right - c - 1, 0, all.right - c, l.frame}, kBlack);
                FillSolid(hdc, {c, all.bottom - l.frame, c + 1, all.bottom}, kBlack);
                FillSolid(hdc, {all.right - c - 1, all.bottom - l.frame, all.right - c, all.bottom}, kBlack);
                FillSolid(hdc, {0, c, l.frame, c + 1}, kBlack);
                FillSolid(hdc, {0, all.bottom - c - 1, l.frame, all.bottom - c}, kBlack);
                FillSolid(hdc, {all.right - l.frame, c, all.right, c + 1}, kBlack);
                FillSolid(hdc, {all.right - l.frame, all.bottom - c - 1, all.right, all.bottom - c}, kBlack);
            }
        }
    }
    if (!l.caption.empty()) {
        FillSolid(hdc, l.caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        // Rects exclude their bottom row, so the row at caption.bottom is still free; the layout
        // keeps it for this line.
        FillSolid(hdc, {l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1}, kBlack);
        Rect text = l.caption;
        // The title is centred between the boxes, not over the whole caption. The minimise box
        // lies left of the maximise box, so it sets the right limit when both exist.
        if (!l.sysBox.empty()) text.left = l.sysBox.right;
        if (!l.minBox.empty()) text.right = l.minBox.left;
        else if (!l.maxBox.empty()) text.right = l.maxBox.left;
        DrawLabel(hdc, text, w.text, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT),
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        DrawCaptionBoxes(hdc, w, l);
    }
    if (!l.menuBar.empty()) {
        DrawMenuBarIn(hdc, w, l.menuBar);
        FillSolid(hdc, {l.menuBar.left, l.menuBar.bottom, l.menuBar.right, l.menuBar.bottom + 1}, kBlack);
    }
    if (!l.vscroll.empty()) DrawScrollBarIn(hdc, w, SB_VERT, l.vscroll);
    if (!l.hscroll.empty()) DrawScrollBarIn(hdc, w, SB_HORZ, l.hscroll);
    if (!l.sizeBox.empty()) FillSolid(hdc, l.sizeBox, GetSysColor(COLOR_BTNFACE));
    ReleaseScreenDC(hdc);
}

// Takes a screen point and tests it against the same layout that DrawNonClient paints, so what is
// seen and what is hit agree. The order matters: client first, then frame, then the boxes before
// the caption that contains them.
LRESULT HitTest(const Window& w, int sx, int sy)
{
    Rect ws = WindowRectScreen(w);
    if (!ws.contains(sx, sy)) return HTNOWHERE;
    // The whole slot, icon and title alike, acts as a caption.
    if (w.style & WS_MINIMIZE) return HTCAPTION;
    int x = sx - ws.left, y = sy - ws.top;
    NcLayout l = LayoutOf(w);
    if (l.client.contains(x, y)) return HTCLIENT;
    int width = ws.width(), height = ws.height();
    if (l.frame > 0 && (x < l.frame || y < l.frame || x >= width - l.frame || y >= height - l.frame)) {
        // A frame that can't size the window, or one that is maximised, gives a plain border hit.
        if (!l.thick || (w.style & WS_MAXIMIZE)) return HTBORDER;
        // Corners reach c pixels along each side. If the frame is 4 and the button 18, c is 22, so
        // a point at x 10, y 2 is HTTOPLEFT and one at x 30, y 2 is HTTOP. In a window too narrow
        // for both corners, left and top win.
        int c = kCaptionButton + l.frame;
        bool left = x < c, right = x >= width - c, top = y < c, bottom = y >= height - c;
        if (y < l.frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (y >= height - l.frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (x < l.frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (l.sysBox.contains(x, y)) return HTSYSMENU;
    if (l.minBox.contains(x, y)) return HTMINBUTTON;
    if (l.maxBox.contains(x, y)) return HTMAXBUTTON;
    // The <= takes in the dividing line below the caption, which contains() would leave out.
    if (!l.caption.empty() && y >= l.caption.top && y <= l.caption.bottom) return HTCAPTION;
    if (l.menuBar.contains(x, y)) return HTMENU;
    if (l.vscroll.contains(x, y)) return HTVSCROLL;
    if (l.hscroll.contains(x, y)) return HTHSCROLL;
    if (l.sizeBox.contains(x, y)) return l.thick ? HTGROWBOX : HTNOWHERE;
    return HTNOWHERE;
}

namespace {

// Inverts the outline directly on the screen, clipped to nothing but the screen itself. Drawing
// the same rect with the same thickness again restores the pixels, so calls must come in pairs and
// nothing may repaint there in between.
void XorFrame(const Rect& r, int thickness)
{
    if (r.empty()) return;
    HDC hdc = ScreenDC(0, 0, RectSet(Rect{0, 0, S().screenW, S().screenH}));
    // The cap at half the size keeps opposite strips apart, since pixels inverted twice would
    // vanish from the outline.
    int t = std::min({thickness, r.width() / 2, r.height() / 2});
    t = std::max(t, 1);
    PatBlt(hdc, r.left, r.top, r.width(), t, DSTINVERT);
    PatBlt(hdc, r.left, r.bottom - t, r.width(), t, DSTINVERT);
    // The side strips leave out the corners already done by the top and bottom ones. For a height
    // of 50 and t of 4 they are 42 high.
    PatBlt(hdc, r.left, r.top + t, t, r.height() - 2 * t, DSTINVERT);
    PatBlt(hdc, r.right - t, r.top + t, t, r.height() - 2 * t, DSTINVERT);
    ReleaseScreenDC(hdc);
}

// Which edges a sizing hit moves: left, top, right, bottom.
void EdgesOf(int hit, bool& l, bool& t, bool& r, bool& b)
{
    l = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    r = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT || hit == HTGROWBOX;
    t = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    b = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT || hit == HTGROWBOX;
}

} // namespace

// Moving (SC_MOVE) or sizing (SC_SIZE + edge) with a grey outline that
// follows the mouse; the window is placed when the button comes up, and
// Esc puts everything back.
void TrackMoveSize(HWND hwnd, WPARAM command, int sx, int sy)
{
    Window* w = W(hwnd);
    if (!w || (w->style & WS_MAXIMIZE)) return;
    bool moving = (command & 0xFFF0) == SC_MOVE;
    // The low four bits of SC_SIZE count edges from 1 for HTLEFT, so 8 gives HTBOTTOMRIGHT.
    // NonClientButtonDown builds the code the same way.
    int hit = moving ? HTCAPTION : static_cast<int>(command & 0x000F) + HTLEFT - 1;
    // No edge given means sizing from the bottom right corner.
    if (!moving && (command & 0x000F) == 0) hit = HTBOTTOMRIGHT;
    if (!moving && !(w->style & WS_THICKFRAME)) return;
    MINMAXINFO mm = moving ? MINMAXINFO{} : MinMaxOf(*w);
    // The handle is looked up afresh after MinMaxOf, and again on each turn of the loop, so that a
    // window destroyed meanwhile isn't used.
    if (!(w = W(hwnd))) return;
    Rect start = WindowRectScreen(*w);
    // Tracking runs in screen coordinates, but a child is placed relative to its parent's client
    // area. This origin is subtracted at the end; it stays zero for a top-level window.
    Rect parentOrigin{0, 0, 0, 0};
    if (!IsTopLevel(*w) && W(w->parent)) parentOrigin = ClientRectScreen(*W(w->parent));
    bool el, et, er, eb;
    EdgesOf(hit, el, et, er, eb);
    int thickness = moving ? 2 : std::max(2, FrameThickness(w->style, w->exStyle));
    Rect cur = start;
    XorFrame(cur, thickness);
    SetRawInputTarget(hwnd);
    // Two edges that meet at top left or bottom right take the NWSE cursor, the other two corners
    // NESW.
    SetCursor(LoadCursor(0, moving ? IDC_SIZE : (el || er) && (et || eb) ? ((el && et) || (er && eb) ? IDC_SIZENWSE : IDC_SIZENESW)
                                                   : (el || er) ? IDC_SIZEWE : IDC_SIZENS));
    bool done = false, cancel = false;
    int lastX = sx, lastY = sy;
    while (!done && W(hwnd)) {
        MSG m;
        if (!TakeRawInput(m)) {
            if (!GetCurrentTask()) break;
            WaitRawInput();
            // Another window may have taken the raw input during the wait, which ends the
            // tracking.
            if (S().rawTarget != hwnd) break;
            continue;
        }
        int mx = m.pt.x, my = m.pt.y;
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            if (m.wParam == VK_ESCAPE) cancel = done = true;
            else if (m.wParam == VK_RETURN) done = true;
            else if (m.wParam >= VK_LEFT && m.wParam <= VK_DOWN) {
                // An arrow key acts as a mouse move of 8 pixels from the last point. The range
                // test above relies on the key codes running left, up, right, down.
                mx = lastX + (m.wParam == VK_LEFT ? -8 : m.wParam == VK_RIGHT ? 8 : 0);
                my = lastY + (m.wParam == VK_UP ? -8 : m.wParam == VK_DOWN ? 8 : 0);
            } else continue;
        } else if (m.message == WM_LBUTTONUP) {
            done = true;
        } else if (m.message != WM_MOUSEMOVE) {
            continue;
        }
        lastX = mx;
        lastY = my;
        // The offset is measured from the first point and applied to the start rect, not to the
        // last outline. Thus a pointer that overshoots a limit must come back to it before the
        // edge moves again.
        int dx = mx - sx, dy = my - sy;
        Rect next = start;
        if (moving) next = start.offset(dx, dy);
        else {
            // The opposite edge stays fixed and the limits are turned into positions for the
            // moving one. With a start from 100 to 300, a minimum of 120 and a maximum of 600,
            // left stays between -300 and 180.
            if (el) next.left = std::clamp(start.left + dx, start.right - mm.ptMaxTrackSize.x, start.right - mm.ptMinTrackSize.x);
            if (er) next.right = std::clamp(start.right + dx, start.left + mm.ptMinTrackSize.x, start.left + mm.ptMaxTrackSize.x);
            if (et) next.top = std::clamp(start.top + dy, start.bottom - mm.ptMaxTrackSize.y, start.bottom - mm.ptMinTrackSize.y);
            if (eb) next.bottom = std::clamp(start.bottom + dy, start.top + mm.ptMinTrackSize.y, start.top + mm.ptMaxTrackSize.y);
        }
        // Redrawing only on a change avoids flicker; the old outline must be erased before cur is
        // replaced.
        if (!(next == cur)) {
            XorFrame(cur, thickness);
            cur = next;
            XorFrame(cur, thickness);
        }
    }
    // Takes the last outline off the screen on every way out of the loop, before SetWindowPos
    // changes what lies under it.
    XorFrame(cur, thickness);
    // Cleared only while it is still ours, so a target set by another window is left alone.
    if (S().rawTarget == hwnd) SetRawInputTarget(0);
    if (!W(hwnd) || cancel || cur == start) return;
    Rect local = cur.offset(-parentOrigin.left, -parentOrigin.top);
    SetWindowPos(hwnd, 0, local.left, local.top, local.width(), local.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// A caption box follows the mouse while the button is down; true when the
// button came up over it.
bool TrackBox(HWND hwnd, LRESULT hit)
{
    SetRawInputTarget(hwnd);
    // The button has just gone down over the box, so it starts as inside.
    bool inside = true;
    for (;;) {
        MSG m;
        if (!TakeRawInput(m)) {
            if (!GetCurrentTask()) break;
            WaitRawInput();
            if (S().rawTarget != hwnd) return false;
            continue;
        }
        Window* w = W(hwnd);
        if (!w) return false;
        // Only mouse messages change the state; leaving the box and returning before release still
        // counts as a click.
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) inside = HitTest(*w, m.pt.x, m.pt.y) == hit;
        if (m.message == WM_LBUTTONUP) break;
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            inside = false;
            break;
        }
    }
    if (S().rawTarget == hwnd) SetRawInputTarget(0);
    return inside;
}

} // namespace

LRESULT NonClientButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam)
{
    Window* w = W(hwnd);
    if (!w) return 0;
    // The coordinates are signed 16-bit values: 0xFFF6 is -10, a point left of or above the
    // screen's origin.
    int sx = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    int sy = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)));
    // Sign extension lets negative hit codes compare properly with the HT constants.
    switch (static_cast<LRESULT>(static_cast<std::int16_t>(hit))) {
    case HTCAPTION:
        if (!(w->style & WS_MAXIMIZE)) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        return 0;
    case HTSYSMENU:
    // The hit code travels in the low bits of the command, telling the system box from the menu
    // bar.
    case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + static_cast<WPARAM>(hit), lParam); return 0;
    case HTMINBUTTON:
        if (TrackBox(hwnd, HTMINBUTTON)) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
        return 0;
    case HTMAXBUTTON:
        if (TrackBox(hwnd, HTMAXBUTTON))
            SendMessage(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case HTVSCROLL: ScrollBarTrack(hwnd, SB_VERT, sx, sy); return 0;
    case HTHSCROLL: ScrollBarTrack(hwnd, SB_HORZ, sx, sy); return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // Maps HTLEFT to 1 and HTBOTTOMRIGHT to 8, the edge codes that TrackMoveSize turns back
        // into hits.
        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + 1), lParam);
        return 0;
    case HTGROWBOX: SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (HTBOTTOMRIGHT - HTLEFT + 1), lParam); return 0;
    // Plain borders, the client area and points that hit nothing need no action here.
    default: return 0;
    }
}

} // namespace ts::user
