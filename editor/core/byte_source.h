// Untrusted bytes for the DIB reader: a source that knows its size, and one
// bounded reader over it that checks before every read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"

namespace ts::dib {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly n bytes at pos; false when any of them is missing.
    virtual bool readAt(std::uint64_t pos, void* dst, std::size_t n) = 0;
};

// Bytes already in memory (the fuzzer, tests).
class MemorySource final : public ByteSource {
public:
    MemorySource(const void* data, std::size_t size) : data_(static_cast<const BYTE*>(data)), size_(size) {}
    std::uint64_t size() const override { return size_; }
    bool readAt(std::uint64_t pos, void* dst, std::size_t n) override;

private:
    const BYTE* data_;
    std::size_t size_;
};

// A file opened for reading through the kernel's file calls.
class FileSource final : public ByteSource {
public:
    explicit FileSource(const char* path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool isOpen() const { return file_ != HFILE_ERROR; }
    std::uint64_t size() const override { return size_; }
    bool readAt(std::uint64_t pos, void* dst, std::size_t n) override;

private:
    HFILE file_;
    std::uint64_t size_ = 0;
    std::uint64_t pos_ = 0;
};

class BoundedReader {
public:
    explicit BoundedReader(ByteSource& src) : src_(src) {}
    std::uint64_t position() const { return pos_; }
    std::uint64_t remaining() const { return pos_ < src_.size() ? src_.size() - pos_ : 0; }
    bool has(std::uint64_t n) const { return n <= remaining(); }
    bool seek(std::uint64_t pos)
    {
        if (pos > src_.size()) return false;
        pos_ = pos;
        return true;
    }
    bool skip(std::uint64_t n) { return has(n) && seek(pos_ + n); }
    bool read(void* dst, std::size_t n)
    {
        if (!has(n) || !src_.readAt(pos_, dst, n)) return false;
        pos_ += n;
        return true;
    }

private:
    ByteSource& src_;
    std::uint64_t pos_ = 0;
};

} // namespace ts::dib
