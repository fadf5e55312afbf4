/*
 * Carries out the menu commands that act on the shown picture. OnCommand splits the id and picks
 * the handler, which works on the shared Viewer state; where the picture has to be made again,
 * Rebuild only sets flags and the next paint does the work. ENCODEGET stands apart from this path:
 * it is called back for pixels and finds the same state through TaskViewer.
 */
#include "viewer/app/tesview/viewer_commands.h"

#include <cstdio>

#include "viewer/app/tesview/crop_box.h"
#include "viewer/app/tesview/viewer_libraries.h"
#include "viewer/app/tesview/viewer_state.h"
#include "viewer/app/tesview/viewer_window.h"

namespace tesview {
namespace {

void Rebuild(HWND hwnd, Viewer& v)
{
    v.flags |= kRebuild | kFromKept;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void EditCommand(HWND hwnd, Viewer& v, int type)
{
    PictureState& picture = v.picture;
    DisplayState& display = v.display;
    auto edit = reinterpret_cast<IMAGEEDITPROC>(BindEntry(v.lib.img, "ImageEdit"));
    if (!edit) return;
    HCURSOR old = SetCursor(v.waitCursor);
    // The kept image is edited when there is one, since the rebuild makes the display from it; a
    // negative handle means none.
    std::int16_t r = edit(picture.keptImage >= 0 ? picture.keptImage : display.image, static_cast<std::int16_t>(type));
    SetCursor(old);
    if (r != DEC_OK) {
        ShowResult(v.language, r);
        return;
    }
    // EditedBox needs the size before the turn, so this comes ahead of the swaps.
    v.crop.box = EditedBox(v.crop.box, type, display.width, display.height);
    if (type == IMAGE_ROTATE_LEFT || type == IMAGE_ROTATE_RIGHT) {
        std::swap(picture.width, picture.height);
        std::swap(display.width, display.height);
        InitialSizing(hwnd, v);
    } else {
        UpdateTitle(hwnd, picture, display, v.crop.box);
    }
    Rebuild(hwnd, v);
}

void CutCommand(const Viewer& v)
{
    const Box& box = v.crop.box;
    if (!box.exists() || v.display.image < 0) return;
    char path[260];
    if (GetModuleFileName(v.instance, path, sizeof path) <= 0) return;
    // The new viewer gets the image by handle, not by pixels: handle 5 with a 300 x 200 box at
    // 10,20 appends " /5,10,20,300,200".
    std::string line = CropCommandLine(path, v.display.image, box.left, box.top, box.width(), box.height());
    WinExec(line.c_str(), SW_SHOWNORMAL);
}

void OriginalSize(HWND hwnd, Viewer& v)
{
    if (v.picture.keptImage < 0) return;
    v.display.width = v.picture.width;
    v.display.height = v.picture.height;
    v.crop.box = Box{};
    InitialSizing(hwnd, v);
    Rebuild(hwnd, v);
}

void ToggleFrame(HWND hwnd, Viewer& v)
{
    v.flags ^= kDarkFrame;
    HDC dc = GetDC(hwnd);
    // The box is in display coordinates; moving the origin by the scroll position puts them on the
    // right client pixels.
    SetWindowOrg(dc, GetScrollPos(hwnd, SB_HORZ), GetScrollPos(hwnd, SB_VERT));
    DrawBoxFrame(dc, v.crop.box, v.flags);
    ReleaseDC(hwnd, dc);
}

} // namespace

std::string CropCommandLine(const std::string& programPath, int handle, int left, int top, int width, int height)
{
    char numbers[80];
    std::snprintf(numbers, sizeof numbers, " /%d,%d,%d,%d,%d", handle, left, top, width, height);
    return programPath + numbers;
}

void OnCommand(HWND hwnd, Viewer& v, UINT id)
{
    // The high byte names the command and the low byte carries its parameter, such as an edit type
    // or a clipboard depth.
    UINT low = id & 0xFF;
    switch (id & 0xFF00) {
    case CM_SAVE: SaveCommand(hwnd, v); break;
    case CM_PRINT: PrintCommand(hwnd, v, static_cast<int>(low)); break;
    case CM_QUIT: DestroyWindow(hwnd); break;
    case CM_ABOUT: AboutCommand(hwnd, v); break;
    case CM_FIT: v.flags ^= kFit; break;
    case CM_ASPECT: v.flags ^= kAspect; break;
    case CM_ORIGINAL: OriginalSize(hwnd, v); break;
    case CM_CUT: CutCommand(v); break;
    case CM_EDIT:
        if (low <= IMAGE_ROTATE_RIGHT && (v.flags & kLoaded)) EditCommand(hwnd, v, static_cast<int>(low));
        break;
    case CM_CLIPBOARD: ClipboardCommand(hwnd, v); break;
    case CM_FRAME: ToggleFrame(hwnd, v); break;
    case CM_DEPTH:
        // The whole id is stored, which is the form OnInitMenu compares with.
        if (low == 1 || low == 4 || low == 8 || low == 15 || low == 16 || low == 24) v.save.clipboardDepth = id;
        break;
    default: break;
    }
}

void OnInitMenu(HMENU menu, const Viewer& v)
{
    auto check = [menu](UINT item, bool on) { CheckMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    auto grey = [menu](UINT item, bool off) { EnableMenuItem(menu, item, MF_BYCOMMAND | (off ? MF_GRAYED : MF_ENABLED)); };
    check(CM_FIT, v.flags & kFit);
    check(CM_ASPECT, v.flags & kAspect);
    check(CM_FRAME, v.flags & kDarkFrame);
    for (UINT depth : {1u, 4u, 8u, 15u, 16u, 24u}) check(CM_DEPTH + depth, v.save.clipboardDepth == CM_DEPTH + depth);
    grey(CM_CUT, !v.crop.box.exists());
    grey(CM_CLIPBOARD, !v.crop.box.exists());
    grey(CM_ORIGINAL, v.picture.keptImage < 0);
}

std::int16_t ENCODEGET(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                       BYTE FAR* bits)
{
    const Viewer& v = TaskViewer();
    // The band offset moves the origin for one band of a print.
    Box area = CommandArea(v.crop.box, v.display.width, v.display.height);
    // x and y count from the area's corner: with a box at left 100 and bandX 0, x = 8 reads
    // display column 108.
    int left = area.left + v.crop.bandX, top = area.top + v.crop.bandY;
    v.lib.imageGet(v.display.image, static_cast<std::int16_t>(x + left), static_cast<std::int16_t>(y + top), w, h,
        lineBytes, bits);
    return DEC_OK;
}

} // namespace tesview
