// The platform's demo program: one window, drawn entirely by the platform,
// showing the bundled test chart with a Japanese caption.
#include <cstring>
#include <vector>

#include "platform/gdi/dib_layout.h"
#include "platform/win16.h"

namespace {

// "テストチャート" and "Tessera デモ" in code page 932.
const char kCaption[] = "\x83\x65\x83\x58\x83\x67\x83\x60\x83\x83\x81\x5b\x83\x67";
const char kTitle[] = "Tessera \x83\x66\x83\x82";
const char kClass[] = "TsDemo";

// info and bits point into dib, so dib must not be resized once they are set. A null info means
// there is no chart to draw.
struct Chart {
    std::vector<BYTE> dib;  // the packed DIB: header, then the rows
    const BITMAPINFO* info = nullptr;
    const BYTE* bits = nullptr;
};

// Each thread has its own copy, so loadChart must run on the thread that later paints the window.
thread_local Chart chart;

// Reads the sample beside the program; a missing or damaged file leaves the
// window empty but still a window. The file header is dropped so that the
// info header starts the (aligned) block.
void loadChart(HINSTANCE instance)
{
    char path[160];
    int n = GetModuleFileName(instance, path, sizeof path);
    char* slash = std::strrchr(path, '\\');
    // Without a backslash there is no folder part to which the sample's name could be attached.
    if (n <= 0 || !slash) return;
    std::strcpy(slash + 1, "SAMPLES\\CHART.BMP");
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return;
    BYTE fileHeader[14];
    LONG size = _llseek(f, 0, SEEK_END_);
    _llseek(f, 0, SEEK_BEGIN);
    // The tests run from left to right and stop at the first failure. The size must exceed the 54
    // bytes of the two headers and stay below 64 MiB before anything is read or allocated.
    bool ok = size > 54 && size < (64 << 20) && _lread(f, fileHeader, 14) == 14 && fileHeader[0] == 'B' &&
              fileHeader[1] == 'M';
    if (ok) {
        chart.dib.resize(static_cast<std::size_t>(size - 14));
        ok = _hread(f, chart.dib.data(), size - 14) == size - 14;
    }
    _lclose(f);
    if (!ok) return;
    DWORD offset;
    // The offset sits at byte 10 of a byte array, which need not be aligned for a DWORD, so it is
    // copied rather than read through a pointer.
    std::memcpy(&offset, &fileHeader[10], 4);
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(chart.dib.data());
    DWORD stride = static_cast<DWORD>(ts::dib::RowBytes(static_cast<DWORD>(header->biWidth), header->biBitCount));
    // The offset counts from the start of the file, but dib begins after the 14-byte file header:
    // an offset of 54 means the rows start at dib[40]. On refusal info stays null, and paint skips
    // the picture.
    if (offset < 54 || header->biBitCount != 24 || header->biWidth <= 0 || header->biHeight <= 0 ||
        offset - 14 + stride * static_cast<DWORD>(header->biHeight) > chart.dib.size())
        return;
    chart.info = reinterpret_cast<const BITMAPINFO*>(header);
    chart.bits = &chart.dib[offset - 14];
}

void paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    if (chart.info) {
        int w = chart.info->bmiHeader.biWidth, h = chart.info->bmiHeader.biHeight;
        // Draws the picture unscaled with its top left corner at (8, 8), handing over all h rows
        // in one call.
        SetDIBitsToDevice(dc, 8, 8, w, h, 0, 0, 0, h, chart.bits, chart.info, DIB_RGB_COLORS);
    }
    SetBkMode(dc, TRANSPARENT);
    // The length is in bytes without the closing zero: the caption's 7 characters take two bytes
    // each, so 14.
    TextOut(dc, 8, rc.bottom - 24, kCaption, static_cast<int>(sizeof kCaption - 1));
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: paint(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int cmdShow)
{
    // Under Win16 later instances share the window class the first one registered, so only the
    // first registers it.
    if (!previous) {
        WNDCLASS wc{};
        // The caption is placed from the bottom edge, so any change of size must repaint the whole
        // window, not just the newly exposed strip.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DemoProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        wc.lpszClassName = kClass;
        if (!RegisterClass(&wc)) return 1;
    }
    // Loaded before the window exists, so that the first WM_PAINT already finds the chart.
    loadChart(instance);
    HWND hwnd = CreateWindow(kClass, kTitle, WS_OVERLAPPEDWINDOW, 40, 30, 672, 560, 0, 0, instance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, cmdShow);
    UpdateWindow(hwnd);
    MSG msg;
    // GetMessage returns 0 for WM_QUIT, which DemoProc posts when the window is destroyed. The
    // exit code given to PostQuitMessage is then in msg.wParam.
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

const ts::ModuleExport kExports[] = {{"DemoProc", 0, reinterpret_cast<void*>(&DemoProc)}};

} // namespace

TS_PROGRAM("TSDEMO", kExports, WinMain)
