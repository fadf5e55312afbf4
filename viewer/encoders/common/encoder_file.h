// The output file of a format procedure, written through the kernel's file
// calls. Every failure is reported: a create that fails is 111, a write
// that comes up short (a full disk) or a close that fails is 107.
#pragma once

#include "viewer/encoders/common/byte_sink.h"

namespace ts::enc {

class EncoderFile {
public:
    EncoderFile() = default;
    EncoderFile(const EncoderFile&) = delete;
    EncoderFile& operator=(const EncoderFile&) = delete;
    ~EncoderFile();  // closes a file still open, ignoring the result

    // Creates (truncates) `path`: 0 or 111.
    std::int16_t Create(LPCSTR path);
    // 0, or 107 when fewer bytes were written than asked for.
    std::int16_t Write(const BYTE* bytes, std::size_t count);
    // Closes the file: `result` when it is non-zero, else 0 or 107.
    std::int16_t Close(std::int16_t result);

    ByteSink Sink();

private:
    HFILE file_ = HFILE_ERROR;
};

} // namespace ts::enc
