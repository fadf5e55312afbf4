// The output file of a format procedure, written through the kernel's file
// calls. Every failure is reported: a create that fails is DEC_OPEN_FAILED,
// a write that comes up short (a full disk) or a close that fails is
// DEC_DISK_FULL. Small writes collect in a 64 KiB buffer that goes to the
// file when it fills and on closing, so that a format writing its file in
// small pieces does not make a kernel call for each one; the file ends up
// holding the same bytes.
#pragma once

#include <cstddef>
#include <memory>

#include "viewer/encoders/common/byte_sink.h"

namespace ts::enc {

class EncoderFile {
public:
    EncoderFile() = default;
    EncoderFile(const EncoderFile&) = delete;
    EncoderFile& operator=(const EncoderFile&) = delete;
    ~EncoderFile();  // closes a file still open, ignoring the result

    // Creates (truncates) `path`: DEC_OK or DEC_OPEN_FAILED.
    std::int16_t Create(LPCSTR path);
    // DEC_OK, or DEC_DISK_FULL when fewer bytes were written than asked for
    // (now or, for bytes still in the buffer, by the write that empties it).
    std::int16_t Write(const BYTE* bytes, std::size_t count);
    // Writes what the buffer holds, then closes the file: `result` when it
    // is non-zero, else DEC_OK or DEC_DISK_FULL.
    std::int16_t Close(std::int16_t result);

    ByteSink Sink();

    static constexpr std::size_t kBufferBytes = 64u << 10;

private:
    std::int16_t WriteThrough(const BYTE* bytes, std::size_t count);
    std::int16_t Flush();

    HFILE file_ = HFILE_ERROR;
    std::unique_ptr<BYTE[]> buffer_; // none when it could not be had: every write goes through
    std::size_t used_ = 0;
};

} // namespace ts::enc
