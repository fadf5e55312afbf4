// The busy cursor and progress display of long operations: InitCursor,
// MySetCursor and ResetCursor count rows (optionally cancellable),
// OpenWaitDlg, SetWaitDlg and CloseWaitDlg count bytes.
//
// With no owner window (hParent 0) only the busy cursor is shown and no
// operation is ever cancelled. An owner that has disappeared switches the
// progress display off for good.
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

// Shows the hourglass and returns the cursor it replaced.
HCURSOR ShowBusyCursor()
{
    const auto& h = GetProgressHooks();
    TDib::hCur[0] = h.loadBusyCursor ? h.loadBusyCursor() : 0;
    if (!TDib::hCur[0] || !h.setCursor) return 0;
    return h.setCursor(TDib::hCur[0]);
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

} // namespace

void TDib::InitCursor(char* text, DWORD total, int cancelable)
{
    hOldCursor = ShowBusyCursor();
    if (!OwnerAlive()) return;
    bCancelable = std::int16_t(cancelable);
    // The progress dialogs join here once the dialog manager is in place;
    // until then a live owner gets the busy cursor alone.
}

int TDib::MySetCursor()
{
    const auto& h = GetProgressHooks();
    if (hCur[0] && h.setCursor) h.setCursor(hCur[0]);
    if (!hParent) return 1;
    // A cancellable operation whose dialog has gone was cancelled: the
    // operation stops and ends through ResetCursor.
    if (bCancelable && h.dialogClosed && h.dialogClosed()) {
        bCancelable = 0;
        return 0;
    }
    return 1;
}

void TDib::ResetCursor()
{
    const auto& h = GetProgressHooks();
    if (hOldCursor && h.setCursor) h.setCursor(hOldCursor);
    hOldCursor = 0;
    bCancelable = 0;
}

void TDib::OpenWaitDlg(char* text, DWORD total)
{
    if (!OwnerAlive()) return;
    hOldCursor = ShowBusyCursor();
}

void TDib::SetWaitDlg(DWORD n)
{
    if (!WaitDlg) return;
}

void TDib::CloseWaitDlg()
{
    const auto& h = GetProgressHooks();
    if (hOldCursor && h.setCursor) h.setCursor(hOldCursor);
    hOldCursor = 0;
}
