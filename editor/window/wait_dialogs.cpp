#include "editor/window/wait_dialogs.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/core/busy_cursor.h"

namespace {

constexpr int kPercentId = 101;
constexpr int kTextId = 102;

char* CopyText(const char* text)
{
    const char* from = text ? text : "";
    char* copy = new char[std::strlen(from) + 1];
    std::strcpy(copy, from);
    return copy;
}

// The dialog's window is drawn at once: the forms without a cancel button
// pump no messages while their operation runs.
void DrawNow(HWND h)
{
    if (h) UpdateWindow(h);
}

} // namespace

// --- TWaitDlg ---

TWaitDlg::TWaitDlg(TWindowsObject* parent, char* templateName, char* text, DWORD total, TModule* module)
    : TDialog(parent, templateName, module), Total(total), Text(CopyText(text))
{
}

TWaitDlg::~TWaitDlg() { delete[] Text; }

void TWaitDlg::WMInitDialog(TMessage& msg)
{
    TDialog::WMInitDialog(msg);
    SetDlgItemInt(HWindow, kPercentId, 0, FALSE);
    SetDlgItemText(HWindow, kTextId, Text);
}

void TWaitDlg::SetCount(DWORD n)
{
    ts::dib::ProgressCount c{Total, Count};
    const DWORD percent = c.advance(n);
    Count = c.count;
    if (percent != shown) ShowPercent(percent);
}

void TWaitDlg::ShowPercent(DWORD percent)
{
    shown = percent;
    if (!HWindow) return;
    SetDlgItemInt(HWindow, kPercentId, UINT(percent), FALSE);
    DrawNow(HWindow);
}

void TWaitDlg::Close() { ShutDownWindow(); }

void TWaitDlg::Cancel(TMessage&) {}

// The window closes; the object, whose response is still running, is
// deleted by the progress display once it sees the window gone. The owner
// is enabled again first, so that activation and the keyboard return to it
// rather than to no window at all.
void TWaitDlg2::Cancel(TMessage&)
{
    if (TDib::hParent && IsWindow(TDib::hParent)) EnableWindow(TDib::hParent, TRUE);
    Destroy();
}

// --- TWaitDlg3 ---

TWaitDlg3::TWaitDlg3(TWindowsObject* parent, char* templateName, char* text, TModule* module)
    : TDialog(parent, templateName, module), Text(CopyText(text))
{
}

TWaitDlg3::~TWaitDlg3() { delete[] Text; }

void TWaitDlg3::WMInitDialog(TMessage& msg)
{
    TDialog::WMInitDialog(msg);
    SetDlgItemText(HWindow, kPercentId, Text);
}

void TWaitDlg3::Close() { ShutDownWindow(); }

// --- the calls of the progress display ---

namespace ts::dib {
namespace {

TModule*& DialogModule()
{
    static TModule* module = nullptr;
    return module;
}

// The dialogs whose windows were made; each is deleted here once its
// window has gone (a cancel, or an owner that took it along).
std::vector<TDialog*>& Open()
{
    static std::vector<TDialog*> open;
    return open;
}

void DeleteClosed()
{
    std::vector<TDialog*> gone;
    std::erase_if(Open(), [&](TDialog* d) {
        if (d->HWindow && IsWindow(d->HWindow)) return false;
        gone.push_back(d);
        return true;
    });
    for (TDialog* d : gone) delete d;
}

TDialog* WaitDialogOf(HWND h)
{
    DeleteClosed();
    if (!h || !IsWindow(h)) return nullptr;
    TWindowsObject* o = TWindowsObject::FromHandle(h);
    if (auto* w = dynamic_cast<TWaitDlg*>(o)) return w;
    if (auto* w = dynamic_cast<TWaitDlg3*>(o)) return w;
    return nullptr;
}

HWND OpenDialog(WaitKind kind, char* text, DWORD total, TWaitDlg** counter)
{
    *counter = nullptr;
    TModule* module = DialogModule();
    TDialog* dialog = nullptr;
    TWaitDlg* counting = nullptr;
    switch (kind) {
    case WaitKind::Cancellable:
        dialog = counting = new TWaitDlg2(TDib::Parent, const_cast<char*>("DIBPROCESS"), text, total, module);
        break;
    case WaitKind::Counted:
        dialog = counting = new TWaitDlg(TDib::Parent, const_cast<char*>("DIBPROCESS2"), text, total, module);
        break;
    case WaitKind::TextOnly:
        dialog = new TWaitDlg3(TDib::Parent, const_cast<char*>("DIBPROCESS3"), text, module);
        break;
    }
    // A dialog that cannot be made is no dialog; the operation goes on
    // with the busy cursor alone.
    if (dialog->Status != 0 || !dialog->Create()) {
        delete dialog;
        return 0;
    }
    DrawNow(dialog->HWindow);
    Open().push_back(dialog);
    *counter = counting;
    return dialog->HWindow;
}

void AdvanceDialog(HWND h, DWORD n)
{
    if (auto* w = dynamic_cast<TWaitDlg*>(WaitDialogOf(h))) w->SetCount(n);
}

void CloseDialog(HWND h)
{
    TDialog* d = WaitDialogOf(h);
    if (!d) return;
    std::erase(Open(), d);
    if (auto* w = dynamic_cast<TWaitDlg*>(d)) w->Close();
    else if (auto* w3 = dynamic_cast<TWaitDlg3*>(d)) w3->Close();
}

// One pass over the waiting messages. A timer that comes due a second time
// ends the pass (it is left for later): looking at an empty queue moves a
// virtual clock on, so a short timer would otherwise never let the operation
// reach its next row.
//
// Every row reads the queue, but other tasks are let run (a task switch
// each time, which on a picture of thousands of rows costs more than the
// rows themselves) at most every few milliseconds.
void PumpMessages(HWND dialog)
{
    struct TimerSeen {
        HWND hwnd;
        WPARAM id;
    };
    constexpr auto kYieldEvery = std::chrono::milliseconds(8);
    thread_local auto lastYield = std::chrono::steady_clock::time_point{};
    auto now = std::chrono::steady_clock::now();
    UINT flags = PM_REMOVE;
    if (now - lastYield < kYieldEvery)
        flags |= PM_NOYIELD;
    else
        lastYield = now;
    std::vector<TimerSeen> timers;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, flags)) {
        if (msg.message == WM_QUIT) {
            // Left for the program's own loop.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (msg.message == WM_TIMER) {
            bool again = false;
            for (const TimerSeen& t : timers) again = again || (t.hwnd == msg.hwnd && t.id == msg.wParam);
            // Timers are coalesced: this one comes again when it is due.
            if (again) return;
            timers.push_back({msg.hwnd, msg.wParam});
        }
        if (!(IsWindow(dialog) && IsDialogMessage(dialog, &msg))) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

BOOL Enable(HWND h, BOOL enable) { return EnableWindow(h, enable); }
HWND Capture(HWND h) { return SetCapture(h); }
void Release() { ReleaseCapture(); }

} // namespace

BOOL WaitDialogAlive(HWND dialog) { return WaitDialogOf(dialog) ? TRUE : FALSE; }

void InstallWaitDialogs(TModule* module)
{
    DialogModule() = module;
    ProgressHooks h = GetProgressHooks();
    h.openDialog = &OpenDialog;
    h.dialogAlive = &WaitDialogAlive;
    h.advanceDialog = &AdvanceDialog;
    h.closeDialog = &CloseDialog;
    h.pumpMessages = &PumpMessages;
    h.enableWindow = &Enable;
    h.setCapture = &Capture;
    h.releaseCapture = &Release;
    SetProgressHooks(h);
}

void RemoveWaitDialogs()
{
    for (TDialog* d : std::vector<TDialog*>(Open())) d->Destroy();
    DeleteClosed();
    ProgressHooks h = GetProgressHooks();
    h.openDialog = nullptr;
    h.dialogAlive = nullptr;
    h.advanceDialog = nullptr;
    h.closeDialog = nullptr;
    h.pumpMessages = nullptr;
    h.enableWindow = nullptr;
    h.setCapture = nullptr;
    h.releaseCapture = nullptr;
    SetProgressHooks(h);
    DialogModule() = nullptr;
}

} // namespace ts::dib
