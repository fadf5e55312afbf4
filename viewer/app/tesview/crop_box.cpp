/*
 * Runs a message loop of its own while the mouse draws, moves or resizes the crop box, and
 * repaints the bitmap over outdated frames. TrackBox turns each mouse event into a box through
 * DragBox and hands it to ChangeBox, which keeps the screen, v.crop.box and the title in step.
 * Drawing uses a DC shifted by the scroll position, so the box is held in picture coordinates.
 */
#include "viewer/app/tesview/crop_box.h"

#include "viewer/app/tesview/viewer_state.h"
#include "viewer/app/tesview/viewer_window.h"

namespace tesview {
namespace {

// The caller must give the DC back with ReleaseDC.
HDC ScrolledDC(HWND hwnd, const Libraries& lib, const DisplayState& display)
{
    HDC dc = GetDC(hwnd);
    SetWindowOrg(dc, GetScrollPos(hwnd, SB_HORZ), GetScrollPos(hwnd, SB_VERT));
    lib.picPalette(dc, display.palette);
    return dc;
}

void EraseFrame(HDC dc, const Libraries& lib, const DisplayState& display, const Box& box)
{
    if (!box.exists() || display.bitmap < 0) return;
    lib.picRedrawBox(dc, display.bitmap, static_cast<std::int16_t>(box.left), static_cast<std::int16_t>(box.top),
        static_cast<std::int16_t>(box.width()), static_cast<std::int16_t>(box.height()));
}

// Takes the new box: erases the old frame, draws the new one, the title.
void ChangeBox(HWND hwnd, HDC dc, Viewer& v, const Box& next)
{
    Box& box = v.crop.box;
    if (next == box) return;
    // The old frame has to go while box still holds its place, before the assignment.
    EraseFrame(dc, v.lib, v.display, box);
    box = next;
    DrawBoxFrame(dc, box, v.flags);
    UpdateTitle(hwnd, v.picture, v.display, box);
}

} // namespace

void EraseBox(HWND hwnd, const Libraries& lib, const DisplayState& display, CropState& crop)
{
    if (!crop.box.exists()) return;
    HDC dc = ScrolledDC(hwnd, lib, display);
    EraseFrame(dc, lib, display, crop.box);
    ReleaseDC(hwnd, dc);
    crop.box = Box{};
}

void TrackBox(HWND hwnd, Viewer& v, int x, int y)
{
    const DisplayState& display = v.display;
    int sx = GetScrollPos(hwnd, SB_HORZ), sy = GetScrollPos(hwnd, SB_VERT);
    x += sx;
    y += sy;
    if (x < 0 || y < 0 || x >= display.width || y >= display.height) return;
    SetCapture(hwnd);
    HDC dc = ScrolledDC(hwnd, v.lib, display);
    BoxDrag drag = StartBoxDrag(v.crop.box, x, y);
    if (drag.mode == 0) {
        EraseFrame(dc, v.lib, display, v.crop.box);
        v.crop.box = Box{};
        UpdateTitle(hwnd, v.picture, display, v.crop.box);
    }
    MSG m;
    bool quit = false;
    while (!(quit = !GetMessage(&m, hwnd, WM_MOUSEFIRST, WM_MOUSELAST))) {
        if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) continue;
        // With the mouse captured, positions can lie left of or above the window, so the words are
        // read as signed: 0xFFF6 is -10, not 65526.
        int px = static_cast<std::int16_t>(LOWORD(m.lParam)) + sx;
        int py = static_cast<std::int16_t>(HIWORD(m.lParam)) + sy;
        ChangeBox(hwnd, dc, v, DragBox(drag, px, py, display.width, display.height));
        if (m.message == WM_LBUTTONUP) break;
    }
    ReleaseDC(hwnd, dc);
    ReleaseCapture();
    // GetMessage returns 0 on WM_QUIT whatever the filter, and has then removed it, so it is
    // posted again with its exit code.
    if (quit) PostQuitMessage(static_cast<int>(m.wParam));  // for the message loop
}

} // namespace tesview
