/*
 * Runs one program on its task, from window creation to exit code. The constructor records the
 * object in a thread-local pointer, which CurrentApplication hands out. Run chains its steps
 * through Status: a failure in one skips those after it and ends in Error instead of the message
 * loop.
 */
#include "platform/owl/application.h"

#include "platform/owl/windows_object.h"
#include "platform/user/dialogs.h"

namespace {
thread_local TApplication* taskApplication = nullptr;
}

TApplication* CurrentApplication() { return taskApplication; }

TApplication::TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow)
    : TModule(name, instance, cmdLine), hPrevInstance(prevInstance), nCmdShow(cmdShow)
{
    taskApplication = this;
    SetCurrentModule(this);  // a library's module object made earlier stays its own
}

TApplication::~TApplication()
{
    // The pointer is cleared only if it still names this object, because a later application
    // object on the same task may have replaced it.
    if (taskApplication == this) taskApplication = nullptr;
    delete MainWindow;
}

void TApplication::Run()
{
    if (!hPrevInstance) InitApplication();
    if (Status == 0) InitInstance();
    if (Status == 0) MessageLoop();
    else Error(Status);
}

void TApplication::InitInstance()
{
    InitMainWindow();
    // The result replaces the pointer, so after a failure MainWindow is null and the destructor's
    // delete does nothing.
    MainWindow = MakeWindow(MainWindow);
    if (!MainWindow) {
        Status = EM_INVALIDMAINWINDOW;
        return;
    }
    MainWindow->Show(nCmdShow);
    UpdateWindow(MainWindow->HWindow);
}

void TApplication::InitMainWindow() {}

BOOL TApplication::ProcessAppMsg(LPMSG msg)
{
    if (KBHandlerWnd && KBHandlerWnd->HWindow && IsDialogMessage(KBHandlerWnd->HWindow, msg)) return TRUE;
    if (MDIClientWnd && TranslateMDISysAccel(MDIClientWnd, msg)) return TRUE;
    if (HAccTable && MainWindow && MainWindow->HWindow && TranslateAccelerator(MainWindow->HWindow, HAccTable, msg))
        return TRUE;
    return FALSE;
}

void TApplication::MessageLoop()
{
    bool idleTimer = MainWindow && MainWindow->HWindow &&
                     SetTimer(MainWindow->HWindow, kIdleTimerId, kIdleTickMs, nullptr) != 0;
    MSG msg{};
    for (;;) {
        // Idle work once each time the queue runs empty; GetMessage then
        // waits, and the idle timer brings the loop back a tick later.
        if (HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0) IdleAction();
        if (!GetMessage(&msg, 0, 0, 0)) break;
        // The tick has done its work by ending the wait in GetMessage, so it is not passed on to
        // the window.
        if (msg.message == WM_TIMER && msg.wParam == kIdleTimerId) continue;
        if (!ProcessAppMsg(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The window is checked again because it may have gone while the loop ran.
    if (idleTimer && MainWindow && MainWindow->HWindow) KillTimer(MainWindow->HWindow, kIdleTimerId);
    ExitCode = msg.wParam;
}

BOOL TApplication::CanClose()
{
    return MainWindow ? MainWindow->CanClose() : TRUE;
}
