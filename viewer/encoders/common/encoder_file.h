// The output file of a format procedure, written through the kernel's file
// calls. Every failure is reported: a create that fails is DEC_OPEN_FAILED,
// a write that comes up short (a full disk) or a close that fails is
// DEC_DISK_FULL.
#pragma once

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
    // DEC_OK, or DEC_DISK_FULL when fewer bytes were written than asked for.
    std::int16_t Write(const BYTE* bytes, std::size_t count);
    // Closes the file: `result` when it is non-zero, else DEC_OK or DEC_DISK_FULL.
    std::int16_t Close(std::int16_t result);

    ByteSink Sink();

private:
    HFILE file_ = HFILE_ERROR;
};

} // namespace ts::enc
