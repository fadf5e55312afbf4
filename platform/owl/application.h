// TApplication: the program's object. Run() makes the main window and runs the
// message loop; each message goes first to the keyboard-handler dialog, then
// the MDI system keys, then the accelerators, and only then to
// TranslateMessage and DispatchMessage. When the queue is empty, IdleAction
// runs once, and then the loop waits: an idle timer on the main window wakes
// it one idle tick later, so idle work repeats at the tick rate and never
// spins.
#pragma once

#include "platform/owl/module.h"

class TWindowsObject;

constexpr UINT kIdleTimerId = 0x7FF0;
// Two ticks of the old system clock: a loop elsewhere that pumps messages
// until the queue is empty (each empty look moves the virtual clock on by one
// tick) still finds it empty and ends.
constexpr UINT kIdleTickMs = 110;

class TApplication : public TModule {
public:
    TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);
    ~TApplication() override;

    HINSTANCE hPrevInstance;
    int nCmdShow;
    TWindowsObject* MainWindow = nullptr;
    HACCEL HAccTable = 0;
    TWindowsObject* KBHandlerWnd = nullptr;

    virtual void Run();
    virtual void InitApplication() {}
    virtual void InitInstance();
    virtual void InitMainWindow();
    virtual void MessageLoop();
    virtual BOOL ProcessAppMsg(LPMSG msg);
    virtual void IdleAction() {}
    virtual BOOL CanClose();
    void SetKBHandler(TWindowsObject* window) { KBHandlerWnd = window; }
    // The MDI client whose system keys the loop translates (set by TMDIFrame).
    HWND MDIClientWnd = 0;
    // The exit code the loop ended with (WM_QUIT's wParam).
    int ExitCode = 0;
};

// The application of the program running on this task.
TApplication* CurrentApplication();
