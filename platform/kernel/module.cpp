// The module loader: shared objects in the program directory, found by the
// names the programs use, with their own export and resource tables.
#include "platform/kernel/module.h"

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/file.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/module_internal.h"
#include "platform/kernel/text.h"

namespace {

// Turns the module names that programs use into loaded shared objects and hands out handles for
// them. A name is split into directory and stem, the stem is matched against .so files, and the
// canonical host path decides whether the object is already loaded or must be opened. Modules and
// program instances share one handle table, guarded together with the search directories by one
// recursive lock. Lookups accept either kind of handle and follow an instance to its module. A
// load count per module decides when its WEP runs and the object is closed.
constexpr UINT kErrFileNotFound = 2;
constexpr UINT kErrNotAModule = 11;
constexpr UINT kErrInitFailed = 20;

// One table for modules and program instances: both are "instance handles"
// to the programs, and both start at 32.
struct Entry {
    // Selects which group of fields below is meaningful; the other group keeps its defaults. An
    // entry does not close dl when destroyed, so each path that drops a module also calls dlclose
    // itself.
    bool isInstance = false;
    // A module:
    std::string hostPath;
    // Taken from the name used at the first load, not from the file on disk, which may differ in
    // letter case.
    std::string stem;  // upper case
    void* dl = nullptr;
    const ts::ModuleDescriptor* descriptor = nullptr;
    // Loads not yet released. A repeated load only raises it, and the module goes away when it
    // drops to 0.
    int usage = 0;
    // An instance:
    HMODULE module = 0;
    HTASK task = 0;
};

struct Loader {
    // Recursive because LibMain and WEP run while it is held and may call back into these
    // functions on the same thread.
    std::recursive_mutex lock;
    // Starting at 32 keeps handles apart from the error codes 2, 11 and 20, which LoadLibrary
    // returns through the same value.
    ts::kernel::HandleTable<Entry> entries{32};
    std::string programDir;
    std::vector<std::string> moduleDirs; // after programDir, for bare names
    int failProcInstances = 0;
};

Loader& loader()
{
    static Loader l;
    return l;
}

std::string upper(std::string s) { return ts::text::Upper(s); }

// A trailing 0x5C may be the second byte of a double-byte character.
bool endsWithSeparator(const std::string& dosPath)
{
    // AnsiPrev finds the start of the last character. For a double-byte one that is two bytes
    // before the end, so the position test below fails even if its second byte is 0x5C.
    if (dosPath.empty()) return false;
    const char* start = dosPath.c_str();
    const char* last = AnsiPrev(start, start + dosPath.size());
    return last == start + dosPath.size() - 1 && *last == '\\';
}

// Splits a module name into the directory part and the stem (no extension).
void splitModuleName(const std::string& name, std::string& dir, std::string& stem)
{
    // Only the last dot ends the stem: "C:\APP\a.b.dll" gives the directory "C:\APP\" and the stem
    // "a.b". The directory keeps its separator, so a drive-only prefix such as "C:" also counts as
    // a directory.
    std::size_t slash = name.find_last_of("\\/:");
    dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    std::size_t dot = file.find_last_of('.');
    stem = dot == std::string::npos ? file : file.substr(0, dot);
}

// The host directory a module name's directory part points into: a host path
// as it stands, else the DOS path over the drive map.
bool hostDirectoryOf(const std::string& dir, std::string& hostDir)
{
    if (dir[0] == '/') {
        hostDir = dir;
        return true;
    }
    std::string trimmed = dir;
    // "C:\APP\" becomes "C:\APP", while "C:\" shrinks to "C:" and gets its backslash back on the
    // next line. A lone "\" is left alone by the size test.
    if (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
    if (trimmed.size() == 2 && trimmed[1] == ':') trimmed += '\\';
    return ts::kernel::DosToHostPath(trimmed, hostDir);
}

// The .so of that stem in hostDir: an exact match first, else any letter case.
bool findModuleFile(const std::string& hostDir, const std::string& stem, std::string& path)
{
    DIR* d = opendir(hostDir.c_str());
    if (!d) return false;
    std::vector<std::string> matches;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        // The size test also rejects a file named just ".so", which has no stem.
        if (n.size() < 4 || n.compare(n.size() - 3, 3, ".so") != 0) continue;
        std::string s = n.substr(0, n.size() - 3);
        if (s == stem) {
            // An exact match goes to the front, so it wins wherever the directory lists it. Among
            // matches that differ only in case, the first one listed wins.
            matches.insert(matches.begin(), n);
        } else if (ts::text::EqualNoCase(s, stem)) {
            matches.push_back(n);
        }
    }
    closedir(d);
    if (matches.empty()) return false;
    std::string base = hostDir;
    if (base.back() != '/') base += '/';
    path = base + matches.front();
    return true;
}

std::string canonical(const std::string& path)
{
    // When realpath fails, for instance because the path does not exist, the path comes back
    // unchanged rather than as an error.
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

// The .so a module name stands for: a bare name in the program directory,
// else in the further module directories; a name with a directory there only.
bool locateModule(const std::string& dir, const std::string& stem, std::string& path)
{
    if (stem.empty()) return false;
    // A name with a directory never falls back to the program directory or the further module
    // directories.
    if (!dir.empty()) {
        std::string hostDir;
        return hostDirectoryOf(dir, hostDir) && findModuleFile(hostDir, stem, path);
    }
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    if (!l.programDir.empty() && findModuleFile(l.programDir, stem, path)) return true;
    for (const std::string& hostDir : l.moduleDirs)
        if (findModuleFile(hostDir, stem, path)) return true;
    return false;
}

// Expects the caller to hold the lock and to pass a canonical path, since entries are compared by
// exact text. Instances are skipped.
HMODULE findLoaded(const std::string& hostPath)
{
    HMODULE found = 0;
    loader().entries.forEach([&](std::uint16_t h, const Entry& e) {
        if (!found && !e.isInstance && e.hostPath == hostPath) found = h;
    });
    return found;
}

// The descriptor must come from the object itself, not from one it links.
const ts::ModuleDescriptor* descriptorOf(void* dl, const std::string& hostPath)
{
    // dlsym on a handle also searches the object's dependencies, so a plain library linked to a
    // real module would appear to have a descriptor. dladdr tells which file the symbol lives in,
    // and that must be hostPath, already canonical.
    void* sym = dlsym(dl, "tsModuleDescriptor");
    if (!sym) return nullptr;
    Dl_info info{};
    if (!dladdr(sym, &info) || !info.dli_fname || canonical(info.dli_fname) != hostPath) return nullptr;
    auto fn = reinterpret_cast<const ts::ModuleDescriptor* (*)()>(sym);
    const ts::ModuleDescriptor* d = fn();
    return d && d->abi == ts::kModuleAbi ? d : nullptr;
}

// Resolves an instance to its module in one step; null when the handle is unknown or the
// instance's module is gone. The lock must be held for as long as the pointer is used.
Entry* moduleEntry(HINSTANCE h)
{
    Entry* e = loader().entries.get(h);
    if (e && e->isInstance) e = loader().entries.get(e->module);
    return e;
}

// Returns the module handle, or 0 with `error` set; on success `error` is left untouched.
HMODULE loadModule(const std::string& name, UINT& error, bool runLibMain)
{
    std::string dir, stem;
    splitModuleName(name, dir, stem);
    std::string path;
    if (!locateModule(dir, stem, path)) {
        error = kErrFileNotFound;
        return 0;
    }
    // Resolving links first lets two names for the same file share one entry and one load count.
    path = canonical(path);
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    // LibMain does not run again for a module that is already in the table.
    if (HMODULE h = findLoaded(path)) {
        ++l.entries.get(h)->usage;
        return h;
    }
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const ts::ModuleDescriptor* d = dl ? descriptorOf(dl, path) : nullptr;
    if (!d) {
        if (dl) dlclose(dl);
        error = kErrNotAModule;
        return 0;
    }
    auto e = std::make_unique<Entry>();
    e->hostPath = path;
    e->stem = upper(stem);
    e->dl = dl;
    e->descriptor = d;
    e->usage = 1;
    // The entry is added before LibMain runs because LibMain receives the handle and may use it
    // for lookups.
    HMODULE h = l.entries.add(std::move(e));
    if (!h) {
        dlclose(dl);
        error = kErrNotAModule;
        return 0;
    }
    // LibMain may load further libraries; the lock is recursive.
    if (runLibMain && d->kind == ts::ModuleKind::Library && d->libMain) {
        char empty[1] = "";
        if (d->libMain(h, 0, 0, empty) == 0) {
            l.entries.remove(h);
            dlclose(dl);
            error = kErrInitFailed;
            return 0;
        }
    }
    return h;
}

void releaseModule(HMODULE h)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    Entry* e = l.entries.get(h);
    // The count drops only for a real module: an unknown handle or an instance returns before the
    // decrement is reached.
    if (!e || e->isInstance || --e->usage > 0) return;
    const ts::ModuleDescriptor* d = e->descriptor;
    // WEP runs while the entry is still in the table, so its own handle still resolves. The object
    // is closed last because WEP's code and the descriptor live in it; dl is copied out because
    // remove destroys the entry.
    if (d->kind == ts::ModuleKind::Library && d->wep) d->wep(0);
    void* dl = e->dl;
    l.entries.remove(h);
    dlclose(dl);
}

} // namespace

HINSTANCE LoadLibrary(LPCSTR name)
{
    if (!name || !*name) return kErrFileNotFound;
    UINT error = 0;
    HMODULE h = loadModule(name, error, true);
    return h ? h : static_cast<HINSTANCE>(error);
}

void FreeLibrary(HINSTANCE h)
{
    // Lets a program pass back a failed LoadLibrary result, such as 2, without effect.
    if (h >= 32) releaseModule(h);
}

FARPROC GetProcAddress(HINSTANCE h, LPCSTR name)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    Entry* e = moduleEntry(h);
    if (!e || !name) return nullptr;
    const ts::ModuleDescriptor* d = e->descriptor;
    for (std::size_t i = 0; i < d->exportCount; ++i) {
        const ts::ModuleExport& x = d->exports[i];
        // The ordinal test comes first because such a `name` is a number, not a string to read.
        // With the export {"IMAGEDECODE", 1}, both MAKEINTRESOURCE(1) and "imagedecode" match;
        // ordinal 0 marks a name-only export and never matches.
        bool match = IS_INTRESOURCE(name) ? (x.ordinal != 0 && x.ordinal == RESOURCE_ID(name))
                                          : (x.name && ts::text::EqualNoCase(x.name, name));
        if (match) return reinterpret_cast<FARPROC>(x.address);
    }
    return nullptr;
}

HMODULE GetModuleHandle(LPCSTR name)
{
    if (!name) return 0;
    std::string dir, stem;
    splitModuleName(name, dir, stem);
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    HMODULE found = 0;
    // Only stems are compared, so any directory or extension in `name` is ignored. The load count
    // is not raised.
    l.entries.forEach([&](std::uint16_t h, const Entry& e) {
        if (!found && !e.isInstance && ts::text::EqualNoCase(e.stem, stem)) found = h;
    });
    return found;
}

int GetModuleUsage(HINSTANCE h)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    Entry* e = moduleEntry(h);
    return e ? e->usage : 0;
}

int GetModuleFileName(HINSTANCE h, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    std::string hostDir, kindExt;
    std::string stem;
    {
        Loader& l = loader();
        std::lock_guard<std::recursive_mutex> guard(l.lock);
        Entry* e = moduleEntry(h);
        if (!e) {
            buffer[0] = 0;
            return 0;
        }
        // Strings are copied out under the lock, so the path conversion below no longer depends on
        // the entry. An object directly under the host root yields an empty directory here, which
        // is turned into "/" below.
        hostDir = e->hostPath.substr(0, e->hostPath.find_last_of('/'));
        stem = e->stem;
        kindExt = e->descriptor->kind == ts::ModuleKind::Program ? ".EXE" : ".DLL";
    }
    std::string dosDir;
    if (!ts::kernel::HostToDosPath(hostDir.empty() ? "/" : hostDir, dosDir)) dosDir = "Z:\\";
    if (!endsWithSeparator(dosDir)) dosDir += '\\';
    std::string full = dosDir + stem + kindExt;
    // `size` counts the terminating zero: a buffer of 10 receives at most 9 bytes of the path. The
    // result is the length stored, without that zero.
    std::string_view cut = ts::text::CutDbcsSafe(full, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = 0;
    return static_cast<int>(cut.size());
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    // After FailMakeProcInstance(2) the next two calls return null and the third returns proc
    // again.
    if (l.failProcInstances > 0) {
        --l.failProcInstances;
        return nullptr;
    }
    return proc;
}

void FreeProcInstance(FARPROC) {}

namespace ts::kernel {

const ModuleDescriptor* ModuleOf(HINSTANCE h)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    Entry* e = moduleEntry(h);
    return e ? e->descriptor : nullptr;
}

void SetProgramDirectory(const std::string& hostDir)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    l.programDir = canonical(hostDir);
}

const std::string& ProgramDirectory() { return loader().programDir; }

// Replaces the earlier list rather than adding to it; the order given is the search order.
void SetModuleDirectories(const std::vector<std::string>& hostDirs)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    l.moduleDirs.clear();
    for (const std::string& dir : hostDirs) l.moduleDirs.push_back(canonical(dir));
}

void FailMakeProcInstance(int count)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    l.failProcInstances = count;
}

namespace modules {

HMODULE Load(const std::string& name, UINT& error) { return loadModule(name, error, true); }
void Release(HMODULE module) { releaseModule(module); }

// Does not raise the module's load count, so the caller must keep the module loaded for as long as
// the instance is used.
HINSTANCE CreateInstance(HMODULE module, HTASK task)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    auto e = std::make_unique<Entry>();
    e->isInstance = true;
    e->module = module;
    e->task = task;
    return l.entries.add(std::move(e));
}

void DestroyInstance(HINSTANCE instance)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    Entry* e = l.entries.get(instance);
    // The kind test keeps a module handle passed here from dropping a loaded module out of the
    // table.
    if (e && e->isInstance) l.entries.remove(instance);
}

HINSTANCE PreviousInstance(HINSTANCE instance)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    Entry* self = l.entries.get(instance);
    if (!self || !self->isInstance) return 0;
    HINSTANCE previous = 0;
    // The walk does not stop at the first match, so with several other instances of the same
    // module the last one visited is returned; 0 means there is no other.
    l.entries.forEach([&](std::uint16_t h, const Entry& e) {
        if (h != instance && e.isInstance && e.module == self->module) previous = h;
    });
    return previous;
}

HMODULE ModuleOfInstance(HINSTANCE instance)
{
    Loader& l = loader();
    std::lock_guard<std::recursive_mutex> guard(l.lock);
    Entry* e = l.entries.get(instance);
    return e && e->isInstance ? e->module : 0;
}

} // namespace modules
} // namespace ts::kernel
