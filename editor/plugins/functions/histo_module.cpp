// HISTO.DLL: the histogram window of the document's box (through the
// selection), through the function libraries' calling protocol (entry at
// ordinal 2). Its dialog shows one record at a time (the brightness or a
// channel) as bars scaled to the record's most frequent level, the level
// and count under the pointer, and the pixels counted, mean, median,
// standard deviation and range. It changes nothing: the result is 0.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "editor/plugins/common/plugin_block.h"
#include "editor/plugins/functions/histogram_stats.h"
#include "platform/kernel/module.h"
#include "platform/kernel/system.h"
#include "platform/user/dialogs.h"
#include "platform/user/far_pointer.h"

namespace {

using ts::plugin::HistogramStats;
using ts::plugin::LevelStats;

constexpr int kChannel = 300, kBars = 301, kTotal = 302, kMean = 303, kMedian = 304, kDeviation = 305, kRange = 306,
              kPointer = 310;
constexpr const char* kBarsClass = "KVTHISTO";
constexpr int kRampHeight = 8;
// String ids: record names by kind, the pointer's text; English 100 above.
constexpr UINT kGreyName = 10, kBrightnessName = 11, kColourNames = 12, kInkNames = 15, kPointerText = 20;

HINSTANCE g_module = 0;
// Set only while the dialog runs; it points at a local of Entry, so nothing may keep it longer.
const HistogramStats* g_stats = nullptr;
int g_shown = 0; // the record in the bars

// Double-byte systems use the id as it stands, others the English text: 10 becomes 110.
UINT Localised(UINT id) { return GetSystemMetrics(SM_DBCSENABLED) ? id : id + 100; }

std::string String(UINT id)
{
    // Zeroed, so a string that fails to load comes back empty; longer texts are cut at 127
    // characters.
    char s[128] = {};
    LoadString(g_module, Localised(id), s, sizeof s);
    return s;
}

// The bars' colour of each record: grey for brightness, else the channel's.
COLORREF RecordColour(int records, int record)
{
    static const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)};
    static const COLORREF inks[] = {RGB(0, 170, 200), RGB(200, 0, 160), RGB(200, 180, 0), RGB(0, 0, 0)};
    if (record == 0) return RGB(96, 96, 96);
    // Record 0 is handled above, so channels start at 1. Four records mean brightness and three
    // colours; otherwise the channels are inks.
    return records == 4 ? colours[record - 1] : inks[record - 1];
}

void PaintBars(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, HBRUSH(GetStockObject(WHITE_BRUSH)));
    // Below the bars, the levels themselves from black to white.
    const int ramp = std::min<int>(kRampHeight, c.bottom / 4);
    for (int x = 0; x < c.right; ++x) {
        // Spreads 256 levels over the width: at 512 pixels, x = 300 gives level 150.
        const BYTE v = BYTE(std::clamp(x * 256 / std::max<int>(1, c.right), 0, 255));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(v, v, v));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveTo(dc, x, c.bottom - ramp);
        LineTo(dc, x, c.bottom);
        // The pen must leave the device context before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    // From here c.bottom is the base line of the bars, one row above the ramp.
    c.bottom = std::int16_t(c.bottom - ramp - 1);
    if (g_stats && g_shown < g_stats->records) {
        const LevelStats& s = g_stats->record[std::size_t(g_shown)];
        const std::uint64_t most = *std::max_element(s.counts.begin(), s.counts.end());
        HBRUSH bar = CreateSolidBrush(RecordColour(g_stats->records, g_shown));
        for (int v = 0; v < 256 && most > 0; ++v) {
            const std::uint64_t n = s.counts[std::size_t(v)];
            if (n == 0) continue;
            // Multiplied in 64 bits before dividing, so large counts keep their precision. At
            // least one pixel high, so rare levels still show: 20 of 5000 on 100 rows would give
            // 0.
            const int height = std::max<int>(1, int(n * std::uint64_t(c.bottom) / most));
            // Each bar ends where the next begins, so wide windows have no gaps: at 512 pixels
            // level 3 covers 6 to 8. In windows narrower than 256 pixels neighbouring levels share
            // a column, and the taller bar shows.
            const int left = v * c.right / 256, right = std::max(left + 1, (v + 1) * c.right / 256);
            RECT r{std::int16_t(left), std::int16_t(c.bottom - height), std::int16_t(right), c.bottom};
            FillRect(dc, &r, bar);
        }
        DeleteObject(bar);
    }
    EndPaint(hwnd, &ps);
}

void ShowPointer(HWND bars, LPARAM at)
{
    RECT c;
    GetClientRect(bars, &c);
    // The low word is a signed coordinate; the cast keeps positions left of the window negative,
    // so the next check drops them.
    const int x = std::int16_t(LOWORD(DWORD(at)));
    if (!g_stats || c.right <= 0 || x < 0 || x >= c.right) return;
    const int level = std::clamp(x * 256 / c.right, 0, 255);
    char text[160];
    // The loaded string is the format itself: in every language it must take an int (the level),
    // then an unsigned long long (the count).
    std::snprintf(text, sizeof text, String(kPointerText).c_str(), level,
        static_cast<unsigned long long>(g_stats->record[std::size_t(g_shown)].counts[std::size_t(level)]));
    SetDlgItemText(GetParent(bars), kPointer, text);
}

LRESULT BarsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: PaintBars(hwnd); return 0;
    case WM_MOUSEMOVE: ShowPointer(hwnd, lParam); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Needs g_stats set and a record within range. With no pixels counted, median and range show a
// dash, as there is no level to name.
void ShowRecord(HWND dialog, int record)
{
    // Set before the bars are invalidated, because PaintBars and ShowPointer read the record from
    // here.
    g_shown = record;
    const LevelStats& s = g_stats->record[std::size_t(record)];
    char text[64];
    std::snprintf(text, sizeof text, "%" PRIu64, s.total);
    SetDlgItemText(dialog, kTotal, text);
    std::snprintf(text, sizeof text, "%.2f", s.mean);
    SetDlgItemText(dialog, kMean, text);
    std::snprintf(text, sizeof text, "%d", s.median);
    SetDlgItemText(dialog, kMedian, s.total ? text : "-");
    std::snprintf(text, sizeof text, "%.2f", s.deviation);
    SetDlgItemText(dialog, kDeviation, text);
    std::snprintf(text, sizeof text, "%d - %d", s.low, s.high);
    SetDlgItemText(dialog, kRange, s.total ? text : "-");
    // The old text gave a count from the record shown before.
    SetDlgItemText(dialog, kPointer, "");
    InvalidateRect(GetDlgItem(dialog, kBars), nullptr, TRUE);
}

BOOL HistogramProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const int records = g_stats->records;
        if (records == 1) {
            SendDlgItemMessage(dialog, kChannel, CB_ADDSTRING, 0, PtrToLParam(String(kGreyName).c_str()));
        } else {
            // Entries are added in record order, because the selected index is later used directly
            // as the record number.
            SendDlgItemMessage(dialog, kChannel, CB_ADDSTRING, 0, PtrToLParam(String(kBrightnessName).c_str()));
            const UINT first = records == 4 ? kColourNames : kInkNames;
            for (int i = 0; i + 1 < records; ++i)
                SendDlgItemMessage(dialog, kChannel, CB_ADDSTRING, 0, PtrToLParam(String(first + UINT(i)).c_str()));
        }
        SendDlgItemMessage(dialog, kChannel, CB_SETCURSEL, 0, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the first record has to be shown by hand.
        ShowRecord(dialog, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    // In this message layout wParam is the control's id and the high word of lParam the
    // notification.
    if (wParam == kChannel && HIWORD(DWORD(lParam)) == CBN_SELCHANGE) {
        const int r = int(SendDlgItemMessage(dialog, kChannel, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL gives a negative value when nothing is selected.
        if (r >= 0 && r < g_stats->records) ShowRecord(dialog, r);
        return TRUE;
    }
    if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, int(wParam));
        return TRUE;
    }
    return FALSE;
}

// Start: the box measured and shown until the user closes the window; the
// steps are already done then. End: no result.
std::int16_t Entry(HWND dialog, UINT message, HGLOBAL handle, WORD, void FAR* pointer)
{
    switch (message) {
    case ts::plugin::kStart: {
        ts::plugin::Block block;
        HistogramStats stats;
        if (!ts::plugin::ReadBlock(handle, block) || !ts::plugin::MeasureHistogram(block, stats))
            return ts::plugin::kFailed;
        // The dialog is modal, so stats outlives every use of the pointer, which is cleared before
        // stats goes out of scope.
        g_stats = &stats;
        g_shown = 0;
        DialogBoxParam(
            g_module, MAKEINTRESOURCE(GetSystemMetrics(SM_DBCSENABLED) ? 1000 : 1001), dialog, HistogramProc, 0);
        g_stats = nullptr;
        return ts::plugin::kDone;
    }
    case ts::plugin::kStep: return ts::plugin::kDone;
    case ts::plugin::kEnd:
        if (pointer) *static_cast<WORD*>(pointer) = 0;
        return 0;
    default: return ts::plugin::kFailed;
    }
}

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    // Kept for loading the strings and the dialog, and for unregistering the class.
    g_module = instance;
    // The class has no background brush, so PaintBars has to fill the whole window white itself.
    WNDCLASS wc{};
    wc.lpfnWndProc = BarsProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_CROSS);
    wc.lpszClassName = kBarsClass;
    // The class must exist before the dialog is created; returning 0 makes loading the library
    // fail.
    return RegisterClass(&wc) != 0 ? 1 : 0;
}

int WEP(int)
{
    // The class must go with the library, or it would keep pointing at a window procedure no
    // longer in memory.
    UnregisterClass(kBarsClass, g_module);
    return 1;
}

// Entry has no name and is reached by ordinal 2 alone, so that number must not change.
const ts::ModuleExport kExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&Entry)},
    {"WEP", 3, reinterpret_cast<void*>(&WEP)},
};

} // namespace

TS_LIBRARY("HISTO", kExports, LibMain, WEP)
