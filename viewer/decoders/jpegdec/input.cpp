/*
 * Buffers the bytes of a read procedure so that callers can look ahead. Unread bytes lie in [pos_,
 * end_) of buf_, and the byte, word and skip calls all refill through have(). Once a read returns
 * nothing, eof_ stays set and the source is not asked again until reset().
 */
#include "viewer/decoders/jpegdec/input.h"

#include <cstring>

namespace jpegdec {

void Input::reset(ReadProc read, void* context)
{
    read_ = read;
    context_ = context;
    pos_ = end_ = 0;
    eof_ = false;
}

std::size_t Input::have(std::size_t want)
{
    if (want > kCapacity) want = kCapacity;
    while (end_ - pos_ < want && !eof_) {
        // Moving the unread bytes to the front makes room for the read, and makes pointers taken
        // earlier from pos() or end() stale.
        if (pos_ > 0) {
            std::memmove(buf_, buf_ + pos_, end_ - pos_);
            end_ -= pos_;
            pos_ = 0;
        }
        if (end_ == kCapacity) break;  // full: `want` was clamped, so it is there
        long got = read_ ? read_(context_, buf_ + end_, static_cast<long>(kCapacity - end_)) : 0;
        if (got <= 0) {
            eof_ = true;
            break;
        }
        if (static_cast<std::size_t>(got) > kCapacity - end_) got = static_cast<long>(kCapacity - end_);
        end_ += static_cast<std::size_t>(got);
    }
    return end_ - pos_;
}

int Input::byte()
{
    if (pos_ == end_ && have(1) == 0) return -1;
    return buf_[pos_++];
}

int Input::peek(std::size_t offset)
{
    if (have(offset + 1) <= offset) return -1;
    return buf_[pos_ + offset];
}

long Input::u16()
{
    int hi = byte();
    int lo = byte();
    if (hi < 0 || lo < 0) return -1;
    return (static_cast<long>(hi) << 8) | lo;
}

bool Input::skip(std::size_t count)
{
    while (count > 0) {
        std::size_t avail = have(1);
        if (avail == 0) return false;
        std::size_t step = avail < count ? avail : count;
        pos_ += step;
        count -= step;
    }
    return true;
}

} // namespace jpegdec
