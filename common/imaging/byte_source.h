// Where untrusted image bytes come from: a source that knows its size and
// reads exactly the bytes asked for, or reports that it cannot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/file.h"

namespace ts::imaging {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly n bytes at pos; false when any of them is missing.
    virtual bool readAt(std::uint64_t pos, void* dst, std::size_t n) = 0;
};

// Bytes already in memory (fuzzers, tests).
class MemorySource final : public ByteSource {
public:
    MemorySource(const void* data, std::size_t size) : data_(static_cast<const BYTE*>(data)), size_(size) {}
    std::uint64_t size() const override { return size_; }
    bool readAt(std::uint64_t pos, void* dst, std::size_t n) override;

private:
    const BYTE* data_;
    std::size_t size_;
};

// A file read through the kernel's file calls, either opened here by path
// (and closed again) or borrowed open from the caller. Small reads come from
// a 256-byte read-ahead window, so header fields read byte by byte cost one
// file read per window.
class FileSource final : public ByteSource {
public:
    explicit FileSource(const char* path);
    explicit FileSource(HFILE borrowed);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool isOpen() const { return file_ != HFILE_ERROR; }
    std::uint64_t size() const override { return size_; }
    bool readAt(std::uint64_t pos, void* dst, std::size_t n) override;

private:
    void measure();
    bool readDirect(std::uint64_t pos, void* dst, std::size_t n);

    static constexpr std::size_t kAheadBytes = 256;
    HFILE file_;
    bool owned_;
    std::uint64_t size_ = 0;
    std::uint64_t aheadStart_ = 0;
    std::size_t aheadLength_ = 0;
    BYTE ahead_[kAheadBytes];
};

} // namespace ts::imaging
