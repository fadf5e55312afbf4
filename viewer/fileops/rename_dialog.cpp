// The rename box (INPUTRENAME): the old name and an edit for the new one,
// of which at most 15 bytes (never half a character) are given back.
#include "viewer/fileops/fileops_entries.h"
#include "viewer/fileops/library_state.h"

namespace {

using namespace ts::fileops;

constexpr int kOldName = 1008, kNewName = 1002;
// The confirming button has the id IDYES, so a WM_COMMAND with IDOK does not close the box.
constexpr int kRenameOk = IDYES;

void UpdateOk(HWND dialog)
{
    char text[2];
    EnableWindow(GetDlgItem(dialog, kRenameOk), GetDlgItemText(dialog, kNewName, text, sizeof text) > 0);
}

} // namespace

BOOL RENAMEPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // The caller's buffer is itself the dialog's state: it supplies the old name and receives
        // the new one.
        SetWindowLong(dialog, DWL_USER, lParam);
        LPCSTR name = LParamToPtr<const char>(lParam);
        SetDlgItemText(dialog, kOldName, name);
        SendDlgItemMessage(dialog, kNewName, EM_LIMITTEXT, FILEOPS_RENAMESIZE - 1, 0);
        SetDlgItemText(dialog, kNewName, name);
        UpdateOk(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        switch (static_cast<WORD>(wParam)) {
        case kNewName:
            if (HIWORD(static_cast<DWORD>(lParam)) == EN_CHANGE) UpdateOk(dialog);
            return TRUE;
        case kRenameOk: {
            char text[FILEOPS_RENAMESIZE];
            // An empty name keeps the box open and leaves the caller's buffer untouched.
            if (GetDlgItemText(dialog, kNewName, text, sizeof text) <= 0) return TRUE;
            // The bound is the size of the local buffer, so the caller's must hold at least
            // FILEOPS_RENAMESIZE bytes.
            lstrcpyn(LParamToPtr<char>(GetWindowLong(dialog, DWL_USER)), text, sizeof text);
            EndDialog(dialog, FILEOPS_OK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, FILEOPS_CANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, FILEOPS_CANCEL);
        return TRUE;
    }
    return FALSE;
}

// `name` is both input and output and changes only on OK. A null pointer, a cancelled box and a
// box that could not be created all give FILEOPS_CANCEL.
std::int16_t INPUTRENAME(HWND owner, LPSTR name)
{
    if (!name) return FILEOPS_CANCEL;
    const int result = DialogBoxParam(Lib().instance, DialogResource(kRenameDialog), owner, RENAMEPROC, PtrToLParam(name));
    return result == FILEOPS_OK ? FILEOPS_OK : FILEOPS_CANCEL;
}
