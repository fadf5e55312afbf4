/*
 * Runs the viewer's window: ViewerProc routes messages to painting, sizing, scrolling, the palette
 * and the crop box. WM_CREATE binds the libraries and sets kRebuild; the next WM_PAINT builds the
 * picture, and later ones redraw from the bitmap. The window origin follows the scroll positions,
 * so drawing works in display coordinates. Resizing sends WM_SIZE back into this code, and kSizing
 * and kInSize keep OnSize from acting on changes the viewer made itself.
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

void SetScrollRanges(HWND hwnd)
{
    Viewer& v = V();
    // One scroll bar takes room from the client and can make the other necessary, so the second
    // pass measures again. A 640x400 picture in a 640x300 client gets a vertical bar; if that is
    // 16 wide, the second pass sets a horizontal range of 16.
    for (int pass = 0; pass < 2; ++pass) {
        Size c = ClientSize(hwnd);
        SetScrollRange(hwnd, SB_HORZ, 0, std::max(0, v.displayWidth - c.width), TRUE);
        SetScrollRange(hwnd, SB_VERT, 0, std::max(0, v.displayHeight - c.height), TRUE);
    }
}

void RemoveScrollBars(HWND hwnd)
{
    // An empty range hides the bar, which gives its room back to the client.
    SetScrollRange(hwnd, SB_HORZ, 0, 0, TRUE);
    SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
}

void Scroll(HWND hwnd, int bar, WPARAM code, int thumb)
{
    int pos = GetScrollPos(hwnd, bar);
    std::int16_t lo = 0, hi = 0;
    GetScrollRange(hwnd, bar, &lo, &hi);
    int next = pos;
    // The line and page codes have the same values for both directions, so one switch serves both
    // bars.
    switch (code) {
    case SB_LINEUP: next = pos - 2; break;
    case SB_LINEDOWN: next = pos + 2; break;
    case SB_PAGEUP: next = pos - 8; break;
    case SB_PAGEDOWN: next = pos + 8; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    default: return;
    }
    // Keeps the step inside the range; at either end nothing moves and the early return skips the
    // redraw.
    next = std::clamp<int>(next, lo, std::max(lo, hi));
    if (next == pos) return;
    // The contents move against the position: going from 10 to 18 shifts them by -8. ScrollWindow
    // marks the uncovered strip for painting, which happens after the new position is set.
    if (bar == SB_HORZ)
        ScrollWindow(hwnd, pos - next, 0, nullptr, nullptr);
    else
        ScrollWindow(hwnd, 0, pos - next, nullptr, nullptr);
    SetScrollPos(hwnd, bar, next, TRUE);
}

void Paint(HWND hwnd)
{
    Viewer& v = V();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (v.flags & kRebuild) {
        // Cleared first, so that a request made during the build survives for the next paint.
        v.flags &= ~kRebuild;
        BuildPicture(hwnd, dc, ps.rcPaint);
        // The window can be gone after the build, and WM_DESTROY has then released the libraries
        // that the drawing below needs.
        if (!IsWindow(hwnd)) {
            EndPaint(hwnd, &ps);
            return;
        }
    } else if (v.flags & kLoaded) {
        int sx = GetScrollPos(hwnd, SB_HORZ), sy = GetScrollPos(hwnd, SB_VERT);
        SetWindowOrg(dc, sx, sy);
        v.lib.picPalette(dc, v.palette);
        // The paint rectangle is in client coordinates; adding the scroll position gives display
        // coordinates. With sx 50, client columns 0-100 are picture columns 50-150, cut at the
        // picture's edge.
        int l = std::max(0, ps.rcPaint.left + sx), t = std::max(0, ps.rcPaint.top + sy);
        int r = std::min(v.displayWidth, ps.rcPaint.right + sx), b = std::min(v.displayHeight, ps.rcPaint.bottom + sy);
        if (r > l && b > t)
            v.lib.picRedraw(dc, v.bitmap, static_cast<std::int16_t>(l), static_cast<std::int16_t>(t),
                            static_cast<std::int16_t>(r - l), static_cast<std::int16_t>(b - t),
                            static_cast<std::int16_t>(l), static_cast<std::int16_t>(t));
    }
    // Whatever of the client the picture does not cover is white.
    SetWindowOrg(dc, GetScrollPos(hwnd, SB_HORZ), GetScrollPos(hwnd, SB_VERT));
    Size c = ClientSize(hwnd);
    int sx = GetScrollPos(hwnd, SB_HORZ), sy = GetScrollPos(hwnd, SB_VERT);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (v.flags & kLoaded) {
        // The right strip has the full client height, so the strip below stops at the picture's
        // width and the corner is filled once.
        if (sx + c.width > v.displayWidth) {
            RECT right{static_cast<std::int16_t>(v.displayWidth), static_cast<std::int16_t>(sy),
                       static_cast<std::int16_t>(sx + c.width), static_cast<std::int16_t>(sy + c.height)};
            FillRect(dc, &right, white);
        }
        if (sy + c.height > v.displayHeight) {
            RECT below{static_cast<std::int16_t>(sx), static_cast<std::int16_t>(v.displayHeight),
                       static_cast<std::int16_t>(std::min(sx + c.width, v.displayWidth)),
                       static_cast<std::int16_t>(sy + c.height)};
            FillRect(dc, &below, white);
        }
        // Comes last, so that the picture doesn't cover the frame.
        DrawBoxFrame(dc);
    }
    EndPaint(hwnd, &ps);
}

void OnSize(HWND hwnd, WPARAM kind)
{
    Viewer& v = V();
    if (v.flags & kSizing) return;
    if (kind == SIZE_MINIMIZED) {
        v.flags |= kMinimised;
        return;
    }
    // The first size message after minimising only restores the flag; the picture still has its
    // old size.
    if (v.flags & kMinimised) {
        v.flags &= ~kMinimised;
        return;
    }
    // kInSize stops the nested WM_SIZE that hiding or showing scroll bars causes.
    if (!(v.flags & kLoaded) || (v.flags & kInSize)) return;
    v.flags |= kInSize;
    if (v.flags & kFit) {
        // Erased while the display size still matches the box's coordinates.
        if (v.box.exists()) EraseBox(hwnd);
        RemoveScrollBars(hwnd);
        // The client width recorded by SizeWindowTo and the current display height stand for the
        // previous size, which tells FitSize the side that changed.
        Size s = FitSize(v.clientWidth, v.displayHeight, ClientSize(hwnd), {v.imageWidth, v.imageHeight},
                         (v.flags & kAspect) != 0);
        v.displayWidth = s.width;
        v.displayHeight = s.height;
        // The window then snaps to the fitted size, so a kept aspect leaves no margin where the
        // system allows that size.
        SizeWindowTo(hwnd, s.width, s.height);
        v.flags |= kRebuild | kFromKept;
        InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        SetScrollRanges(hwnd);
        Size c = ClientSize(hwnd);
        // Without fitting, the window is held to the picture's size at most; a smaller one
        // scrolls.
        if (c.width > v.displayWidth || c.height > v.displayHeight)
            SizeWindowTo(hwnd, std::min(c.width, v.displayWidth), std::min(c.height, v.displayHeight));
    }
    v.flags &= ~kInSize;
}

LRESULT OnPalette(HWND hwnd)
{
    Viewer& v = V();
    if (!(v.flags & kLoaded)) return 0;
    HDC dc = GetDC(hwnd);
    std::int16_t changed = v.lib.picPalette(dc, v.palette);
    ReleaseDC(hwnd, dc);
    // A nonzero result means that the colours on screen no longer match, so the picture is
    // redrawn.
    if (changed) InvalidateRect(hwnd, nullptr, FALSE);
    return changed;
}

} // namespace

// Does nothing without kAlbum or when no album window exists. Sending waits until the album has
// handled the message; posting returns at once.
void NotifyAlbum(WPARAM id, LPARAM lParam, bool send)
{
    if (!(V().flags & kAlbum)) return;
    HWND album = FindWindow(kAlbumClass, nullptr);
    if (!album) return;
    if (send)
        SendMessage(album, WM_COMMAND, id, lParam);
    else
        PostMessage(album, WM_COMMAND, id, lParam);
}

void UpdateTitle(HWND hwnd)
{
    Viewer& v = V();
    SetWindowText(hwnd, ViewerTitle(v.fileName, v.displayWidth, v.displayHeight, v.clientWidth, v.box).c_str());
}

void SizeWindowTo(HWND hwnd, int w, int h)
{
    Viewer& v = V();
    v.flags |= kSizing;
    // Adds the missing client size to the outer size: a 620x380 client in a 630x430 window, wanted
    // at 640x400, gives 650x450. The borders or menu can change height or width on the way, so it
    // measures again, and three tries end it when the system refuses the size.
    for (int i = 0; i < 3; ++i) {
        Size c = ClientSize(hwnd);
        int dx = w - c.width, dy = h - c.height;
        if (dx == 0 && dy == 0) break;
        RECT r;
        GetWindowRect(hwnd, &r);
        SetWindowPos(hwnd, 0, 0, 0, r.right - r.left + dx, r.bottom - r.top + dy, SWP_NOMOVE | SWP_NOZORDER);
    }
    // Records the width really reached, which may differ from w; the title and the next FitSize
    // depend on it.
    v.clientWidth = ClientSize(hwnd).width;
    UpdateTitle(hwnd);
    v.flags &= ~kSizing;
}

void InitialSizing(HWND hwnd)
{
    Viewer& v = V();
    v.flags |= kSizing;
    RemoveScrollBars(hwnd);
    // Asks for more than the screen holds, so the system limits the window to its largest size.
    // Scroll bars then appear only for a picture too big for that, before the window shrinks to
    // fit.
    SetWindowPos(hwnd, 0, 0, 0, 10000, 10000, SWP_NOMOVE | SWP_NOZORDER);
    SetScrollRanges(hwnd);
    // Cleared here because SizeWindowTo sets and clears the flag itself.
    v.flags &= ~kSizing;
    SizeWindowTo(hwnd, v.displayWidth, v.displayHeight);
}

// The caller must have moved the origin by the scroll positions. FrameRect draws inside the
// rectangle, so the frame lies on the box's own outermost pixels.
void DrawBoxFrame(HDC dc)
{
    Viewer& v = V();
    if (!v.box.exists()) return;
    RECT r{static_cast<std::int16_t>(v.box.left), static_cast<std::int16_t>(v.box.top),
           static_cast<std::int16_t>(v.box.right), static_cast<std::int16_t>(v.box.bottom)};
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject((v.flags & kDarkFrame) ? GRAY_BRUSH : WHITE_BRUSH)));
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Viewer& v = V();
    switch (msg) {
    case WM_CREATE:
        v.hwnd = hwnd;
        // Returning -1 makes CreateWindow fail, and WinMain then ends.
        if (!BindLibraries(hwnd)) return -1;
        v.flags |= kRebuild;
        NotifyAlbum(kAlbumWindow, hwnd, true);
        return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    // Claims the background is erased, which avoids a white flash before Paint draws.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: OnSize(hwnd, wParam); return 0;
    case WM_MOVE:
        // An icon's position is not reported to the album.
        if (!(v.flags & kMinimised) && !IsIconic(hwnd)) {
            RECT r;
            GetWindowRect(hwnd, &r);
            NotifyAlbum(kAlbumMoved, MAKELONG(r.left, r.top), false);
        }
        return 0;
    case WM_HSCROLL: Scroll(hwnd, SB_HORZ, wParam, static_cast<std::int16_t>(LOWORD(lParam))); return 0;
    case WM_VSCROLL: Scroll(hwnd, SB_VERT, wParam, static_cast<std::int16_t>(LOWORD(lParam))); return 0;
    case WM_LBUTTONDOWN:
        // No drag starts while a rebuild is pending, as the display is about to change.
        if ((v.flags & kLoaded) && !(v.flags & kRebuild))
            TrackBox(hwnd, static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam)));
        return 0;
    case WM_COMMAND: OnCommand(hwnd, static_cast<UINT>(wParam)); return 0;
    case WM_INITMENU: OnInitMenu(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_QUERYNEWPALETTE: return OnPalette(hwnd);
    case WM_PALETTECHANGED:
        // Reacting to its own palette change would make the window answer itself endlessly.
        if (static_cast<HWND>(wParam) != hwnd) return OnPalette(hwnd);
        return 0;
    case WM_DESTROY:
        // A zero handle tells the album that this viewer is gone.
        NotifyAlbum(kAlbumWindow, 0, true);
        ReleaseLibraries();
        v.hwnd = 0;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace tesview
