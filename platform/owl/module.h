// TModule: a program's or library's module object, its resources and the
// helpers that create window objects and run dialogs.
#pragma once

#include "platform/owl/message.h"

class TWindowsObject;

class TModule {
public:
    TModule(LPCSTR name, HINSTANCE instance, LPSTR cmdLine);
    virtual ~TModule();

    LPSTR Name = nullptr;
    HINSTANCE hInstance = 0;
    LPSTR lpCmdLine = nullptr;
    int Status = 0;  // 0, or an EM_ value

    // Creates the object's window; on failure deletes the object and returns
    // null (after telling the user through Error).
    virtual TWindowsObject* MakeWindow(TWindowsObject* object);
    // Runs a dialog object modally and deletes it; returns its result, or a
    // negative EM_ value when it could not be created.
    virtual int ExecDialog(TWindowsObject* dialog);
    virtual void Error(int errorCode);
    BOOL LowMemory() const { return FALSE; }
    void RestoreMemory() {}
};

// The module of the program running on this task: its application, or the
// first module object made on the task before there is one.
TModule* CurrentModule();
void SetCurrentModule(TModule* module);
