// What the scheduler needs of the module loader to start programs.
#pragma once

#include <string>

#include "platform/kernel/module.h"

namespace ts::kernel::modules {

// Loads (or references again) the module behind a DOS or bare name, as
// LoadLibrary does, without running a library's LibMain for programs.
// Returns the module handle, or 0 with `error` set below 32.
HMODULE Load(const std::string& name, UINT& error);
void Release(HMODULE module);

// A running instance of a program module: its own handle, for hInstance.
HINSTANCE CreateInstance(HMODULE module, HTASK task);
void DestroyInstance(HINSTANCE instance);
// The newest other live instance of the same module, or 0.
HINSTANCE PreviousInstance(HINSTANCE instance);
HMODULE ModuleOfInstance(HINSTANCE instance);

} // namespace ts::kernel::modules
