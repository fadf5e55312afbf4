// A packed DIB behind a global handle, as the editor keeps its images:
// information header, colour table, rows padded to 4 bytes (bottom-up
// unless the height is negative). One of the three working formats: 8-bit
// grey (with its colour table), 24-bit B,G,R, 32-bit K,Y,M,C.
#pragma once

#include <cstdint>

#include "platform/kernel/memory.h"

namespace ts::plugin {

class PackedDib {
public:
    explicit PackedDib(HGLOBAL handle);
    ~PackedDib();
    PackedDib(const PackedDib&) = delete;
    PackedDib& operator=(const PackedDib&) = delete;

    // False unless the block holds a whole uncompressed 8-, 24- or 32-bit
    // picture.
    bool ok() const { return base_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerPixel() const { return bpp_; }
    // Row y counted from the top.
    BYTE* row(int y) const { return bits_ + static_cast<std::ptrdiff_t>(topDown_ ? y : height_ - 1 - y) * stride_; }
    // The header and colour table, to copy into a picture of another size.
    const BYTE* head() const { return base_; }
    std::uint32_t headBytes() const { return headBytes_; }

private:
    HGLOBAL handle_;
    BYTE* base_ = nullptr;
    BYTE* bits_ = nullptr;
    int width_ = 0, height_ = 0, bpp_ = 0;
    bool topDown_ = false;
    std::uint32_t headBytes_ = 0;
    std::uint64_t stride_ = 0;
};

// A new zero-filled bottom-up packed DIB of w x h with the pixel format and
// colour table of `like`; 0 when the memory cannot be had.
HGLOBAL NewDibLike(const PackedDib& like, int width, int height);

} // namespace ts::plugin
