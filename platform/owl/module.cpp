/*
 * Holds a module's name and handles, remembers one current module per task, and creates windows or
 * runs dialogs on behalf of callers. MakeWindow and ExecDialog take ownership of the object passed
 * in and report failures through Error.
 */
#include "platform/owl/module.h"

#include <cstring>

#include "platform/owl/windows_object.h"

namespace {
thread_local TModule* taskModule = nullptr;
}

TModule* CurrentModule() { return taskModule; }
void SetCurrentModule(TModule* module) { taskModule = module; }

TModule::TModule(LPCSTR name, HINSTANCE instance, LPSTR cmdLine) : hInstance(instance), lpCmdLine(cmdLine)
{
    if (name) {
        Name = new char[std::strlen(name) + 1];
        std::strcpy(Name, name);
    }
    if (!taskModule) taskModule = this;
}

TModule::~TModule()
{
    if (taskModule == this) taskModule = nullptr;
    delete[] Name;
}

TWindowsObject* TModule::MakeWindow(TWindowsObject* object)
{
    if (!object) return nullptr;
    // A nonzero Status means construction already failed, so Create is not tried.
    if (object->Status == 0 && object->Create()) return object;
    Error(object->Status ? object->Status : EM_INVALIDWINDOW);
    delete object;
    return nullptr;
}

int TModule::ExecDialog(TWindowsObject* dialog)
{
    if (!dialog) return EM_INVALIDWINDOW;
    // A negative result counts as an error and is shown; the dialog is deleted either way.
    int result = dialog->Status == 0 ? dialog->Execute() : dialog->Status;
    if (result < 0) Error(result);
    delete dialog;
    return result;
}

void TModule::Error(int errorCode)
{
    char text[80];
    wsprintf(text, "Error received: error code = %d", errorCode);
    MessageBox(GetActiveWindow(), text, Name ? Name : "Error", MB_OK | MB_ICONEXCLAMATION);
}
