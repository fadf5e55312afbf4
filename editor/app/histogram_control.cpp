// "KVTADJ": the level dialog's histogram with its selectable range of levels.
#include <algorithm>
#include <map>

#include "editor/app/tone_controls.h"
#include "editor/app/tone_rules.h"

namespace tsedit {

namespace {

// State of one control, kept per window handle. hist is borrowed: nothing here frees it, so its
// owner must keep it alive as long as the control may paint.
struct Histogram {
    HISTDATA* hist = nullptr;
    COLORREF colour = RGB(0xC0, 0xC0, 0xC0);
    int start = 0, end = 0; // [start, end) of x, in either order while dragging
    bool selected = false;
};

std::map<HWND, Histogram>& Histograms()
{
    // A window procedure runs on the thread that created the window, so a map per thread finds its
    // own controls without locking.
    thread_local std::map<HWND, Histogram> all;
    return all;
}

int LevelAt(HWND hwnd, LPARAM lParam)
{
    RECT c;
    GetClientRect(hwnd, &c);
    // The signed cast matters while the mouse is captured: left of the control x is negative and
    // clamps to level 0. In a control 200 wide, x = 50 gives 64, and x = 200 gives 256, clamped to
    // 255.
    int x = std::int16_t(LOWORD(lParam));
    return std::clamp(c.right > 0 ? x * 256 / c.right : 0, 0, 255);
}

void Paint(HWND hwnd, const Histogram& h)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, HBRUSH(GetStockObject(WHITE_BRUSH)));
    int w = c.right, ht = c.bottom;
    if (h.hist && h.hist->counts) {
        HBRUSH bar = CreateSolidBrush(h.colour);
        for (int x = 0; x < 256; ++x) {
            // The bar height is used as a percentage of the control's height: 50 in a control 120
            // high draws 60 pixels.
            int height = HistogramBar(h.hist->counts[x], h.hist->total);
            if (!height) continue;
            // The maximum keeps each bar at least one pixel wide. In a control 128 wide, level 2
            // would run from 1 to 1 and is widened to 1 to 2.
            int left = x * w / 256, right = std::max(left + 1, (x + 1) * w / 256);
            RECT r{std::int16_t(left), std::int16_t(ht - height * ht / 100), std::int16_t(right), std::int16_t(ht)};
            FillRect(dc, &r, bar);
        }
        DeleteObject(bar);
    }
    // The range is inverted over the finished bars. This depends on the white fill above, since
    // inverting on top of an earlier inversion would cancel it.
    if (h.selected && h.start != h.end) {
        int a = std::min(h.start, h.end), b = std::max(h.start, h.end);
        RECT r{std::int16_t(a * w / 256), 0, std::int16_t(b * w / 256), std::int16_t(ht)};
        InvertRect(dc, &r);
    }
    EndPaint(hwnd, &ps);
}

// No background erase is asked for, because Paint fills the whole client area itself; this avoids
// flicker.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void ButtonDown(HWND hwnd, Histogram& h, WPARAM keys, int x)
{
    // The capture also marks the drag: moves and the button release are ignored without it.
    SetCapture(hwnd);
    if (!(keys & MK_SHIFT) || !h.selected) {
        h.start = h.end = x;
        h.selected = true;
    } else {
        // Shift extends an existing range. From 50 to 100, a click at 150 gives 50 to 150 and one
        // at 80 gives 50 to 80. A click at 20 makes 100 the fixed end, leaving start 100 and end
        // 20 until ButtonUp swaps them.
        if (h.start > h.end) std::swap(h.start, h.end);
        if (x < h.start) h.start = h.end;
        h.end = x;
    }
    Redraw(hwnd);
}

void ButtonUp(HWND hwnd, Histogram& h)
{
    if (GetCapture() == hwnd) ReleaseCapture();
    HWND dialog = GetParent(hwnd);
    // A click without a drag drops the selection and puts the edits back to the full range. Even
    // if the dialog then sends new ends, nothing is inverted while selected is false.
    if (h.start == h.end) {
        h.selected = false;
        SetDlgItemInt(dialog, ID_TONE_BLACK, 0, TRUE);
        SetDlgItemInt(dialog, ID_TONE_WHITE, 255, TRUE);
    } else {
        if (h.start > h.end) std::swap(h.start, h.end);
        // Both edits follow the range; the dialog moves the range's ends with
        // them, so they are written from a copy.
        int black = h.start, white = h.end;
        SetDlgItemInt(dialog, ID_TONE_BLACK, UINT(black), TRUE);
        SetDlgItemInt(dialog, ID_TONE_WHITE, UINT(white), TRUE);
    }
    Redraw(hwnd);
}

LRESULT HistogramProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: Histograms()[hwnd] = Histogram{}; return 0;
    case WM_DESTROY: Histograms().erase(hwnd); return 0;
    case WM_PAINT: Paint(hwnd, Histograms()[hwnd]); return 0;
    case WM_LBUTTONDOWN: ButtonDown(hwnd, Histograms()[hwnd], wParam, LevelAt(hwnd, lParam)); return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) {
            Histograms()[hwnd].end = LevelAt(hwnd, lParam);
            Redraw(hwnd);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) ButtonUp(hwnd, Histograms()[hwnd]);
        return 0;
    case HM_SETHIST:
        Histograms()[hwnd].hist = LParamToPtr<HISTDATA>(lParam);
        Redraw(hwnd);
        return 0;
    case HM_SETCOLOR:
        Histograms()[hwnd].colour = COLORREF(lParam);
        Redraw(hwnd);
        return 0;
    // The range messages leave the selected flag alone, so a range becomes visible only with
    // HM_SETFLAG or a mouse selection.
    case HM_SETRANGE:
        Histograms()[hwnd].start = int(wParam);
        Histograms()[hwnd].end = int(lParam);
        Redraw(hwnd);
        return 0;
    case HM_SETSTART:
        Histograms()[hwnd].start = int(wParam);
        Redraw(hwnd);
        return 0;
    case HM_SETEND:
        Histograms()[hwnd].end = int(wParam);
        Redraw(hwnd);
        return 0;
    case HM_GETFLAG: return Histograms()[hwnd].selected ? 1 : 0;
    case HM_SETFLAG:
        Histograms()[hwnd].selected = wParam != 0;
        Redraw(hwnd);
        return 0;
    // Start is in the low word and end in the high word; during a drag they may be in reverse
    // order.
    case HM_GETRANGE: return MAKELONG(WORD(Histograms()[hwnd].start), WORD(Histograms()[hwnd].end));
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

// Must succeed before a dialog whose template names this class is created, or that control cannot
// be made.
bool RegisterHistogramControl(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = HistogramProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "KVTADJ";
    return RegisterClass(&wc) != 0;
}

} // namespace tsedit
