// The file a writer fills, through the platform's file handles: every write
// is checked, and finish() says whether all of it reached the file. Small
// writes (the JPEG encoder hands over about 512 bytes at a time) collect in a
// 64 KiB buffer, so that each does not cost kernel calls of its own.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/kernel/file.h"
#include "viewer/decoders/decode_contract.h"

class OutputFile {
public:
    explicit OutputFile(const std::string& dosPath)
        : h_(_lcreat(dosPath.c_str(), 0)), buffer_(new (std::nothrow) BYTE[kBufferBytes])
    {}
    ~OutputFile()
    {
        if (h_ != HFILE_ERROR) {
            flush();
            _lclose(h_);
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool opened() const { return h_ != HFILE_ERROR; }
    // Once a write falls short (a full drive), the rest are not tried.
    void write(const void* bytes, std::size_t n)
    {
        if (!ok_ || n == 0) return;
        if (buffer_ && n <= kBufferBytes - used_) {
            std::memcpy(buffer_.get() + used_, bytes, n);
            used_ += n;
            return;
        }
        flush();
        if (buffer_ && n < kBufferBytes) return write(bytes, n);
        writeThrough(bytes, n);
    }
    // Closes the file: 0, 111 when it could not be made, 107 when not all
    // of it was written.
    std::int16_t finish()
    {
        if (!opened()) return DEC_OPEN_FAILED;
        flush();
        const bool closed = _lclose(h_) == 0;
        h_ = HFILE_ERROR;
        return closed && ok_ ? DEC_OK : DEC_DISK_FULL;
    }

private:
    static constexpr std::size_t kBufferBytes = 64u << 10;

    void flush()
    {
        const std::size_t n = used_;
        used_ = 0;
        if (n > 0) writeThrough(buffer_.get(), n);
    }
    void writeThrough(const void* bytes, std::size_t n)
    {
        if (ok_) ok_ = opened() && _hwrite(h_, bytes, static_cast<LONG>(n)) == static_cast<LONG>(n);
    }

    HFILE h_;
    std::unique_ptr<BYTE[]> buffer_; // none when it could not be had: every write goes through
    std::size_t used_ = 0;
    bool ok_ = true;
};
