// The About box, the clipboard and printing. The clipboard and the printer
// get packed DIBs of the crop box made by dibenc's EncodeBitmapM.
#include <algorithm>
#include <cstring>

#include "platform/user/clipboard.h"
#include "platform/user/dialogs.h"
#include "platform/user/printing.h"
#include "viewer/app/tesview/viewer_commands.h"
#include "viewer/app/tesview/viewer_libraries.h"
#include "viewer/app/tesview/viewer_state.h"
#include "viewer/encoders/dibenc/dibenc_entries.h"

namespace tesview {
namespace {

constexpr int kAboutDialog = 1000;
constexpr int kPrintDialog = 1002;

// Any WM_COMMAND closes the box, whichever control sent it, because the parameters are not looked
// at.
BOOL AboutProc(HWND dialog, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

Box AreaOf(const Viewer& v) { return CommandArea(v.crop.box, v.display.width, v.display.height); }

// A packed DIB of the w x h part of the box at (x, y) of it, or 0.
HGLOBAL MakeDib(Viewer& v, int depth, int x, int y, int w, int h)
{
    // LoadLibrary-style results below 32 are error codes, not module handles, so this way out has
    // nothing to free.
    HINSTANCE dibenc = LoadProgramLibrary(v.programDir, "dibenc.dll");
    if (dibenc < 32) return 0;
    HGLOBAL dib = 0;
    auto encode = reinterpret_cast<ENCODEBITMAPMPROC>(BindEntry(dibenc, "EncodeBitmapM"));
    if (encode) {
        if (!v.lib.imageLock(v.display.image)) {
            ShowResult(v.language, DEC_NO_MEMORY);
        } else {
            // The part's offset is not among encode's arguments, so it travels in crop.bandX and
            // bandY. Both go back to 0 after the call so that a later encode doesn't start from an
            // old band.
            v.crop.bandX = x;
            v.crop.bandY = y;
            dib = encode(static_cast<std::int16_t>(depth), static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
                         &ENCODEGET);
            v.crop.bandX = v.crop.bandY = 0;
            if (!dib) ShowResult(v.language, DEC_NO_MEMORY);
            v.lib.imageUnlock(v.display.image);
        }
    }
    FreeLibrary(dibenc);
    return dib;
}

// --- printing ---

thread_local HWND printDialog = 0;
// Set by PRINTDLGPROC, read by ABORTPROC_ and PrintBands, and cleared by PrintCommand before each
// job.
thread_local bool printCancelled = false;

// Only records the cancel; the window stays until PrintCommand destroys it, since a modeless
// dialog must not be ended with EndDialog.
BOOL PRINTDLGPROC(HWND, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND || msg == WM_CLOSE) {
        printCancelled = true;
        return TRUE;
    }
    return FALSE;
}

// Printing runs without returning to the main message loop, so this callback pumps the queue;
// otherwise a press on the cancel button would never reach PRINTDLGPROC. Returning FALSE tells GDI
// to abort the job.
BOOL ABORTPROC_(HDC, int)
{
    MSG m;
    while (!printCancelled && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (printDialog && IsDialogMessage(printDialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return !printCancelled;
}

// The printer of WIN.INI's [windows] Device ("name,driver,port"), or 0.
HDC OpenPrinter(int language)
{
    char device[160] = {};
    GetProfileString("windows", "Device", "", device, sizeof device);
    std::string d = device;
    // For "Laser,DRV,LPT1:" c1 is 5 and c2 is 9, giving "Laser", "DRV" and "LPT1:". Without a
    // second comma the rest of the text is the driver and the port stays empty; without a first
    // one the entry is rejected.
    std::size_t c1 = d.find(','), c2 = c1 == std::string::npos ? c1 : d.find(',', c1 + 1);
    if (d.empty() || c1 == std::string::npos) {
        ShowMessage(language, "プリンタデバイスが登録されていません\x01Printer device is not defined.");
        return 0;
    }
    std::string name = d.substr(0, c1);
    std::string driver = d.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
    std::string port = c2 == std::string::npos ? std::string() : d.substr(c2 + 1);
    return CreateDC(driver.c_str(), name.c_str(), port.c_str(), nullptr);
}

// The offsets 1 and 24 are the two depths PrintCommand accepts, each added to CM_PRINT to form its
// menu item.
void GreyPrintItems(HWND hwnd)
{
    HMENU menu = GetMenu(hwnd);
    EnableMenuItem(menu, CM_PRINT + 1, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, CM_PRINT + 24, MF_BYCOMMAND | MF_GRAYED);
}

// The bands of 64 lines, each picture pixel 2 x 2 device pixels.
void PrintBands(HDC dc, Viewer& v, int depth, int w, int h)
{
    for (int y = 0; y < h;) {
        // A height of 150 gives bands of 64, 64 and 22 lines, so only one band's DIB is held at a
        // time.
        int n = std::min(64, h - y);
        HGLOBAL dib = MakeDib(v, depth, 0, y, w, n);
        auto* p = dib ? static_cast<BYTE*>(GlobalLock(dib)) : nullptr;
        if (!p) {
            // A zero handle needs no message here, as MakeDib reports running out of memory
            // itself; only a failed GlobalLock is reported.
            if (dib) {
                GlobalFree(dib);
                ShowResult(v.language, DEC_NO_MEMORY);
            }
            return;
        }
        // The pixels follow the 40-byte header and the colour table of 4 bytes an entry: at depth
        // 1 that is 2 * 4 = 8, so they start at p + 48; at depth 24 there is no table and they
        // start at p + 40.
        std::size_t colours = depth == 24 ? 0 : (std::size_t{1} << depth) * 4;
        StretchDIBits(dc, 0, 2 * y, 2 * w, 2 * n, 0, 0, w, n, p + 40 + colours, reinterpret_cast<BITMAPINFO*>(p),
                      DIB_RGB_COLORS, SRCCOPY);
        GlobalUnlock(dib);
        GlobalFree(dib);
        y += n;
        if (printCancelled) return;
    }
    EndPage(dc);
}

} // namespace

void AboutCommand(HWND hwnd, const Viewer& v) { DialogBox(v.instance, MAKEINTRESOURCE(kAboutDialog), hwnd, AboutProc); }

void ClipboardCommand(HWND hwnd, Viewer& v)
{
    if (!v.crop.box.exists() || !(v.flags & kLoaded)) return;
    if (!OpenClipboard(hwnd)) {
        ShowMessage(v.language, "クリップボードがオープンできません\x01Error opening the clipboard.");
        return;
    }
    HCURSOR old = SetCursor(v.waitCursor);
    Box area = AreaOf(v);
    if (HGLOBAL dib = MakeDib(v, static_cast<int>(v.save.clipboardDepth & 0xFF), 0, 0, area.width(), area.height())) {
        // Emptied only once the DIB exists, so a failed encode leaves the earlier contents in
        // place. After SetClipboardData the handle belongs to the clipboard and must not be freed
        // here.
        EmptyClipboard();
        SetClipboardData(CF_DIB, dib);
    }
    CloseClipboard();
    SetCursor(old);
}

void PrintCommand(HWND hwnd, Viewer& v, int depth)
{
    if ((depth != 1 && depth != 24) || !(v.flags & kLoaded)) return;
    HCURSOR old = SetCursor(v.waitCursor);
    HDC dc = OpenPrinter(v.language);
    if (!dc) {
        GreyPrintItems(hwnd);
        SetCursor(old);
        return;
    }
    if (!(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT)) {
        ShowMessage(v.language,
            "BITBLTがサポートされていません\x01"
            "BITBLT is not supported.");
        DeleteDC(dc);
        SetCursor(old);
        return;
    }
    Box area = AreaOf(v);
    // Halved because each picture pixel covers 2 x 2 device pixels: a page 2400 wide takes at most
    // 1200 picture pixels. A larger area is cut at the right and bottom, not scaled down.
    int w = std::min(GetDeviceCaps(dc, HORZRES) / 2, area.width());
    int h = std::min(GetDeviceCaps(dc, VERTRES) / 2, area.height());
    // ABORTPROC_ dispatches messages during the job, so the main window is disabled to keep user
    // input from starting another command meanwhile.
    EnableWindow(hwnd, FALSE);
    printCancelled = false;
    SetAbortProc(dc, ABORTPROC_);
    printDialog = CreateDialog(v.instance, MAKEINTRESOURCE(kPrintDialog + v.language), hwnd, PRINTDLGPROC);
    DOCINFO info{static_cast<std::int16_t>(sizeof(DOCINFO)), "Printing", nullptr};
    if (StartDoc(dc, &info) <= 0) {
        ShowMessage(v.language,
            "プリントアウトが開始できません\x01"
            "Cannot start printing.");
    } else {
        StartPage(dc);
        PrintBands(dc, v, depth, w, h);
        EndDoc(dc);
    }
    // Enabled before the dialog is destroyed; otherwise Windows would find the owner disabled and
    // activate some other window.
    EnableWindow(hwnd, TRUE);
    if (printDialog) DestroyWindow(printDialog);
    printDialog = 0;
    DeleteDC(dc);
    SetCursor(old);
}

} // namespace tesview
