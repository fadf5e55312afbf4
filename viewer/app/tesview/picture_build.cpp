#include "viewer/app/tesview/picture_build.h"

#include <algorithm>

#include "viewer/app/tesview/upright_blocks.h"
#include "viewer/app/tesview/viewer_state.h"
#include "viewer/app/tesview/viewer_window.h"

namespace tesview {
namespace {

// Copies lines first .. first + count - 1 of the bitmap's DC to the window.
void DrawLines(HWND hwnd, const Libraries& lib, const DisplayState& display, HDC source, int first, int count)
{
    HDC dc = GetDC(hwnd);
    SetWindowOrg(dc, GetScrollPos(hwnd, SB_HORZ), GetScrollPos(hwnd, SB_VERT));
    lib.picPalette(dc, display.palette);
    BitBlt(dc, 0, first, display.width, count, source, 0, first, SRCCOPY);
    ReleaseDC(hwnd, dc);
}

// The display image and bitmap for the display size, locked; 0 or the code
// (a failed bitmap lock gives the display library's own code). The bitmap is
// made on the image's lines where the display library can (on 24-bit
// screens), so the picture is held once.
std::int16_t OpenTargets(HDC dc, const Libraries& l, DisplayState& display)
{
    auto w = static_cast<std::int16_t>(display.width), h = static_cast<std::int16_t>(display.height);
    if (display.image < 0) display.image = l.imageInit(w, h);
    if (display.image < 0) return DEC_NO_MEMORY;
    display.lockedBits = l.imageLock(display.image);
    if (!display.lockedBits) return DEC_NO_MEMORY;
    display.bitmap = l.picInitOn ? l.picInitOn(dc, w, h, display.lockedBits) : l.picInit(dc, w, h);
    if (display.bitmap == -1) return DEC_NO_MEMORY;
    return l.picLock(dc, display.bitmap);
}

// Converts display lines first .. first + count - 1 into the bitmap and
// draws them.
void ShowLines(HWND hwnd, const Libraries& lib, const DisplayState& display, int first, int count)
{
    if (HDC source = lib.picPut(
            display.bitmap, static_cast<std::int16_t>(first), static_cast<std::int16_t>(count), display.lockedBits))
        DrawLines(hwnd, lib, display, source, first, count);
}

// Every line of the display, in strips of 16.
void ShowAllLines(HWND hwnd, const Libraries& lib, const DisplayState& display)
{
    for (int y = 0; y < display.height; y += 16) ShowLines(hwnd, lib, display, y, std::min(16, display.height - y));
}

void CloseTargets(const Libraries& l, DisplayState& display)
{
    if (display.lockedBits) l.imageUnlock(display.image);
    display.lockedBits = nullptr;
    if (display.bitmap >= 0) l.picUnlock(display.bitmap);
}

// What fills the display: the file's decoder, or a region of a stored
// picture scaled to the display size.
struct FillSource {
    bool file = true;
    SourceRegion region;
    int width = 0, height = 0;
};

// A failed or stopped fill ends the viewer (after the message of a failure).
std::int16_t Fill(HWND hwnd, HDC dc, Viewer& v, const FillSource& from)
{
    DisplayState& display = v.display;
    std::int16_t r = OpenTargets(dc, v.lib, display);
    if (r == DEC_OK) {
        HCURSOR old = SetCursor(v.waitCursor);
        SetCapture(hwnd);
        FARPROC put = MakeProcInstance(reinterpret_cast<FARPROC>(&DECODEPUT), v.instance);
        if (!put) {
            r = DEC_NO_PROC_INSTANCE;
        } else if (from.file) {
            display.incomingOrientation = v.picture.orientation;
            r = v.lib.decode(hwnd, v.picture.filePath.c_str(), DECODE_PIXELS, reinterpret_cast<void FAR*>(put));
            // Turned columns come in across every line: drawn when all are in.
            if (r == DEC_OK && SwapsSides(display.incomingOrientation)) ShowAllLines(hwnd, v.lib, display);
            display.incomingOrientation = kOrientationAsStored;
            display.turnedBlock = {};
        } else {
            const SourceRegion& s = from.region;
            r = v.lib.imageResize(s.image, static_cast<std::int16_t>(s.x), static_cast<std::int16_t>(s.y),
                static_cast<std::int16_t>(from.width), static_cast<std::int16_t>(from.height),
                static_cast<std::int16_t>(display.width), static_cast<std::int16_t>(display.height),
                reinterpret_cast<DECODEPUTPROC>(put));
        }
        if (put) FreeProcInstance(put);
        ReleaseCapture();
        SetCursor(old);
    }
    CloseTargets(v.lib, display);
    if (r != DEC_OK) {
        ShowResult(v.language, r);
        DestroyWindow(hwnd);
    } else {
        v.flags |= kLoaded;
    }
    return r;
}

// The kept picture is the display image again: drawn in strips of 16 lines.
void ShowAtOwnSize(HWND hwnd, HDC dc, Viewer& v)
{
    DisplayState& display = v.display;
    std::int16_t r = OpenTargets(dc, v.lib, display);
    if (r == DEC_OK) ShowAllLines(hwnd, v.lib, display);
    CloseTargets(v.lib, display);
    if (r != DEC_OK) {
        ShowResult(v.language, r);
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

// A size change: the display is scaled anew from the kept full-size
// picture, or shows it again at its own size.
void RebuildFromKept(HWND hwnd, HDC dc, Viewer& v)
{
    PictureState& picture = v.picture;
    DisplayState& display = v.display;
    if (display.bitmap >= 0) v.lib.picQuit(display.bitmap);
    display.bitmap = -1;
    if (picture.keptImage < 0)
        picture.keptImage = display.image;
    else
        v.lib.imageQuit(display.image);
    display.image = -1;
    if (display.width == picture.width && display.height == picture.height) {
        display.image = picture.keptImage;
        picture.keptImage = -1;
        ShowAtOwnSize(hwnd, dc, v);
        return;
    }
    Fill(hwnd, dc, v, {false, {picture.keptImage, 0, 0}, picture.width, picture.height});
}

} // namespace

void BuildPicture(HWND hwnd, HDC dc, const RECT& painted, Viewer& v)
{
    PictureState& picture = v.picture;
    DrawWaitText(hwnd, dc, painted);
    if (v.flags & kFromKept) {
        RebuildFromKept(hwnd, dc, v);
    } else if (picture.source.image < 0) {
        std::int16_t r = Fill(hwnd, dc, v, {});
        NotifyAlbum(v.flags, r == DEC_CANCELLED ? kAlbumStopped : kAlbumDecoded, 0, false);
    } else {
        SourceRegion source = picture.source;
        picture.source = SourceRegion{};
        Fill(hwnd, dc, v, {false, source, picture.width, picture.height});
    }
}

namespace {

// Takes one pending key or button press: true for a click or Esc.
bool UserStopped(HWND hwnd)
{
    MSG m;
    if (!PeekMessage(&m, hwnd, WM_KEYDOWN, WM_LBUTTONDOWN, PM_REMOVE)) return false;
    return m.message == WM_LBUTTONDOWN || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE);
}

// Lines of a turned block stored at once: its turned lines stay within the
// contract's 16-bit line length.
constexpr int kTurnedSlice = 4096;

// Stores a block of the file's stored picture at its upright place; false
// when the store refused a part of it.
bool PutTurned(
    const Libraries& lib, DisplayState& display, const PixelRect& block, std::ptrdiff_t lineBytes, const BYTE* bits)
{
    const int o = display.incomingOrientation;
    const bool swapped = SwapsSides(o);
    const int storedWidth = swapped ? display.height : display.width;
    const int storedHeight = swapped ? display.width : display.height;
    for (int done = 0; done < block.height; done += kTurnedSlice) {
        PixelRect slice{block.x, block.y + done, block.width, std::min(kTurnedSlice, block.height - done)};
        PixelRect up = UprightRect(o, slice, storedWidth, storedHeight);
        std::ptrdiff_t outLine = 3 * static_cast<std::ptrdiff_t>(up.width);
        display.turnedBlock.resize(static_cast<std::size_t>(outLine) * up.height);
        TurnBlock(
            o, bits + done * lineBytes, lineBytes, slice.width, slice.height, display.turnedBlock.data(), outLine);
        if (lib.imagePut(display.image, static_cast<std::int16_t>(up.x), static_cast<std::int16_t>(up.y),
                static_cast<std::int16_t>(up.width), static_cast<std::int16_t>(up.height),
                static_cast<std::int16_t>(outLine), display.turnedBlock.data()) != DEC_OK)
            return false;
    }
    return true;
}

// A block of a file whose pixels are turned upright: the part inside the
// stored picture is turned into place; a finished band of a mirror or a half
// turn is drawn at its upright lines.
std::int16_t PutOrientedBlock(Viewer& v, const PixelRect& given, std::int16_t lineBytes, const BYTE* bits)
{
    DisplayState& display = v.display;
    const int o = display.incomingOrientation;
    const bool swapped = SwapsSides(o);
    const int storedWidth = swapped ? display.height : display.width;
    const int storedHeight = swapped ? display.width : display.height;
    int left = std::max(0, given.x), top = std::max(0, given.y);
    int right = std::min(storedWidth, given.x + given.width), bottom = std::min(storedHeight, given.y + given.height);
    if (right <= left || bottom <= top || !bits || lineBytes < 3 * given.width) return DEC_OK;
    PixelRect block{left, top, right - left, bottom - top};
    const BYTE* first = bits + static_cast<std::ptrdiff_t>(top - given.y) * lineBytes + 3 * (left - given.x);
    if (!PutTurned(v.lib, display, block, lineBytes, first)) return DEC_OK;
    if (right < storedWidth) return DEC_OK;
    if (!swapped) {
        PixelRect lines = UprightRect(o, {0, top, storedWidth, block.height}, storedWidth, storedHeight);
        ShowLines(v.hwnd, v.lib, display, lines.y, lines.height);
    }
    return UserStopped(v.hwnd) ? DEC_CANCELLED : DEC_OK;
}

} // namespace

std::int16_t DECODEPUT(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                       std::int16_t lineBytes, BYTE FAR* bits)
{
    Viewer& v = TaskViewer();
    const DisplayState& display = v.display;
    if (display.incomingOrientation != kOrientationAsStored)
        return PutOrientedBlock(v, {x, y, width, height}, lineBytes, bits);
    if (v.lib.imagePut(display.image, x, y, width, height, lineBytes, bits) != DEC_OK) return DEC_OK;
    // A band split into blocks is drawn, and the queue looked at, once: when
    // its rightmost block is in.
    if (x + width < display.width) return DEC_OK;
    int first = std::max<int>(0, y);
    int count = std::min<int>(y + height, display.height) - first;
    if (count > 0) ShowLines(v.hwnd, v.lib, display, first, count);
    return UserStopped(v.hwnd) ? DEC_CANCELLED : DEC_OK;
}

} // namespace tesview
