/*
 * Runs the modal dialog that picks a quality level, with button numbers doubling as the dialog's
 * result. RatioDialogProc ends the dialog with the checked button's number, and ChooseJpegLevel
 * takes kFirstButton off it, so button 259 comes back as level 3.
 */
#include "viewer/encoders/jpegenc/ratio_dialog.h"

#include "platform/kernel/system.h"
#include "platform/user/dialogs.h"
#include "viewer/encoders/jpegenc/jpeg_tables.h"

namespace {

constexpr int kFirstButton = 256;  // level 0; level 9 is 265
constexpr int kLastButton = kFirstButton + ts::jpegenc::kLevelCount - 1;

// The remembered radio button, shared by every caller while the library
// stays loaded: level 3 at first, then the last one clicked.
int g_checked = kFirstButton + ts::jpegenc::kDefaultLevel;

} // namespace

namespace ts::jpegenc {

BOOL RatioDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        CheckRadioButton(dialog, kFirstButton, kLastButton, g_checked);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    if (wParam >= kFirstButton && wParam <= kLastButton) {
        g_checked = wParam;
        CheckRadioButton(dialog, kFirstButton, kLastButton, g_checked);
        return TRUE;
    }
    if (wParam == IDOK || wParam == IDCANCEL) {
        // Cancel's 0 lies outside the button range, so it cannot be mistaken for level 0, which is
        // 256 here. A click made before Cancel stays remembered.
        EndDialog(dialog, wParam == IDOK ? g_checked : 0);
        return TRUE;
    }
    return FALSE;
}

int ChooseJpegLevel(HINSTANCE resources, HWND owner)
{
    const WORD dialog = GetSystemMetrics(SM_DBCSENABLED) ? 1000 : 1001;
    const HCURSOR cursor = GetCursor();
    const int result = DialogBoxParam(resources, MAKEINTRESOURCE(dialog), owner, RatioDialogProc, 0);
    SetCursor(cursor);
    // Tested first: the range check below would turn a failure's negative result into a cancel.
    if (result < 0)
        return kDialogFailed;
    if (result < kFirstButton || result > kLastButton)
        return kDialogCancelled;
    return result - kFirstButton;
}

} // namespace ts::jpegenc
