/*
 * Carries out the menu commands on the shared viewer state. OnCommand splits an id into group and
 * low byte and calls a handler; handlers that change the picture's size or orientation adjust the
 * state, resize the window and leave the rebuilding to the next WM_PAINT. OnInitMenu shows the
 * same state as check marks and greyed items, and ENCODEGET supplies pixels relative to the crop
 * box.
 */
#include "viewer/app/tesview/viewer_commands.h"

#include <cstdio>

#include "viewer/app/tesview/crop_box.h"
#include "viewer/app/tesview/viewer_libraries.h"
#include "viewer/app/tesview/viewer_state.h"
#include "viewer/app/tesview/viewer_window.h"

namespace tesview {
namespace {

void Rebuild(HWND hwnd)
{
    // kFromKept asks for the new picture to be made from the kept full-size one.
    V().flags |= kRebuild | kFromKept;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void EditCommand(HWND hwnd, int type)
{
    Viewer& v = V();
    auto edit = reinterpret_cast<IMAGEEDITPROC>(BindEntry(v.lib.img, "ImageEdit"));
    if (!edit) return;
    HCURSOR old = SetCursor(v.waitCursor);
    // The full-size picture is edited when there is one, since the rebuild starts from it.
    std::int16_t r = edit(v.keptImage >= 0 ? v.keptImage : v.displayImage, static_cast<std::int16_t>(type));
    SetCursor(old);
    if (r != 0) {
        ShowResult(r);
        return;
    }
    // Must come before the swap below: EditedBox needs the display size from before the turn.
    v.box = EditedBox(v.box, type, v.displayWidth, v.displayHeight);
    if (type == IMAGE_ROTATE_LEFT || type == IMAGE_ROTATE_RIGHT) {
        std::swap(v.imageWidth, v.imageHeight);
        std::swap(v.displayWidth, v.displayHeight);
        // This also refreshes the title, so only a mirror needs the separate UpdateTitle.
        InitialSizing(hwnd);
    } else {
        UpdateTitle(hwnd);
    }
    Rebuild(hwnd);
}

void CutCommand()
{
    Viewer& v = V();
    if (!v.box.exists() || v.displayImage < 0) return;
    char path[260];
    if (GetModuleFileName(v.instance, path, sizeof path) <= 0) return;
    // The new viewer gets the display image's handle, so box coordinates fit without scaling back
    // to the full size.
    std::string line = CropCommandLine(path, v.displayImage, v.box.left, v.box.top, v.box.width(), v.box.height());
    WinExec(line.c_str(), SW_SHOWNORMAL);
}

void OriginalSize(HWND hwnd)
{
    Viewer& v = V();
    if (v.keptImage < 0) return;
    v.displayWidth = v.imageWidth;
    v.displayHeight = v.imageHeight;
    // The box's coordinates belong to the old display size and would mark a different area.
    v.box = Box{};
    InitialSizing(hwnd);
    Rebuild(hwnd);
}

void ToggleFrame(HWND hwnd)
{
    Viewer& v = V();
    v.flags ^= kDarkFrame;
    HDC dc = GetDC(hwnd);
    // The box is in display coordinates, so the origin moves by the scroll positions, as in Paint.
    // The new frame covers the old one's pixels, and no repaint is needed.
    SetWindowOrg(dc, GetScrollPos(hwnd, SB_HORZ), GetScrollPos(hwnd, SB_VERT));
    DrawBoxFrame(dc);
    ReleaseDC(hwnd, dc);
}

} // namespace

std::string CropCommandLine(const std::string& programPath, int handle, int left, int top, int width, int height)
{
    char numbers[80];
    // Handle 3 with a 100x60 box at 40,30 gives " /3,40,30,100,60".
    std::snprintf(numbers, sizeof numbers, " /%d,%d,%d,%d,%d", handle, left, top, width, height);
    return programPath + numbers;
}

void OnCommand(HWND hwnd, UINT id)
{
    Viewer& v = V();
    UINT low = id & 0xFF;
    // For example, 2563 splits into group 2560 (CM_EDIT) and low byte 3.
    switch (id & 0xFF00) {
    case CM_SAVE: SaveCommand(hwnd); break;
    case CM_PRINT: PrintCommand(hwnd, low); break;
    case CM_QUIT: DestroyWindow(hwnd); break;
    case CM_ABOUT: AboutCommand(hwnd); break;
    // Flips the flag without a repaint; OnSize reads it at the next sizing.
    case CM_FIT: v.flags ^= kFit; break;
    case CM_ASPECT: v.flags ^= kAspect; break;
    case CM_ORIGINAL: OriginalSize(hwnd); break;
    case CM_CUT: CutCommand(); break;
    case CM_EDIT:
        if (low <= 3 && (v.flags & kLoaded)) EditCommand(hwnd, static_cast<int>(low));
        break;
    case CM_CLIPBOARD: ClipboardCommand(hwnd); break;
    case CM_FRAME: ToggleFrame(hwnd); break;
    case CM_DEPTH:
        // The whole id is stored, 4104 for depth 8, because OnInitMenu compares whole ids.
        if (low == 1 || low == 4 || low == 8 || low == 15 || low == 16 || low == 24) v.clipboardDepth = id;
        break;
    default: break;
    }
}

void OnInitMenu(HMENU menu)
{
    Viewer& v = V();
    auto check = [menu](UINT item, bool on) { CheckMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    auto grey = [menu](UINT item, bool off) { EnableMenuItem(menu, item, MF_BYCOMMAND | (off ? MF_GRAYED : MF_ENABLED)); };
    check(CM_FIT, v.flags & kFit);
    check(CM_ASPECT, v.flags & kAspect);
    check(CM_FRAME, v.flags & kDarkFrame);
    for (UINT depth : {1u, 4u, 8u, 15u, 16u, 24u}) check(CM_DEPTH + depth, v.clipboardDepth == CM_DEPTH + depth);
    grey(CM_CUT, !v.box.exists());
    grey(CM_CLIPBOARD, !v.box.exists());
    grey(CM_ORIGINAL, v.keptImage < 0);
}

std::int16_t ENCODEGET(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                       BYTE FAR* bits)
{
    Viewer& v = V();
    // The offset moves the origin for one band of a print.
    int left = v.box.exists() ? v.box.left : 0, top = v.box.exists() ? v.box.top : 0;
    // With a box at 40,30 and boxOffsetY 100, a request for (0,5) reads the display image at
    // (40,135). Without a box, it counts from the image's corner.
    left += v.boxOffsetX;
    top += v.boxOffsetY;
    v.lib.imageGet(v.displayImage, static_cast<std::int16_t>(x + left), static_cast<std::int16_t>(y + top), w, h,
                   lineBytes, bits);
    return 0;
}

} // namespace tesview
