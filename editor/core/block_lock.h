// Scoped lock of a global memory block, for the members that lock and
// unlock within one call.
#pragma once

#include "platform/kernel/memory.h"

namespace ts::dib {

class BlockLock {
public:
    explicit BlockLock(HGLOBAL h) : h_(h), p_(h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr) {}
    ~BlockLock()
    {
        if (p_) GlobalUnlock(h_);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    BYTE* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    HGLOBAL h_;
    BYTE* p_;
};

} // namespace ts::dib
