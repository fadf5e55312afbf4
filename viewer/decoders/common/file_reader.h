// The one way decoders read a file: every read is bounded by the file's size.
//
// Header values come through a 256-byte read-ahead buffer with its own
// position; a byte past the end of the file reads as 0xFF, as the formats'
// readers have always assumed (an empty file's signature is 0xFFFF).
// Pixel bytes are read directly at an offset, and whatever the file does not
// hold is filled with zeros, so no stale byte is ever delivered.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/file.h"

class FileReader {
public:
    explicit FileReader(HFILE file);

    std::uint64_t size() const { return fileSize_; }
    std::uint64_t tell() const { return pos_; }
    void seek(std::uint64_t pos) { pos_ = pos; }
    void skip(std::uint64_t bytes) { pos_ += bytes; }
    // True once a header read touched a byte past the end of the file.
    bool ranPastEnd() const { return ranPastEnd_; }

    BYTE u8();
    WORD u16(bool bigEndian = false);
    DWORD u32(bool bigEndian = false);

    // Copies `bytes` from `offset` into dst, zero-filling what lies past the
    // end of the file or could not be read; returns the bytes read from it.
    std::size_t readAt(std::uint64_t offset, BYTE* dst, std::size_t bytes);

    // True when [offset, offset + bytes) lies inside the file.
    bool holds(std::uint64_t offset, std::uint64_t bytes) const
    {
        return offset <= fileSize_ && bytes <= fileSize_ - offset;
    }

private:
    void refill();

    static constexpr std::size_t kAheadBytes = 256;
    HFILE file_;
    std::uint64_t fileSize_ = 0;
    std::uint64_t pos_ = 0;
    std::uint64_t aheadStart_ = 0;
    std::size_t aheadLength_ = 0;
    bool ranPastEnd_ = false;
    BYTE ahead_[kAheadBytes];
};
