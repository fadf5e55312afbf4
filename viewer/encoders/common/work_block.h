// The working memory of one encode: a zero-filled movable global block,
// locked for the call and freed at its end.
#pragma once

#include <cstddef>

#include "platform/kernel/memory.h"

namespace ts::enc {

class WorkBlock {
public:
    // bytes() is null when the memory cannot be had (or the size does not
    // fit the kernel's 32-bit sizes).
    explicit WorkBlock(std::size_t size)
    {
        if (size == 0 || size > 0xFFFFFFFFu)
            return;
        handle_ = GlobalAlloc(GHND, static_cast<DWORD>(size));
        if (handle_ != 0)
            bytes_ = static_cast<BYTE*>(GlobalLock(handle_));
    }
    ~WorkBlock()
    {
        if (handle_ == 0)
            return;
        if (bytes_ != nullptr)
            GlobalUnlock(handle_);
        GlobalFree(handle_);
    }
    WorkBlock(const WorkBlock&) = delete;
    WorkBlock& operator=(const WorkBlock&) = delete;

    BYTE* bytes() const { return bytes_; }

private:
    HGLOBAL handle_ = 0;
    BYTE* bytes_ = nullptr;
};

} // namespace ts::enc
