/*
 * Produces the display image and its screen bitmap for the current display size and paints them
 * while the data is still coming in. BuildPicture picks the source: the kept full-size picture, a
 * picture handed over from elsewhere, or the file. Fill opens and locks the targets, then lets the
 * decoder or the scaler call DECODEPUT for each block, which stores it in the image, converts
 * finished lines into the bitmap and copies them to the window. All of these share the handles and
 * the locked pointer in the viewer state, so the targets must stay open until the last callback
 * has returned.
 */
#include "viewer/app/tesview/picture_build.h"

#include <algorithm>

#include "viewer/app/tesview/viewer_state.h"
#include "viewer/app/tesview/viewer_window.h"

namespace tesview {
namespace {

// Copies lines first .. first + count - 1 of the bitmap's DC to the window.
void DrawLines(HDC source, int first, int count)
{
    Viewer& v = V();
    HDC dc = GetDC(v.hwnd);
    SetWindowOrg(dc, GetScrollPos(v.hwnd, SB_HORZ), GetScrollPos(v.hwnd, SB_VERT));
    v.lib.picPalette(dc, v.palette);
    // Source and target use the same picture coordinates; the window origin set above accounts for
    // scrolling.
    BitBlt(dc, 0, first, v.displayWidth, count, source, 0, first, SRCCOPY);
    ReleaseDC(v.hwnd, dc);
}

// The display bitmap and image for the display size, locked; 0 or the code
// (a failed bitmap lock gives the display library's own code).
std::int16_t OpenTargets(HDC dc)
{
    Viewer& v = V();
    Libraries& l = v.lib;
    v.bitmap = l.picInit(dc, static_cast<std::int16_t>(v.displayWidth), static_cast<std::int16_t>(v.displayHeight));
    if (v.bitmap == -1) return DEC_NO_MEMORY;
    if (std::int16_t r = l.picLock(dc, v.bitmap)) return r;
    // An image that is already there is used as it stands. ShowAtOwnSize depends on this: it
    // arrives with the kept picture as the display image, and a new one would be empty.
    if (v.displayImage < 0)
        v.displayImage =
            l.imageInit(static_cast<std::int16_t>(v.displayWidth), static_cast<std::int16_t>(v.displayHeight));
    if (v.displayImage < 0) return DEC_NO_MEMORY;
    v.lockedBits = l.imageLock(v.displayImage);
    return v.lockedBits ? DEC_OK : DEC_NO_MEMORY;
}

// Also runs after OpenTargets failed part way, so it tests what exists. Clearing lockedBits keeps
// a stale pointer from being used after the unlock.
void CloseTargets()
{
    Viewer& v = V();
    if (v.lockedBits) v.lib.imageUnlock(v.displayImage);
    v.lockedBits = nullptr;
    if (v.bitmap >= 0) v.lib.picUnlock(v.bitmap);
}

enum class Source { File, Resize };

// Decodes the file or rescales `source`, x, y, w, h into the display.
std::int16_t Fill(HWND hwnd, HDC dc, Source kind, std::int16_t source, int x, int y, int w, int h)
{
    Viewer& v = V();
    std::int16_t r = OpenTargets(dc);
    if (r == DEC_OK) {
        HCURSOR old = SetCursor(v.waitCursor);
        // With the capture set, mouse clicks go to this window, where DECODEPUT looks for them to
        // stop the work.
        SetCapture(hwnd);
        // The libraries call back through this instance thunk, so it is freed only after the
        // decode or resize call has returned.
        FARPROC put = MakeProcInstance(reinterpret_cast<FARPROC>(&DECODEPUT), v.instance);
        if (!put) {
            r = DEC_NO_PROC_INSTANCE;
        } else if (kind == Source::File) {
            r = v.lib.decode(hwnd, v.filePath.c_str(), DECODE_PIXELS, reinterpret_cast<void FAR*>(put));
        } else {
            r = v.lib.imageResize(source, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                  static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
                                  static_cast<std::int16_t>(v.displayWidth),
                                  static_cast<std::int16_t>(v.displayHeight), reinterpret_cast<DECODEPUTPROC>(put));
        }
        if (put) FreeProcInstance(put);
        ReleaseCapture();
        SetCursor(old);
    }
    CloseTargets();
    // The targets are closed before this point, so the window is destroyed with nothing left
    // locked by this build.
    if (r != DEC_OK) {
        ShowResult(r);
        DestroyWindow(hwnd);
    } else {
        v.flags |= kLoaded;
    }
    return r;
}

// The kept picture is the display image again: drawn in strips of 16 lines.
void ShowAtOwnSize(HWND hwnd, HDC dc)
{
    Viewer& v = V();
    std::int16_t r = OpenTargets(dc);
    if (r == DEC_OK) {
        // The last strip may be shorter: a height of 100 gives six strips of 16 lines and one of
        // 4.
        for (int y = 0; y < v.displayHeight; y += 16) {
            int n = std::min(16, v.displayHeight - y);
            if (HDC source = v.lib.picPut(v.bitmap, static_cast<std::int16_t>(y), static_cast<std::int16_t>(n),
                                          v.lockedBits))
                DrawLines(source, y, n);
        }
    }
    CloseTargets();
    if (r != DEC_OK) {
        ShowResult(r);
        DestroyWindow(hwnd);
        return;
    }
    v.flags |= kLoaded;
}

void DrawWaitText(HWND hwnd, HDC dc, const RECT& painted)
{
    FillRect(dc, &painted, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT client;
    GetClientRect(hwnd, &client);
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, "Drawing...", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

void BuildPicture(HWND hwnd, HDC dc, const RECT& painted)
{
    Viewer& v = V();
    DrawWaitText(hwnd, dc, painted);
    if (v.flags & kFromKept) {
        if (v.bitmap >= 0) v.lib.picQuit(v.bitmap);
        v.bitmap = -1;
        // The first resize turns the full-size display image into the kept one; later ones free
        // the scaled image instead. Going from 800x600 to 400x300 and then to 200x150 therefore
        // scales from the 800x600 picture both times, and the losses do not add up.
        if (v.keptImage < 0)
            v.keptImage = v.displayImage;
        else
            v.lib.imageQuit(v.displayImage);
        v.displayImage = -1;
        // Back at full size no scaling is needed: the kept handle moves over to displayImage and
        // keptImage becomes -1, so one image never has two owners.
        if (v.displayWidth == v.imageWidth && v.displayHeight == v.imageHeight) {
            v.displayImage = v.keptImage;
            v.keptImage = -1;
            ShowAtOwnSize(hwnd, dc);
            return;
        }
        Fill(hwnd, dc, Source::Resize, v.keptImage, 0, 0, v.imageWidth, v.imageHeight);
    } else if (v.sourceImage < 0) {
        std::int16_t r = Fill(hwnd, dc, Source::File, -1, 0, 0, 0, 0);
        // Only a cancelled decode is reported as stopped; every other result, an error included,
        // is reported as decoded.
        NotifyAlbum(r == DEC_CANCELLED ? kAlbumStopped : kAlbumDecoded, 0, false);
    } else {
        std::int16_t source = v.sourceImage;
        int x = v.sourceX, y = v.sourceY;
        // The hand-over is used once. It is copied to locals and cleared before Fill, so a later
        // build does not take the same source again.
        v.sourceImage = -1;
        v.sourceX = v.sourceY = 0;
        Fill(hwnd, dc, Source::Resize, source, x, y, v.imageWidth, v.imageHeight);
    }
}

std::int16_t DECODEPUT(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                       std::int16_t lineBytes, BYTE FAR* bits)
{
    Viewer& v = V();
    // A block that cannot be stored is passed over without being drawn, and the 0 lets the decoder
    // go on.
    if (v.lib.imagePut(v.displayImage, x, y, width, height, lineBytes, bits) != 0) return 0;
    // A band split into blocks is drawn, and the queue looked at, once: when
    // its rightmost block is in.
    if (x + width < v.displayWidth) return 0;
    {
        int first = std::max<int>(0, y);
        int count = std::min<int>(y + height, v.displayHeight) - first;
        if (count > 0) {
            if (HDC source = v.lib.picPut(v.bitmap, static_cast<std::int16_t>(first),
                                          static_cast<std::int16_t>(count), v.lockedBits))
                DrawLines(source, first, count);
        }
    }
    MSG m;
    // Takes at most one message per band. The range runs from key presses through mouse moves to
    // the left press, and a message that is neither Esc nor a left press is dropped.
    if (PeekMessage(&m, v.hwnd, WM_KEYDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
        if (m.message == WM_LBUTTONDOWN || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE))
            return DEC_CANCELLED;
    }
    return 0;
}

} // namespace tesview
