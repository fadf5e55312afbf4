/*
 * Runs one modal dialog for two uses, plain setup and the question before a print. RunDialog lends
 * the dialog procedure a copy of the settings; the procedure fills the controls from it and writes
 * back only on a valid OK. The caller's settings and the stored file therefore change together,
 * after the dialog has closed with OK.
 */
#include "outside/print/setup_dialog.h"

#include "platform/user/dialogs.h"
#include "platform/user/far_pointer.h"
#include "platform/user/user.h"

namespace printsrv {

namespace {

// Set by RunDialog before the dialog opens, since the dialog's one parameter already carries the
// settings.
thread_local bool forPrint = false;

BOOL SetupProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        const auto* s = LParamToPtr<PrintSettings>(lParam);
        // Later messages do not carry the settings pointer, so it is kept with the window for the
        // OK branch.
        SetWindowLong(dialog, DWL_USER, lParam);
        // Added in enum order, so that an item's index is its Paper value, both for the selection
        // below and when OK reads it back.
        for (int i = 0; i < kPaperCount; ++i)
            SendDlgItemMessage(dialog, kPaperCombo, CB_ADDSTRING, 0, PtrToLParam(PaperName(Paper(i))));
        SendDlgItemMessage(dialog, kPaperCombo, CB_SETCURSEL, WPARAM(s->paper), 0);
        CheckRadioButton(dialog, kPortrait, kLandscape, s->landscape ? kLandscape : kPortrait);
        CheckRadioButton(dialog, kFitPage, kActualSize, s->fit ? kFitPage : kActualSize);
        SetDlgItemInt(dialog, kCopiesEdit, UINT(s->copies), FALSE);
        // Centred on the screen: the server itself is only an icon.
        RECT r;
        GetWindowRect(dialog, &r);
        MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
            (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, r.right - r.left, r.bottom - r.top, FALSE);
        if (forPrint) {
            SetWindowText(dialog, Sjis("印刷").c_str());
            SetDlgItemText(dialog, IDOK, Sjis("印刷").c_str());
        }
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    if (wParam == IDCANCEL) {
        EndDialog(dialog, FALSE);
        return TRUE;
    }
    if (wParam != IDOK) return FALSE;
    auto* s = LParamToPtr<PrintSettings>(GetWindowLong(dialog, DWL_USER));
    BOOL ok = FALSE;
    UINT copies = GetDlgItemInt(dialog, kCopiesEdit, &ok, FALSE);
    // Empty or non-numeric text clears ok. The dialog stays open, and as nothing has been written
    // to s yet, a refused OK changes no setting.
    if (!ok || copies < 1 || copies > UINT(kMaxCopies)) {
        MessageBox(dialog, Sjis("部数は 1 から 99 までの数で指定してください。").c_str(),
            Sjis("プリンタの設定").c_str(), MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dialog, kCopiesEdit));
        return TRUE;
    }
    LRESULT paper = SendDlgItemMessage(dialog, kPaperCombo, CB_GETCURSEL, 0, 0);
    // With no selection the index is negative and the former paper stays.
    if (paper >= 0 && paper < kPaperCount) s->paper = Paper(paper);
    s->landscape = IsDlgButtonChecked(dialog, kLandscape) != 0;
    s->fit = IsDlgButtonChecked(dialog, kFitPage) != 0;
    s->copies = int(copies);
    EndDialog(dialog, TRUE);
    return TRUE;
}

bool RunDialog(HINSTANCE instance, HWND owner, PrintSettings& settings, bool print)
{
    forPrint = print;
    // The dialog holds a pointer to this local, which is valid because DialogBoxParam returns only
    // once the dialog has ended.
    PrintSettings edited = settings;
    // Compared with TRUE because a dialog that could not be created returns -1, which would
    // otherwise pass as OK.
    if (DialogBoxParam(instance, "PRINTSETUP", owner, SetupProc, PtrToLParam(&edited)) != TRUE) return false;
    settings = edited;
    SaveSettings(settings);
    return true;
}

} // namespace

bool RunSetupDialog(HINSTANCE instance, HWND owner, PrintSettings& settings)
{
    return RunDialog(instance, owner, settings, false);
}

bool RunPrintDialog(HINSTANCE instance, HWND owner, PrintSettings& settings)
{
    return RunDialog(instance, owner, settings, true);
}

} // namespace printsrv
