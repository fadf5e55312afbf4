/*
 * Asks the user for one whole number in a modal dialog and hands it back only when it lies in the
 * range. AskNumber passes its working copy to the dialog procedure through a global pointer, so
 * one question can be open at a time. The module must be set beforehand, as the dialog is loaded
 * from its resources.
 */
#include "editor/plugins/common/number_dialog.h"

#include "platform/kernel/system.h"
#include "platform/user/dialogs.h"

namespace ts::plugin {

namespace {

constexpr int kField = 256;
HINSTANCE g_module = 0;
NumberSetting* g_asking = nullptr;

BOOL NumberProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        SetDlgItemInt(dialog, kField, static_cast<UINT>(g_asking->value), TRUE);
        // Selects the whole text, so typing replaces it.
        SendDlgItemMessage(dialog, kField, EM_SETSEL, 0, MAKELPARAM(0, -1));
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (wParam == IDOK) {
        BOOL ok = FALSE;
        // Cut to 16 signed bits before the range test, so 65535 would count as -1.
        const int v = static_cast<std::int16_t>(GetDlgItemInt(dialog, kField, &ok, TRUE));
        if (!ok || v < g_asking->low || v > g_asking->high) {
            MessageBeep(0);
            SendDlgItemMessage(dialog, kField, EM_SETSEL, 0, MAKELPARAM(0, -1));
            SetFocus(GetDlgItem(dialog, kField));
            return TRUE;
        }
        g_asking->value = v;
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

void SetDialogModule(HINSTANCE module) { g_module = module; }

bool AskNumber(HWND owner, NumberSetting& setting)
{
    // The dialog edits a copy, so cancelling leaves the caller's setting as it was.
    NumberSetting asked = setting;
    g_asking = &asked;
    const WORD id = WORD(GetSystemMetrics(SM_DBCSENABLED) ? setting.dialog : setting.dialog + 1);
    const int r = DialogBoxParam(g_module, MAKEINTRESOURCE(id), owner, NumberProc, 0);
    g_asking = nullptr;
    // A dialog that could not be created also returns something other than 1 and counts as
    // cancelled.
    if (r != 1) return false;
    setting.value = asked.value;
    return true;
}

} // namespace ts::plugin
