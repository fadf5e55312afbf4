/*
 * Runs the viewer's window from creation to release, with the state in the task's Viewer.
 * WM_CREATE binds the libraries and sets kRebuild; the picture is built by the next paint, and
 * later paints redraw just the exposed part. A size change either fits the picture to the window
 * and asks for a rebuild, or adjusts the scroll bars. The flags kSizing and kInSize keep the
 * code's own resizing from being handled as the user's.
 */
#include "viewer/app/tesview/viewer_window.h"

#include <algorithm>

#include "viewer/app/tesview/crop_box.h"
#include "viewer/app/tesview/picture_build.h"
#include "viewer/app/tesview/viewer_commands.h"
#include "viewer/app/tesview/viewer_libraries.h"
#include "viewer/app/tesview/viewer_state.h"

namespace tesview {
namespace {

Size ClientSize(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

void SetScrollRanges(HWND hwnd, const DisplayState& display)
{
    // Showing a bar shrinks the client, so the ranges are measured again. With bars 16 thick, a
    // picture of 1000 x 800 in a client of 800 x 600 first gets ranges of 200 and 200, then 216
    // and 216 for the remaining 784 x 584.
    for (int pass = 0; pass < 2; ++pass) {
        Size c = ClientSize(hwnd);
        SetScrollRange(hwnd, SB_HORZ, 0, std::max(0, display.width - c.width), TRUE);
        SetScrollRange(hwnd, SB_VERT, 0, std::max(0, display.height - c.height), TRUE);
    }
}

void RemoveScrollBars(HWND hwnd)
{
    // Windows hides a bar whose minimum and maximum are equal.
    SetScrollRange(hwnd, SB_HORZ, 0, 0, TRUE);
    SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
}

void Scroll(HWND hwnd, int bar, WPARAM code, int thumb)
{
    int pos = GetScrollPos(hwnd, bar);
    std::int16_t lo = 0, hi = 0;
    GetScrollRange(hwnd, bar, &lo, &hi);
    int next = pos;
    switch (code) {
    case SB_LINEUP: next = pos - 2; break;
    case SB_LINEDOWN: next = pos + 2; break;
    case SB_PAGEUP: next = pos - 8; break;
    case SB_PAGEDOWN: next = pos + 8; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    default: return;
    }
    // std::clamp needs its upper bound to be no less than the lower, hence the inner max.
    next = std::clamp<int>(next, lo, std::max(lo, hi));
    if (next == pos) return;
    // The content moves against the scroll position: going from 10 to 18 shifts it by -8. The
    // uncovered strip is painted later, by which time the new position is stored.
    if (bar == SB_HORZ)
        ScrollWindow(hwnd, pos - next, 0, nullptr, nullptr);
    else
        ScrollWindow(hwnd, 0, pos - next, nullptr, nullptr);
    SetScrollPos(hwnd, bar, next, TRUE);
}

void Paint(HWND hwnd, Viewer& v)
{
    const DisplayState& display = v.display;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (v.flags & kRebuild) {
        // Cleared before the build, so that a paint arriving during it does not start a second
        // one.
        v.flags &= ~kRebuild;
        BuildPicture(hwnd, dc, ps.rcPaint, v);
        // The window can be gone after the build, and its libraries released with it, so nothing
        // more is drawn.
        if (!IsWindow(hwnd)) {
            EndPaint(hwnd, &ps);
            return;
        }
    } else if (v.flags & kLoaded) {
        int sx = GetScrollPos(hwnd, SB_HORZ), sy = GetScrollPos(hwnd, SB_VERT);
        SetWindowOrg(dc, sx, sy);
        v.lib.picPalette(dc, display.palette);
        // From here coordinates are the picture's, not the client's. With the scroll position at
        // 100, a paint of 0 to 50 and a picture 120 wide, l is 100 and r is 120, so 20 columns are
        // drawn.
        int l = std::max(0, ps.rcPaint.left + sx), t = std::max(0, ps.rcPaint.top + sy);
        int r = std::min(display.width, ps.rcPaint.right + sx), b = std::min(display.height, ps.rcPaint.bottom + sy);
        if (r > l && b > t)
            v.lib.picRedraw(dc, display.bitmap, static_cast<std::int16_t>(l), static_cast<std::int16_t>(t),
                static_cast<std::int16_t>(r - l), static_cast<std::int16_t>(b - t), static_cast<std::int16_t>(l),
                static_cast<std::int16_t>(t));
    }
    // Whatever of the client the picture does not cover is white.
    SetWindowOrg(dc, GetScrollPos(hwnd, SB_HORZ), GetScrollPos(hwnd, SB_VERT));
    Size c = ClientSize(hwnd);
    int sx = GetScrollPos(hwnd, SB_HORZ), sy = GetScrollPos(hwnd, SB_VERT);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (v.flags & kLoaded) {
        // A picture 300 wide in a client 400 wide leaves columns 300 to 400, filled over the full
        // client height. The strip below stops at the picture's width, so the corner is not filled
        // twice.
        if (sx + c.width > display.width) {
            RECT right{static_cast<std::int16_t>(display.width), static_cast<std::int16_t>(sy),
                static_cast<std::int16_t>(sx + c.width), static_cast<std::int16_t>(sy + c.height)};
            FillRect(dc, &right, white);
        }
        if (sy + c.height > display.height) {
            RECT below{static_cast<std::int16_t>(sx), static_cast<std::int16_t>(display.height),
                static_cast<std::int16_t>(std::min(sx + c.width, display.width)),
                static_cast<std::int16_t>(sy + c.height)};
            FillRect(dc, &below, white);
        }
        DrawBoxFrame(dc, v.crop.box, v.flags);
    }
    EndPaint(hwnd, &ps);
}

void OnSize(HWND hwnd, Viewer& v, WPARAM kind)
{
    DisplayState& display = v.display;
    // Set while SizeWindowTo or InitialSizing moves the window edges; the size messages this
    // causes must not start another fit.
    if (v.flags & kSizing) return;
    if (kind == SIZE_MINIMIZED) {
        v.flags |= kMinimised;
        return;
    }
    // The first size message after minimising is taken as the restore: the flag is dropped and the
    // picture left as it was.
    if (v.flags & kMinimised) {
        v.flags &= ~kMinimised;
        return;
    }
    if (!(v.flags & kLoaded) || (v.flags & kInSize)) return;
    v.flags |= kInSize;
    if (v.flags & kFit) {
        // The box is in coordinates of the present display size, so it is dealt with before that
        // size changes.
        if (v.crop.box.exists()) EraseBox(hwnd, v.lib, display, v.crop);
        // Done before measuring, so that ClientSize includes the area the bars covered.
        RemoveScrollBars(hwnd);
        Size s = FitSize(display.clientWidth, display.height, ClientSize(hwnd), {v.picture.width, v.picture.height},
            (v.flags & kAspect) != 0);
        display.width = s.width;
        display.height = s.height;
        SizeWindowTo(hwnd, v, s.width, s.height);
        v.flags |= kRebuild | kFromKept;
        InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        SetScrollRanges(hwnd, display);
        Size c = ClientSize(hwnd);
        // Without fitting, the client may not exceed the picture: 800 x 400 around a picture of
        // 640 x 480 becomes 640 x 400.
        if (c.width > display.width || c.height > display.height)
            SizeWindowTo(hwnd, v, std::min(c.width, display.width), std::min(c.height, display.height));
    }
    v.flags &= ~kInSize;
}

LRESULT OnPalette(HWND hwnd, const Viewer& v)
{
    if (!(v.flags & kLoaded)) return 0;
    HDC dc = GetDC(hwnd);
    std::int16_t changed = v.lib.picPalette(dc, v.display.palette);
    ReleaseDC(hwnd, dc);
    if (changed) InvalidateRect(hwnd, nullptr, FALSE);
    return changed;
}

} // namespace

void NotifyAlbum(WORD flags, WPARAM id, LPARAM lParam, bool send)
{
    if (!(flags & kAlbum)) return;
    HWND album = FindWindow(kAlbumClass, nullptr);
    if (!album) return;
    // A sent message waits until the album has handled it, as for the window handle; a posted one
    // does not, as for moves.
    if (send)
        SendMessage(album, WM_COMMAND, id, lParam);
    else
        PostMessage(album, WM_COMMAND, id, lParam);
}

void UpdateTitle(HWND hwnd, const PictureState& picture, const DisplayState& display, const Box& box)
{
    SetWindowText(hwnd, ViewerTitle(picture.fileName, display.width, display.height, display.clientWidth, box).c_str());
}

void SizeWindowTo(HWND hwnd, Viewer& v, int w, int h)
{
    v.flags |= kSizing;
    // Resizing can change how much of the window the frame, menu and bars take, so the client is
    // measured again each time. A client of 500 x 400 wanted at 640 x 480 grows the window by 140
    // and 80.
    for (int i = 0; i < 3; ++i) {
        Size c = ClientSize(hwnd);
        int dx = w - c.width, dy = h - c.height;
        if (dx == 0 && dy == 0) break;
        RECT r;
        GetWindowRect(hwnd, &r);
        SetWindowPos(hwnd, 0, 0, 0, r.right - r.left + dx, r.bottom - r.top + dy, SWP_NOMOVE | SWP_NOZORDER);
    }
    // Records the width actually reached, which can differ from w when Windows limits the size.
    v.display.clientWidth = ClientSize(hwnd).width;
    UpdateTitle(hwnd, v.picture, v.display, v.crop.box);
    // Cleared whoever set it, so a caller cannot count on kSizing still being set after this call.
    v.flags &= ~kSizing;
}

void InitialSizing(HWND hwnd, Viewer& v)
{
    v.flags |= kSizing;
    RemoveScrollBars(hwnd);
    // Windows cuts this down to the largest size it allows, so the scroll ranges are worked out
    // against that size and a picture that fits it gets no bars.
    SetWindowPos(hwnd, 0, 0, 0, 10000, 10000, SWP_NOMOVE | SWP_NOZORDER);
    SetScrollRanges(hwnd, v.display);
    v.flags &= ~kSizing;
    SizeWindowTo(hwnd, v, v.display.width, v.display.height);
}

void DrawBoxFrame(HDC dc, const Box& box, WORD flags)
{
    if (!box.exists()) return;
    RECT r{static_cast<std::int16_t>(box.left), static_cast<std::int16_t>(box.top),
        static_cast<std::int16_t>(box.right), static_cast<std::int16_t>(box.bottom)};
    // Stock brushes belong to the system and are not deleted.
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject((flags & kDarkFrame) ? GRAY_BRUSH : WHITE_BRUSH)));
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Viewer& v = TaskViewer();
    switch (msg) {
    case WM_CREATE:
        v.hwnd = hwnd;
        // Returning -1 makes Windows give up creating the window.
        if (!BindLibraries(hwnd, v)) return -1;
        v.flags |= kRebuild;
        NotifyAlbum(v.flags, kAlbumWindow, hwnd, true);
        return 0;
    case WM_PAINT: Paint(hwnd, v); return 0;
    // Claims the background as erased; Paint fills what the picture leaves uncovered, which avoids
    // a flash of background.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: OnSize(hwnd, v, wParam); return 0;
    case WM_MOVE:
        // A minimised window's position is not where the viewer will reopen, so it is not
        // reported.
        if (!(v.flags & kMinimised) && !IsIconic(hwnd)) {
            RECT r;
            GetWindowRect(hwnd, &r);
            NotifyAlbum(v.flags, kAlbumMoved, MAKELONG(r.left, r.top), false);
        }
        return 0;
    case WM_HSCROLL: Scroll(hwnd, SB_HORZ, wParam, static_cast<std::int16_t>(LOWORD(lParam))); return 0;
    case WM_VSCROLL: Scroll(hwnd, SB_VERT, wParam, static_cast<std::int16_t>(LOWORD(lParam))); return 0;
    case WM_LBUTTONDOWN:
        // No box is dragged while a rebuild is pending, since the picture under it is about to be
        // replaced.
        if ((v.flags & kLoaded) && !(v.flags & kRebuild))
            TrackBox(hwnd, v, static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam)));
        return 0;
    case WM_COMMAND: OnCommand(hwnd, v, static_cast<UINT>(wParam)); return 0;
    case WM_INITMENU: OnInitMenu(reinterpret_cast<HMENU>(wParam), v); return 0;
    case WM_QUERYNEWPALETTE: return OnPalette(hwnd, v);
    case WM_PALETTECHANGED:
        // This message also reaches the window that caused it; answering its own change could set
        // off an endless round of palette changes.
        if (static_cast<HWND>(wParam) != hwnd) return OnPalette(hwnd, v);
        return 0;
    case WM_DESTROY:
        // A handle of 0 tells the album that the window is going.
        NotifyAlbum(v.flags, kAlbumWindow, 0, true);
        ReleaseLibraries(v);
        v.hwnd = 0;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace tesview
