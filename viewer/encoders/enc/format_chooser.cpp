/*
 * Runs a modal list dialog and turns the row the user picks into a format index. ChooseFormat puts
 * its arguments into one shared record, the dialog procedure fills the list from it and writes the
 * choice back, and ChooseFormat reads that choice once the dialog has ended. The module instance
 * has to be set before the first call, as the dialog template is loaded from it.
 */
#include "viewer/encoders/enc/format_chooser.h"

#include <algorithm>
#include <string>

#include "platform/kernel/system.h"
#include "platform/kernel/text.h"
#include "platform/user/dialogs.h"
#include "platform/user/far_pointer.h"

namespace ts::encmgr {

namespace {

// Control id of the list box; both dialog templates must use it.
constexpr int kList = 200;

HINSTANCE g_instance = 0;

// What the running chooser shows and what the user took (one chooser runs
// at a time: the manager's callers are single-threaded).
struct Chooser {
    // Borrowed from the caller of ChooseFormat and valid only while its dialog runs.
    const std::vector<Format>* formats = nullptr;
    const std::vector<int>* candidates = nullptr;
    int preselected = 0;
    int chosen = -1;
};
Chooser g_chooser;

void Take(HWND dialog)
{
    // LB_GETCURSEL gives a negative value when no row is selected.
    const LRESULT row = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    if (row < 0 || static_cast<std::size_t>(row) >= g_chooser.candidates->size())
        return;  // nothing selected: the dialog stays
    // Rows map to candidates by position, so the list box must keep insertion order. With
    // candidates {3, 5, 8}, row 1 yields format 5.
    g_chooser.chosen = (*g_chooser.candidates)[static_cast<std::size_t>(row)];
    EndDialog(dialog, IDOK);
}

BOOL ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Row 0 stays selected if the preselected index is not among the candidates.
        int selected = 0;
        for (std::size_t i = 0; i < g_chooser.candidates->size(); ++i) {
            const int index = (*g_chooser.candidates)[i];
            const std::string name(ts::text::BilingualText((*g_chooser.formats)[index].name));
            SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, PtrToLParam(name.c_str()));
            if (index == g_chooser.preselected)
                selected = static_cast<int>(i);
        }
        SendDlgItemMessage(dialog, kList, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    // The control id is in wParam and the notification code in the high word of lParam, so a
    // double click on a row acts like OK.
    if (wParam == IDOK || (wParam == kList && HIWORD(static_cast<DWORD>(lParam)) == LBN_DBLCLK)) {
        Take(dialog);
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace

void SetChooserInstance(HINSTANCE instance) { g_instance = instance; }

int ChooseFormat(HWND owner, const std::vector<Format>& formats, const std::vector<int>& candidates,
                 int preselected)
{
    g_chooser = Chooser{&formats, &candidates, preselected, -1};
    const WORD dialog = GetSystemMetrics(SM_DBCSENABLED) ? 100 : 101;
    const int result = DialogBoxParam(g_instance, MAKEINTRESOURCE(dialog), owner, ChooserProc, 0);
    // DialogBoxParam returns something other than IDOK both on cancel and on failure, so either
    // ends as -1.
    const int chosen = result == IDOK ? g_chooser.chosen : -1;
    // Drops the pointers to the caller's vectors before they can go stale.
    g_chooser = Chooser{};
    return chosen;
}

} // namespace ts::encmgr
