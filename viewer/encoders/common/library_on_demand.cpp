/*
 * Both methods take the same lock, so threads asking at once load the library only once and share
 * its handle.
 */
#include "viewer/encoders/common/library_on_demand.h"

#include "platform/kernel/module.h"

namespace ts::enc {

FARPROC LibraryOnDemand::Proc(LPCSTR procedure)
{
    std::lock_guard guard(lock_);
    if (library_ == 0) {
        const HINSTANCE h = LoadLibrary(name_);
        // Values below 32 are error codes, not handles.
        if (h < 32) return nullptr;
        library_ = h;
    }
    return GetProcAddress(library_, procedure);
}

void LibraryOnDemand::Release()
{
    std::lock_guard guard(lock_);
    if (library_ != 0) FreeLibrary(library_);
    library_ = 0;
}

} // namespace ts::enc
