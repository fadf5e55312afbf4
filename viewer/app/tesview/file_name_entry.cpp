/*
 * Asks for a file name through the InputName entry of fileops.dll, or through a dialog of the
 * viewer's own when the library or the entry is not to be had. NameDialogProc gets the title and
 * the caller's buffer in a NameRequest on InputFileName's stack, which lasts long enough because
 * DialogBoxParam returns only after the dialog ends.
 */
#include "viewer/app/tesview/file_name_entry.h"

#include "platform/user/dialogs.h"
#include "viewer/app/tesview/viewer_libraries.h"
#include "viewer/app/tesview/viewer_state.h"

namespace tesview {
namespace {

struct NameRequest {
    LPCSTR title;
    LPSTR name;
};

BOOL NameDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        auto* request = LParamToPtr<NameRequest>(lParam);
        // Kept in the dialog because WM_COMMAND doesn't carry the request pointer.
        SetWindowLong(dialog, DWL_USER, lParam);
        SetWindowText(dialog, request->title);
        // One less than the buffer size leaves room for the ending zero.
        SendDlgItemMessage(dialog, kNameEdit, EM_LIMITTEXT, kNameSize - 1, 0);
        SetDlgItemText(dialog, kNameEdit, request->name);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK) {
            auto* request = LParamToPtr<NameRequest>(GetWindowLong(dialog, DWL_USER));
            GetDlgItemText(dialog, kNameEdit, request->name, kNameSize);
            // OK with an empty name counts as cancelled.
            EndDialog(dialog, request->name[0] ? 0 : 1);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

std::int16_t InputFileName(const Viewer& v, HWND owner, LPCSTR title, LPSTR name, const FileTypeEntry FAR* list)
{
    HINSTANCE fileops = LoadProgramLibrary(v.programDir, "fileops.dll");
    if (fileops >= 32) {
        auto input = reinterpret_cast<INPUTNAMEPROC>(GetProcAddress(fileops, "InputName"));
        std::int16_t r = input ? input(owner, title, name, list) : 1;
        FreeLibrary(fileops);
        if (input) return r;
    }
    NameRequest request{title, name};
    int r = DialogBoxParam(
        v.instance, MAKEINTRESOURCE(kNameDialog + v.language), owner, NameDialogProc, PtrToLParam(&request));
    // Anything but 0 becomes 1, so a dialog that could not be created (-1) also reads as
    // cancelled.
    return r == 0 ? 0 : 1;
}

} // namespace tesview
