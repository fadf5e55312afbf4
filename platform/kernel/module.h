// Modules: every program and library of the suite is a shared object in the
// program directory, loaded by the name the programs use.
//
// - "jpegdec.dll", "INVERT.DLL", "PRINT.EXE", "Tsdib.dll": the stem is
//   compared without regard to case with the .so files of the directory
//   searched (for a bare name the program directory, then any further module
//   directories a session was given; else the path's own).
// - Each module exports its own table of (name, ordinal, address); names are
//   matched without regard to case.
// - A library's LibMain runs at the first load (returning 0 fails the load,
//   with error 20), its WEP at the last free.
// - Handles of modules and instances are 32 and above, so that the classic
//   "below 32 is an error" tests work.
// - Module file names are DOS paths over the drive map ("P:\JPEGDEC.DLL"
//   style: the program directory's drive, the stem in upper case and the
//   extension of the module's kind).
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/resource.h"
#include "platform/kernel/types.h"

namespace ts {

struct ModuleExport {
    const char* name;  // null for an ordinal-only export
    WORD ordinal;      // 0 for a name-only export
    void* address;
};

enum class ModuleKind { Library, Program };

using LibMainProc = int (*)(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR cmdLine);
using WepProc = int (*)(int exitType);
using WinMainProc = int (*)(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

constexpr int kModuleAbi = 1;

struct ModuleDescriptor {
    int abi;  // kModuleAbi
    const char* name;  // module name in upper case ("JPEGDEC")
    ModuleKind kind;
    const ModuleExport* exports;
    std::size_t exportCount;
    LibMainProc libMain;  // may be null
    WepProc wep;          // may be null
    WinMainProc winMain;  // programs only
    const ResourceTable* resources;
};

template <typename T>
T ProcAs(FARPROC p) { return reinterpret_cast<T>(p); }

} // namespace ts

extern "C" const ts::ModuleDescriptor* tsModuleDescriptor();

// In one source file of a module:
//   static const ts::ModuleExport kExports[] = {{"IMAGEDECODE", 1, (void*)&IMAGEDECODE}};
//   TS_LIBRARY("DIBDEC", kExports, nullptr, WEP)
//   TS_PROGRAM("TESVIEW", kExports, WinMain)
#define TS_MODULE_DESCRIPTOR_(NAME, KIND, EXPORTS, COUNT, LIBMAIN, WEP_, WINMAIN)                              \
    extern "C" __attribute__((visibility("default"))) const ts::ModuleDescriptor* tsModuleDescriptor()         \
    {                                                                                                          \
        static const ts::ModuleDescriptor d{ts::kModuleAbi, NAME,    KIND,    EXPORTS,                       \
                                            COUNT,          LIBMAIN, WEP_,    WINMAIN, &tsModuleResources}; \
        return &d;                                                                                             \
    }
#define TS_LIBRARY(NAME, EXPORTS, LIBMAIN, WEP_) \
    TS_MODULE_DESCRIPTOR_(NAME, ts::ModuleKind::Library, EXPORTS, sizeof(EXPORTS) / sizeof(EXPORTS[0]), LIBMAIN, WEP_, nullptr)
#define TS_LIBRARY_NO_EXPORTS(NAME, LIBMAIN, WEP_) \
    TS_MODULE_DESCRIPTOR_(NAME, ts::ModuleKind::Library, nullptr, 0, LIBMAIN, WEP_, nullptr)
#define TS_PROGRAM(NAME, EXPORTS, WINMAIN) \
    TS_MODULE_DESCRIPTOR_(NAME, ts::ModuleKind::Program, EXPORTS, sizeof(EXPORTS) / sizeof(EXPORTS[0]), nullptr, nullptr, WINMAIN)
#define TS_PROGRAM_NO_EXPORTS(NAME, WINMAIN) \
    TS_MODULE_DESCRIPTOR_(NAME, ts::ModuleKind::Program, nullptr, 0, nullptr, nullptr, WINMAIN)

// Returns the instance (32 or above), or an error below 32: 2 the file was
// not found, 11 not a module of ours, 20 its LibMain refused.
HINSTANCE LoadLibrary(LPCSTR name);
void FreeLibrary(HINSTANCE h);
// `name` is a string or MAKEINTRESOURCE(ordinal).
FARPROC GetProcAddress(HINSTANCE h, LPCSTR name);
HMODULE GetModuleHandle(LPCSTR name);
int GetModuleUsage(HINSTANCE h);
int GetModuleFileName(HINSTANCE h, LPSTR buffer, int size);
// The identity: our callbacks need no thunks. May be made to fail by tests.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE h);
void FreeProcInstance(FARPROC proc);

namespace ts::kernel {
// The module a handle belongs to (a library, or a program instance's module).
const ModuleDescriptor* ModuleOf(HINSTANCE h);
// The directory the bare module names resolve in (a host path).
void SetProgramDirectory(const std::string& hostDir);
const std::string& ProgramDirectory();
// Further host directories bare module names resolve in, in order, after the
// program directory (the tests' own programs and libraries).
void SetModuleDirectories(const std::vector<std::string>& hostDirs);
// Makes the next `count` MakeProcInstance calls fail (tests of the 114 path).
void FailMakeProcInstance(int count);
} // namespace ts::kernel
