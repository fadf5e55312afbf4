// A zero-filled global block for a decoder that must hold a whole picture
// (or a whole frame of indices) before it can deliver the first strip: an
// interlaced or entropy-coded format that fills it in passes. Freed on every
// way out; data() is null when the memory could not be had.
#pragma once

#include <cstdint>

#include "platform/kernel/memory.h"

class PictureBlock {
public:
    explicit PictureBlock(std::uint64_t bytes)
    {
        if (bytes == 0 || bytes > 0xFFFFFFFFu) return;
        handle_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes));
        if (handle_ != 0) bits_ = static_cast<BYTE*>(GlobalLock(handle_));
    }
    ~PictureBlock()
    {
        if (handle_ == 0) return;
        if (bits_ != nullptr) GlobalUnlock(handle_);
        GlobalFree(handle_);
    }
    PictureBlock(const PictureBlock&) = delete;
    PictureBlock& operator=(const PictureBlock&) = delete;
    BYTE* data() const { return bits_; }

private:
    HGLOBAL handle_ = 0;
    BYTE* bits_ = nullptr;
};
