// The busy cursor and progress display of long operations: InitCursor,
// MySetCursor and ResetCursor count rows (optionally cancellable),
// OpenWaitDlg, SetWaitDlg and CloseWaitDlg count bytes.
//
// With no owner window (hParent 0) only the busy cursor is shown and no
// operation is ever cancelled. An owner that has disappeared switches the
// progress display off for good. The cancellable dialog disables the owner
// and pumps messages on every row; cancelling destroys the dialog, whose
// window is then gone. The other dialogs pump nothing and hold the mouse
// capture, so that no input reaches other windows while they are up.
//
// A display begun while another is open on the same object (an operation
// that calls another on itself) only shows the busy cursor; the outer one
// keeps its dialog, its cursor to restore and its cancel, and only its end
// closes them.
#include "editor/core/TDib.h"
#include "editor/core/busy_cursor.h"

namespace ts::dib {
namespace {
ProgressHooks& Hooks()
{
    static ProgressHooks hooks;
    return hooks;
}
} // namespace

void SetProgressHooks(const ProgressHooks& hooks) { Hooks() = hooks; }
const ProgressHooks& GetProgressHooks() { return Hooks(); }

} // namespace ts::dib

namespace {

using ts::dib::GetProgressHooks;
using ts::dib::WaitKind;

// Shows the hourglass and returns the cursor it replaced.
HCURSOR ShowBusyCursor()
{
    const auto& h = GetProgressHooks();
    TDib::hCur[0] = h.loadBusyCursor ? h.loadBusyCursor() : 0;
    if (!TDib::hCur[0] || !h.setCursor) return 0;
    return h.setCursor(TDib::hCur[0]);
}

void RestoreCursor(HCURSOR& old)
{
    const auto& h = GetProgressHooks();
    if (old && h.setCursor) h.setCursor(old);
    old = 0;
}

// False, and progress display off for good, when there is no owner window.
bool OwnerAlive()
{
    if (!TDib::hParent) return false;
    const auto& h = GetProgressHooks();
    if (!h.isWindow || !h.isWindow(TDib::hParent)) {
        TDib::hParent = 0;
        return false;
    }
    return true;
}

void EnableOwner(BOOL enable)
{
    const auto& h = GetProgressHooks();
    if (TDib::hParent && h.enableWindow) h.enableWindow(TDib::hParent, enable);
}

bool DialogAlive(HWND dialog)
{
    const auto& h = GetProgressHooks();
    return dialog && h.dialogAlive && h.dialogAlive(dialog);
}

// Opens a dialog into the record's fields; false when none could be made.
bool OpenDialog(TDib& d, WaitKind kind, char* text, DWORD total)
{
    const auto& h = GetProgressHooks();
    d.WaitDlg = nullptr;
    d.hWaitDlg = h.openDialog ? h.openDialog(kind, text, total, &d.WaitDlg) : 0;
    if (!d.hWaitDlg) d.WaitDlg = nullptr;
    return d.hWaitDlg != 0;
}

void CloseDialog(TDib& d)
{
    const auto& h = GetProgressHooks();
    if (DialogAlive(d.hWaitDlg) && h.closeDialog) h.closeDialog(d.hWaitDlg);
    d.hWaitDlg = 0;
    d.WaitDlg = nullptr;
}

// True for a display begun inside another on the same object.
bool Nested(TDib& d)
{
    if (d.wWaitDepth++ == 0) return false;
    const auto& h = GetProgressHooks();
    if (TDib::hCur[0] && h.setCursor) h.setCursor(TDib::hCur[0]);
    return true;
}

// True for the end of the outermost display.
bool Outermost(TDib& d)
{
    if (d.wWaitDepth > 0) --d.wWaitDepth;
    return d.wWaitDepth == 0;
}

} // namespace

void TDib::InitCursor(char* text, DWORD total, int cancelable)
{
    if (Nested(*this)) return;
    hOldCursor = ShowBusyCursor();
    if (!OwnerAlive()) return;
    bCancelable = cancelable ? 1 : 0;
    const auto& h = GetProgressHooks();
    if (!h.openDialog) return;
    if (bCancelable) EnableOwner(FALSE);
    if (!OpenDialog(*this, bCancelable ? WaitKind::Cancellable : WaitKind::Counted, text, total)) {
        // No dialog: the operation runs with the busy cursor alone, and an
        // owner disabled for it must not stay so.
        if (bCancelable) EnableOwner(TRUE);
        return;
    }
    if (!bCancelable && h.setCapture) h.setCapture(hWaitDlg);
}

int TDib::MySetCursor()
{
    const auto& h = GetProgressHooks();
    if (hCur[0] && h.setCursor) h.setCursor(hCur[0]);
    if (!hParent) return 1;
    if (!hWaitDlg) {
        // No dialog to close: only the stand-in can cancel.
        if (bCancelable && h.dialogClosed && h.dialogClosed()) {
            bCancelable = 0;
            return 0;
        }
        return 1;
    }
    if (bCancelable && h.pumpMessages) h.pumpMessages(hWaitDlg);
    if (!DialogAlive(hWaitDlg)) {
        // The user pressed the cancel button: the operation stops and ends
        // through ResetCursor.
        if (bCancelable) EnableOwner(TRUE);
        hWaitDlg = 0;
        WaitDlg = nullptr;
        return 0;
    }
    if (h.advanceDialog) h.advanceDialog(hWaitDlg, 0);
    return 1;
}

void TDib::ResetCursor()
{
    if (!Outermost(*this)) return;
    RestoreCursor(hOldCursor);
    if (hWaitDlg) {
        // Closed even when the owner was taken away meanwhile, so that no
        // dialog outlives its operation.
        const auto& h = GetProgressHooks();
        if (bCancelable) EnableOwner(TRUE);
        else if (h.releaseCapture) h.releaseCapture();
        CloseDialog(*this);
    }
    bCancelable = 0;
}

void TDib::OpenWaitDlg(char* text, DWORD total)
{
    if (Nested(*this)) return;
    if (!OwnerAlive()) return;
    hOldCursor = ShowBusyCursor();
    if (!OpenDialog(*this, total ? WaitKind::Counted : WaitKind::TextOnly, text, total)) return;
    const auto& h = GetProgressHooks();
    if (h.setCapture) h.setCapture(hWaitDlg);
}

void TDib::SetWaitDlg(DWORD n)
{
    const auto& h = GetProgressHooks();
    if (DialogAlive(hWaitDlg) && h.advanceDialog) h.advanceDialog(hWaitDlg, n);
}

void TDib::CloseWaitDlg()
{
    if (!Outermost(*this)) return;
    RestoreCursor(hOldCursor);
    if (!hWaitDlg) return;
    const auto& h = GetProgressHooks();
    if (h.releaseCapture) h.releaseCapture();
    CloseDialog(*this);
}
