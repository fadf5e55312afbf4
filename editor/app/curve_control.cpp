// "KVTMAP": the tone map dialog's curve, drawn into the caller's table.
#include <algorithm>
#include <map>

#include "editor/app/tone_controls.h"
#include "editor/app/tone_rules.h"

namespace tsedit {

bool RegisterHistogramControl(HINSTANCE instance);

namespace {

struct Curve {
    // Borrowed from the dialog, never freed here; null until CM_SETTABLE arrives, and nothing is
    // drawn or changed while it is null.
    BYTE* table = nullptr;
    int mode = 0;
    POINT last{}; // where the last click ended; Shift draws from here
};

// Keyed by window, so several controls on one thread keep separate curves. Looking up an unknown
// window with [] adds an empty curve.
std::map<HWND, Curve>& Curves()
{
    thread_local std::map<HWND, Curve> all;
    return all;
}

// The pointer in the control's 256 x 256 space (outside it while captured).
POINT LogicalPoint(HWND hwnd, LPARAM lParam)
{
    RECT c;
    GetClientRect(hwnd, &c);
    int x = std::int16_t(LOWORD(lParam)), y = std::int16_t(HIWORD(lParam));
    // Negative values round down, so a point just outside stays outside: -1 in a control 512 wide
    // gives -767 / 512 = -1, where plain division would give 0.
    auto scale = [](int v, int size) { return size > 0 ? (v >= 0 ? v * 256 / size : (v * 256 - size + 1) / size) : 0; };
    return POINT{std::int16_t(std::clamp(scale(x, c.right), -32768, 32767)),
        std::int16_t(std::clamp(scale(y, c.bottom), -32768, 32767))};
}

POINT Clamped(POINT p)
{
    return POINT{std::int16_t(std::clamp<int>(p.x, 0, 255)), std::int16_t(std::clamp<int>(p.y, 0, 255))};
}

bool Inside(POINT p) { return p.x >= 0 && p.x <= 255 && p.y >= 0 && p.y <= 255; }

void Paint(HWND hwnd, const Curve& k)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    int w = c.right, h = c.bottom;
    FillRect(dc, &c, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HPEN grid = CreatePen(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
    HGDIOBJ old = SelectObject(dc, grid);
    for (int u = 16; u < 256; u += 16) {
        MoveTo(dc, u * w / 256, 0);
        LineTo(dc, u * w / 256, h);
        MoveTo(dc, 0, u * h / 256);
        LineTo(dc, w, u * h / 256);
    }
    SelectObject(dc, old);
    DeleteObject(grid);
    if (k.table) {
        HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
        for (int i = 0; i < 256; ++i) {
            int y = 255 - k.table[i];
            // Each entry is at least one pixel wide and high, so none vanishes when the control is
            // smaller than 256: at width 128, entry 0 spans 0 to 1.
            RECT r{std::int16_t(i * w / 256), std::int16_t(y * h / 256),
                std::int16_t(std::max(i * w / 256 + 1, (i + 1) * w / 256)),
                std::int16_t(std::max(y * h / 256 + 1, (y + 1) * h / 256))};
            FillRect(dc, &r, black);
        }
    }
    EndPaint(hwnd, &ps);
}

void SetEntry(HWND hwnd, Curve& k, POINT p)
{
    if (!k.table) return;
    p = Clamped(p);
    // The top row is the highest output: y = 0 stores 255 and y = 255 stores 0. One call changes
    // one column.
    k.table[p.x] = BYTE(255 - p.y);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void ShowReading(HWND hwnd, const Curve& k, POINT p)
{
    HWND dialog = GetParent(hwnd);
    // Outside the curve both fields are emptied, though a captured drag still sets the nearest
    // edge entry through SetEntry.
    if (!Inside(p)) {
        SetDlgItemText(dialog, ID_TONE_BLACK, "");
        SetDlgItemText(dialog, ID_TONE_WHITE, "");
        return;
    }
    SetDlgItemInt(dialog, ID_TONE_BLACK, UINT(CurveReading(p.x, k.mode)), FALSE);
    SetDlgItemInt(dialog, ID_TONE_WHITE, UINT(CurveReading(255 - p.y, k.mode)), FALSE);
}

LRESULT CurveProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: Curves()[hwnd] = Curve{}; return 0;
    // Drops the curve with its window; the table itself stays with its owner.
    case WM_DESTROY: Curves().erase(hwnd); return 0;
    case WM_PAINT: Paint(hwnd, Curves()[hwnd]); return 0;
    case WM_LBUTTONDOWN: {
        Curve& k = Curves()[hwnd];
        SetCapture(hwnd);
        POINT p = LogicalPoint(hwnd, lParam);
        if ((wParam & MK_SHIFT) && k.table) {
            // The cast treats the table as exactly 256 entries, so the caller must supply that
            // many. The end point goes in unclamped.
            auto& table = *reinterpret_cast<std::uint8_t(*)[256]>(k.table);
            CurveSegment(table, k.last.x, k.last.y, p.x, p.y);
            InvalidateRect(hwnd, nullptr, FALSE);
        } else {
            SetEntry(hwnd, k, p);
        }
        // Each click moves the starting point, so successive Shift clicks join into a chain of
        // segments.
        k.last = Clamped(p);
        return 0;
    }
    case WM_MOUSEMOVE: {
        Curve& k = Curves()[hwnd];
        POINT p = LogicalPoint(hwnd, lParam);
        ShowReading(hwnd, k, p);
        // Capture marks a drag that began in this control; without it, moving the pointer only
        // updates the readings.
        if (GetCapture() == hwnd) SetEntry(hwnd, k, p);
        return 0;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            // A drag's end also becomes the start of the next Shift segment.
            Curves()[hwnd].last = Clamped(LogicalPoint(hwnd, lParam));
            ReleaseCapture();
        }
        return 0;
    case CM_SETTABLE:
        // Only the pointer is kept, so the table must outlive the control or be replaced first.
        // Edits show up in the caller's table at once.
        Curves()[hwnd].table = LParamToPtr<BYTE>(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case CM_SETMODE: Curves()[hwnd].mode = int(wParam); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

bool RegisterToneControls(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = CurveProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_CROSS);
    wc.lpszClassName = "KVTMAP";
    // The histogram control is registered only after this class succeeds; the result is true only
    // when both are.
    return RegisterClass(&wc) != 0 && RegisterHistogramControl(instance);
}

} // namespace tsedit
