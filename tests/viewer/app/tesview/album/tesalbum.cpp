// A stand-in album for the viewer's tests: a window of class "manTesView"
// that writes every album message it gets to C:\ALBUM.LOG, one line each:
// "command <id> <lParam>" or "saved <path>".
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "platform/win16.h"

namespace {

// Laid over the memory that the message's lParam points to, so field order and sizes must match
// what the sender fills in.
struct SavedFileRecord {
    WORD zero[6];
    const char FAR* path;
};

// Opens and closes the file for each line, so finished lines can be read while the album still
// runs. The file is created only when opening fails, because _lcreat would empty an existing log.
void Log(const char* line)
{
    OFSTRUCT of{};
    HFILE f = OpenFile("C:\\ALBUM.LOG", &of, OF_WRITE);
    if (f == HFILE_ERROR) f = _lcreat("C:\\ALBUM.LOG", 0);
    if (f == HFILE_ERROR) return;
    // OpenFile leaves the position at the start, where writing would overwrite earlier lines.
    _llseek(f, 0, SEEK_END_);
    _lwrite(f, line, static_cast<UINT>(std::strlen(line)));
    _lwrite(f, "\n", 1);
    _lclose(f);
}

LRESULT CALLBACK AlbumProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    char line[400];
    switch (msg) {
    case WM_COMMAND:
        // Lower ids fall through to DefWindowProc unlogged. An id of 0x3001 with lParam 5 is
        // logged as "command 3001 5".
        if (wParam >= 0x3000) {
            std::snprintf(line, sizeof line, "command %04x %ld", static_cast<unsigned>(wParam),
                          static_cast<long>(lParam));
            Log(line);
            return 0;
        }
        break;
    case WM_USER + 5: {
        auto* record = LParamToPtr<SavedFileRecord>(lParam);
        // A null record counts as bad too, and is logged with an empty path.
        bool zero = record && std::all_of(record->zero, record->zero + 6, [](WORD w) { return w == 0; });
        std::snprintf(line, sizeof line, "saved %s%s", zero ? "" : "(bad record) ", record ? record->path : "");
        Log(line);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = AlbumProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "manTesView";
    if (!RegisterClass(&wc)) return 1;
    HWND hwnd = CreateWindow("manTesView", "album", WS_OVERLAPPEDWINDOW, 700, 600, 200, 100, 0, 0, instance, nullptr);
    if (!hwnd) return 1;
    // Shown without being activated, so the window that was active stays so.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    // Destroying the window posts WM_QUIT, on which GetMessage returns 0 and the loop ends.
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    return 0;
}

const ts::ModuleExport kExports[] = {{"AlbumProc", 0, reinterpret_cast<void*>(&AlbumProc)}};

} // namespace

TS_PROGRAM("TESALBUM", kExports, WinMain)
