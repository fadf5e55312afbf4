/*
 * Runs the mouse drag that makes or changes the crop box, in a message loop of its own that lasts
 * until the button is released. The box lives in the shared viewer state in picture coordinates,
 * so mouse positions get the scroll offsets added and the drawing DC has its origin shifted by the
 * same amounts. A frame is removed by redrawing the picture beneath it from the bitmap.
 */
#include "viewer/app/tesview/crop_box.h"

#include "viewer/app/tesview/viewer_state.h"
#include "viewer/app/tesview/viewer_window.h"

namespace tesview {
namespace {

// The caller must give the DC back with ReleaseDC.
HDC ScrolledDC(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    SetWindowOrg(dc, GetScrollPos(hwnd, SB_HORZ), GetScrollPos(hwnd, SB_VERT));
    V().lib.picPalette(dc, V().palette);
    return dc;
}

void EraseFrame(HDC dc)
{
    Viewer& v = V();
    if (!v.box.exists() || v.bitmap < 0) return;
    v.lib.picRedrawBox(dc, v.bitmap, static_cast<std::int16_t>(v.box.left), static_cast<std::int16_t>(v.box.top),
                       static_cast<std::int16_t>(v.box.width()), static_cast<std::int16_t>(v.box.height()));
}

// Takes the new box: erases the old frame, draws the new one, the title.
void ChangeBox(HWND hwnd, HDC dc, const Box& next)
{
    Viewer& v = V();
    if (next == v.box) return;
    // EraseFrame reads the old position from v.box, so it has to run before the assignment.
    EraseFrame(dc);
    v.box = next;
    DrawBoxFrame(dc);
    UpdateTitle(hwnd);
}

} // namespace

void EraseBox(HWND hwnd)
{
    Viewer& v = V();
    if (!v.box.exists()) return;
    HDC dc = ScrolledDC(hwnd);
    EraseFrame(dc);
    ReleaseDC(hwnd, dc);
    v.box = Box{};
}

void TrackBox(HWND hwnd, int x, int y)
{
    Viewer& v = V();
    int sx = GetScrollPos(hwnd, SB_HORZ), sy = GetScrollPos(hwnd, SB_VERT);
    x += sx;
    y += sy;
    if (x < 0 || y < 0 || x >= v.displayWidth || y >= v.displayHeight) return;
    SetCapture(hwnd);
    HDC dc = ScrolledDC(hwnd);
    BoxDrag drag = StartBoxDrag(v.box, x, y);
    // Mode 0 does not continue from the old box, so that box is removed before the drag begins.
    if (drag.mode == 0) {
        EraseFrame(dc);
        v.box = Box{};
        UpdateTitle(hwnd);
    }
    MSG m;
    bool quit = false;
    while (!(quit = !GetMessage(&m, hwnd, WM_MOUSEFIRST, WM_MOUSELAST))) {
        if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) continue;
        // The cast keeps the sign: during capture the mouse can be left of or above the client
        // area, and 0xFFFB must count as -5, not 65531.
        int px = static_cast<std::int16_t>(LOWORD(m.lParam)) + sx;
        int py = static_cast<std::int16_t>(HIWORD(m.lParam)) + sy;
        ChangeBox(hwnd, dc, DragBox(drag, px, py, v.displayWidth, v.displayHeight));
        if (m.message == WM_LBUTTONUP) break;
    }
    ReleaseDC(hwnd, dc);
    ReleaseCapture();
    // GetMessage has already taken WM_QUIT off the queue, so it is posted again with its exit
    // code.
    if (quit) PostQuitMessage(static_cast<int>(m.wParam));  // for the message loop
}

} // namespace tesview
