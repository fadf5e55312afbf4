// Where an encoding core puts its bytes: the file writer of a format
// procedure, the host's save callback, or memory in tests and in the
// clipboard bitmap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"

namespace ts::enc {

struct ByteSink {
    // Writes all `count` bytes or fails: returns 0, or the result to stop
    // the encode with (DEC_DISK_FULL for a short write, a host's own value).
    std::int16_t (*write)(void* context, const BYTE* bytes, std::size_t count);
    void* context;

    std::int16_t operator()(const BYTE* bytes, std::size_t count) const { return write(context, bytes, count); }
};

} // namespace ts::enc
