// The progress dialogs of long image operations, modeless and owned by the
// editor's frame window (TDib::Parent):
//   TWaitDlg   percentage (static 101) and operation text (102), no cancel;
//   TWaitDlg2  the same with the cancel button, which closes the dialog;
//   TWaitDlg3  the operation text alone (static 101).
// A cancelled dialog's window goes at once and its object soon after, so
// callers keep the window handle and ask WaitDialogAlive.
#pragma once

#include <string>

#include "editor/core/progress_count.h"
#include "platform/owl/dialog.h"

class TWaitDlg : public TDialog {
public:
    TWaitDlg(TWindowsObject* parent, char* templateName, char* text, DWORD total, TModule* module);
    ~TWaitDlg() override;

    DWORD Total;
    DWORD Count = 0;
    char* Text;  // own copy, empty when none was given

    // Count += n (one when n is 0) and the percentage shown.
    void SetCount(DWORD n);
    void Close();
    // The user cannot close the plain form: it has no cancel button, and
    // Esc or a close request do nothing.
    void Cancel(TMessage& msg) override;

protected:
    void WMInitDialog(TMessage& msg) override;

private:
    void ShowPercent(DWORD percent);
    DWORD shown = 0;
};

class TWaitDlg2 : public TWaitDlg {
public:
    using TWaitDlg::TWaitDlg;
    // The dialog's standard cancel: the window closes.
    void Cancel(TMessage& msg) override;
};

class TWaitDlg3 : public TDialog {
public:
    TWaitDlg3(TWindowsObject* parent, char* templateName, char* text, TModule* module);
    ~TWaitDlg3() override;

    char* Text;
    void Close();
    void Cancel(TMessage&) override {}

protected:
    void WMInitDialog(TMessage& msg) override;
};

namespace ts::dib {
// Installs the dialog calls of the progress display (owned by `module`'s
// dialogs) beside the cursor calls already there; RemoveWaitDialogs takes
// them out again.
void InstallWaitDialogs(TModule* module);
void RemoveWaitDialogs();
// True while `dialog` is the window of one of our progress dialogs.
BOOL WaitDialogAlive(HWND dialog);
} // namespace ts::dib
