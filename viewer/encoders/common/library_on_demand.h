// A library of the suite that a plug-in needs only now and then (its dialog,
// say), loaded the first time one of its procedures is asked for and kept
// until the plug-in lets it go. What only that library links (the window
// system and what it draws with) then stays out of a process that never asks.
#pragma once

#include <mutex>

#include "platform/kernel/types.h"

namespace ts::enc {

class LibraryOnDemand {
public:
    // `name` as LoadLibrary takes it ("jpegratio.dll"); it must outlive this.
    explicit LibraryOnDemand(const char* name) : name_(name) {}
    LibraryOnDemand(const LibraryOnDemand&) = delete;
    LibraryOnDemand& operator=(const LibraryOnDemand&) = delete;

    // The procedure `procedure` (a name or MAKEINTRESOURCE(ordinal)), loading
    // the library first if it is not loaded; null when the library cannot be
    // loaded (the next call tries again) or has no such procedure.
    FARPROC Proc(LPCSTR procedure);
    // Frees the library if it was loaded (from the plug-in's WEP).
    void Release();

private:
    const char* name_;
    std::mutex lock_;
    HINSTANCE library_ = 0;
};

} // namespace ts::enc
