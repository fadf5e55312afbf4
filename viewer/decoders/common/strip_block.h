// The decoders' one working block: 65,500 bytes (just under one 64 KiB
// segment), raw file rows and converted lines side by side. Freed on every
// way out of the reader.
#pragma once

#include <cstdint>

#include "platform/kernel/memory.h"

constexpr std::int32_t kStripBlockBytes = 65500;

class StripBlock {
public:
    StripBlock() = default;
    StripBlock(const StripBlock&) = delete;
    StripBlock& operator=(const StripBlock&) = delete;
    ~StripBlock();

    // False when the memory cannot be had (the reader then returns DEC_NO_MEMORY).
    bool allocate(DWORD bytes = kStripBlockBytes);
    BYTE* data() const { return bits_; }

private:
    HGLOBAL handle_ = 0;
    BYTE* bits_ = nullptr;
};
