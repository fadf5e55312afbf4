// The one way the decoder reads file bytes: a buffer refilled from the read
// procedure, with every access checked against the bytes actually read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "viewer/decoders/jpegdec/jpeg_core.h"

namespace jpegdec {

class Input {
public:
    static constexpr std::size_t kCapacity = 32 * 1024;

    void reset(ReadProc read, void* context);

    // Makes at least `want` bytes available from the current position unless
    // the file ends first; returns how many are available.
    std::size_t have(std::size_t want);
    // The next byte, or -1 at the end of the file.
    int byte();
    // The byte at `offset` from the current position without taking it, or -1.
    int peek(std::size_t offset = 0);
    // A 16-bit big-endian value, or -1 at the end of the file.
    long u16();
    // Skips `count` bytes; false when the file ends first.
    bool skip(std::size_t count);

    // Direct access for the bit reader: [pos(), end()) are read bytes.
    const std::uint8_t* pos() const { return buf_ + pos_; }
    const std::uint8_t* end() const { return buf_ + end_; }
    void setPos(const std::uint8_t* p) { pos_ = static_cast<std::size_t>(p - buf_); }
    bool exhausted() const { return eof_; }

private:
    ReadProc read_ = nullptr;
    void* context_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::uint8_t buf_[kCapacity];
};

} // namespace jpegdec
