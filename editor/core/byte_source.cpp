/*
 * Serves exact-length reads at a given offset, from memory or from a file measured once at
 * opening, refusing ranges that pass the end.
 */
#include "editor/core/byte_source.h"

#include <cstring>

#include "platform/kernel/file.h"

namespace ts::dib {

bool MemorySource::readAt(std::uint64_t pos, void* dst, std::size_t n)
{
    // Subtracting after the first test avoids overflow in pos + n: with size 10 and pos 8, n may
    // be at most 2.
    if (pos > size_ || n > size_ - pos) return false;
    if (n) std::memcpy(dst, data_ + pos, n);
    return true;
}

FileSource::FileSource(const char* path) : file_(_lopen(path, OF_READ | OF_SHARE_DENY_WRITE))
{
    if (file_ == HFILE_ERROR) return;
    LONG end = _llseek(file_, 0, SEEK_END_);
    // The rewind makes the file position agree with pos_, which starts at 0.
    if (end < 0 || _llseek(file_, 0, SEEK_BEGIN) != 0) {
        _lclose(file_);
        file_ = HFILE_ERROR;
        return;
    }
    size_ = std::uint64_t(end);
}

FileSource::~FileSource()
{
    if (file_ != HFILE_ERROR) _lclose(file_);
}

bool FileSource::readAt(std::uint64_t pos, void* dst, std::size_t n)
{
    if (file_ == HFILE_ERROR || pos > size_ || n > size_ - pos || n > 0x7FFFFFFF) return false;
    // Consecutive reads need no seek.
    if (pos != pos_) {
        if (_llseek(file_, LONG(pos), SEEK_BEGIN) != LONG(pos)) return false;
        pos_ = pos;
    }
    LONG got = _hread(file_, dst, LONG(n));
    if (got < 0) return false;
    // A short read also moves the file position, so pos_ follows it before the call reports
    // failure.
    pos_ += std::uint64_t(got);
    return std::size_t(got) == n;
}

} // namespace ts::dib
