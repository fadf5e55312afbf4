/*
 * Serves a file along two paths that share one handle: header values through the read-ahead
 * buffer, bulk bytes straight into the caller's memory. The logical position is kept apart from
 * the handle's own file pointer, so both paths seek before they read, and readAt leaves tell()
 * alone. A seek or skip changes nothing but that position; the next u8() notices when it lies
 * outside the buffer and refills.
 */
#include "viewer/decoders/common/file_reader.h"

#include <algorithm>
#include <cstring>

FileReader::FileReader(HFILE file) : file_(file)
{
    LONG end = _llseek(file_, 0, SEEK_END_);
    // A failed seek gives a negative end and so counts as an empty file.
    fileSize_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

void FileReader::refill()
{
    aheadStart_ = pos_;
    aheadLength_ = 0;
    if (pos_ >= fileSize_ || _llseek(file_, static_cast<LONG>(pos_), SEEK_BEGIN) < 0)
        return;
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kAheadBytes, fileSize_ - pos_));
    UINT got = _lread(file_, ahead_, static_cast<UINT>(want));
    aheadLength_ = got == 0xFFFF ? 0 : std::min<std::size_t>(got, want);
}

BYTE FileReader::u8()
{
    if (pos_ < aheadStart_ || pos_ >= aheadStart_ + aheadLength_) {
        if (pos_ >= fileSize_) {
            ranPastEnd_ = true;
            ++pos_;
            return 0xFF;
        }
        refill();
        if (aheadLength_ == 0) {
            ranPastEnd_ = true;
            ++pos_;
            return 0xFF;
        }
    }
    BYTE b = ahead_[pos_ - aheadStart_];
    ++pos_;
    return b;
}

WORD FileReader::u16(bool bigEndian)
{
    // Two statements fix the order of the reads; inside one expression it would be unspecified.
    BYTE a = u8();
    BYTE b = u8();
    return bigEndian ? static_cast<WORD>((a << 8) | b) : static_cast<WORD>(a | (b << 8));
}

DWORD FileReader::u32(bool bigEndian)
{
    DWORD a = u16(bigEndian);
    DWORD b = u16(bigEndian);
    return bigEndian ? (a << 16) | b : a | (b << 16);
}

std::size_t FileReader::readAt(std::uint64_t offset, BYTE* dst, std::size_t bytes)
{
    std::size_t got = 0;
    if (offset < fileSize_ && _llseek(file_, static_cast<LONG>(offset), SEEK_BEGIN) >= 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, fileSize_ - offset));
        LONG n = _hread(file_, dst, static_cast<LONG>(want));
        got = n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), want) : 0;
    }
    if (got < bytes)
        std::memset(dst + got, 0, bytes - got);
    return got;
}
