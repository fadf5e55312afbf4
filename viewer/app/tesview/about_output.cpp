// The About box, and the clipboard and printing commands.
#include "platform/user/dialogs.h"
#include "viewer/app/tesview/viewer_commands.h"
#include "viewer/app/tesview/viewer_state.h"

namespace tesview {
namespace {

constexpr int kAboutDialog = 1000;

BOOL AboutProc(HWND dialog, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

void AboutCommand(HWND hwnd) { DialogBox(V().instance, MAKEINTRESOURCE(kAboutDialog), hwnd, AboutProc); }

// The window system has no clipboard and no print spooler yet: both
// commands do nothing until they exist.
void ClipboardCommand(HWND) {}
void PrintCommand(HWND, int) {}

} // namespace tesview
