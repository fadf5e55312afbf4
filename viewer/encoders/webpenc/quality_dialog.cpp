/*
 * Asks for a quality in a modal dialog and hands the number back. ChooseWebpQuality runs the
 * dialog; its procedure fills the field from the shared value and stores a new one only on a valid
 * OK. The answer travels through EndDialog raised by one, so that quality 0 differs from Cancel.
 */
#include "viewer/encoders/webpenc/quality_dialog.h"

#include "platform/kernel/system.h"
#include "platform/user/dialogs.h"
#include "viewer/encoders/webpenc/webp_encoder.h"

namespace {

constexpr int kQualityField = 256;

// Shared by every caller while the library stays loaded.
int g_quality = ts::webpenc::kDefaultQuality;

} // namespace

namespace ts::webpenc {

BOOL QualityDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        SetDlgItemInt(dialog, kQualityField, static_cast<UINT>(g_quality), FALSE);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (wParam == IDOK) {
        BOOL ok = FALSE;
        const UINT value = GetDlgItemInt(dialog, kQualityField, &ok, FALSE);
        // An empty field, letters or a minus sign clear ok, since the number is read as unsigned.
        if (!ok || value > 100) {
            MessageBeep(0);
            SendDlgItemMessage(dialog, kQualityField, EM_SETSEL, 0, MAKELPARAM(0, -1));
            SetFocus(GetDlgItem(dialog, kQualityField));
            return TRUE;
        }
        g_quality = static_cast<int>(value);
        EndDialog(dialog, g_quality + 1);
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

int ChooseWebpQuality(HINSTANCE resources, HWND owner)
{
    const WORD dialog = GetSystemMetrics(SM_DBCSENABLED) ? 1000 : 1001;
    const HCURSOR cursor = GetCursor();
    const int result = DialogBoxParam(resources, MAKEINTRESOURCE(dialog), owner, QualityDialogProc, 0);
    SetCursor(cursor);
    if (result == 0) return kDialogCancelled;
    // DialogBoxParam gives -1 when it fails. Quality 100 arrives as 101 and leaves as 100.
    if (result < 1 || result > 101) return kDialogFailed;
    return result - 1;
}

} // namespace ts::webpenc
