// The encoder's output buffer: bytes collect here and go to the sink
// whenever 512 or more are waiting (checked before each header byte and
// before each MCU) and at the end. The room beyond 512 bytes takes one
// whole MCU of the worst case, stuffing included, so the entropy coder
// writes without bound checks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "viewer/encoders/common/byte_sink.h"

namespace ts::jpegenc {

// Six blocks, each at most a DC code with its bits (27) and 63 AC codes
// with theirs (26 each), every byte possibly stuffed, plus the eight bytes
// (sixteen stuffed) the bit writer puts down at once.
constexpr std::size_t kWorstMcuBytes = 6 * ((27 + 63 * 26 + 7) / 8) * 2 + 16;
constexpr std::size_t kFlushAt = 512;
constexpr std::size_t kOutputCapacity = kFlushAt + 4096;
static_assert(kOutputCapacity >= kFlushAt + kWorstMcuBytes);

class OutputBuffer {
public:
    explicit OutputBuffer(const enc::ByteSink& sink) : sink_(sink) {}

    // 0, or the sink's result (sticky: later calls do nothing).
    std::int16_t FlushIfFull() { return used_ >= kFlushAt ? Flush() : status_; }
    std::int16_t Flush()
    {
        if (status_ == 0 && used_ > 0)
            status_ = sink_(data_, used_);
        used_ = 0;
        return status_;
    }
    std::int16_t PutByte(BYTE b)
    {
        if (FlushIfFull() != 0)
            return status_;
        data_[used_++] = b;
        return 0;
    }
    std::int16_t PutWord(unsigned w)
    {
        const std::int16_t r = PutByte(static_cast<BYTE>(w >> 8));
        return r != 0 ? r : PutByte(static_cast<BYTE>(w));
    }
    std::int16_t status() const { return status_; }

    BYTE* cursor() { return data_ + used_; }
    void advance_to(BYTE* p) { used_ = static_cast<std::size_t>(p - data_); }

private:
    enc::ByteSink sink_;
    BYTE data_[kOutputCapacity];
    std::size_t used_ = 0;
    std::int16_t status_ = 0;
};

} // namespace ts::jpegenc
