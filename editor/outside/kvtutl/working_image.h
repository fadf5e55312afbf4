// A locked working image (8, 24 or 32 bits, uncompressed) checked against
// its block's size, for the services that read or write its rows.
#pragma once

#include <cstdint>

#include "common/imaging/dib_format.h"
#include "platform/kernel/types.h"

namespace ts::kvtutl {

struct WorkingImage {
    BYTE* block = nullptr; // the header
    BYTE* pixels = nullptr; // the bottom row
    std::uint64_t lineBytes = 0;
    LONG width = 0, height = 0;
    int bytes = 0; // per pixel: 1, 3 or 4

    // Row y, 0 = the top row; y must lie in the image.
    BYTE* row(LONG y) const { return pixels + std::uint64_t(height - 1 - y) * lineBytes; }
};

// A block locked for the life of the object.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL h);
    ~LockedBlock();
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    BYTE* data() const { return data_; }
    std::uint64_t size() const { return size_; }

private:
    HGLOBAL h_;
    BYTE* data_;
    std::uint64_t size_;
};

// False when the block (of `size` bytes) is not a whole working image.
bool OpenWorkingImage(BYTE* block, std::uint64_t size, WorkingImage& out);

} // namespace ts::kvtutl
