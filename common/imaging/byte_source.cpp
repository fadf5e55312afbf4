/*
 * Serves exact reads at any offset, from memory or from a kernel file handle. A file is measured
 * once on construction, and later reads are checked against that size before they come from the
 * read-ahead window or straight from the file.
 */
#include "common/imaging/byte_source.h"

#include <algorithm>
#include <cstring>

namespace ts::imaging {

bool MemorySource::readAt(std::uint64_t pos, void* dst, std::size_t n)
{
    // Subtracting after the first test avoids the overflow that pos + n could have.
    if (pos > size_ || n > size_ - pos) return false;
    if (n) std::memcpy(dst, data_ + pos, n);
    return true;
}

FileSource::FileSource(const char* path) : file_(_lopen(path, OF_READ | OF_SHARE_DENY_WRITE)), owned_(true)
{
    measure();
}

FileSource::FileSource(HFILE borrowed) : file_(borrowed), owned_(false) { measure(); }

FileSource::~FileSource()
{
    if (owned_ && file_ != HFILE_ERROR) _lclose(file_);
}

void FileSource::measure()
{
    if (file_ == HFILE_ERROR) return;
    LONG end = _llseek(file_, 0, SEEK_END_);
    if (end < 0) {
        // A borrowed handle stays open for its owner, though this source then counts as not open.
        if (owned_) _lclose(file_);
        file_ = HFILE_ERROR;
        return;
    }
    size_ = std::uint64_t(end);
}

bool FileSource::readDirect(std::uint64_t pos, void* dst, std::size_t n)
{
    if (n > 0x7FFFFFFF || _llseek(file_, LONG(pos), SEEK_BEGIN) != LONG(pos)) return false;
    LONG got = _hread(file_, dst, LONG(n));
    return got >= 0 && std::size_t(got) == n;
}

bool FileSource::readAt(std::uint64_t pos, void* dst, std::size_t n)
{
    if (file_ == HFILE_ERROR || pos > size_ || n > size_ - pos) return false;
    if (n == 0) return true;
    if (n > kAheadBytes) return readDirect(pos, dst, n);
    if (pos < aheadStart_ || pos + n > aheadStart_ + aheadLength_) {
        // Near the end the window shrinks: size 300 and pos 200 read 100 bytes.
        std::size_t want = std::size_t(std::min<std::uint64_t>(kAheadBytes, size_ - pos));
        aheadStart_ = pos;
        // Emptied first, so a failed read cannot leave old bytes passing for those at the new
        // start.
        aheadLength_ = 0;
        if (!readDirect(pos, ahead_, want)) return false;
        aheadLength_ = want;
    }
    std::memcpy(dst, ahead_ + (pos - aheadStart_), n);
    return true;
}

} // namespace ts::imaging
