/*
 * Walks a ByteSource with one moving position. Exact reads leave that position alone on failure,
 * while header values advance it even past the end; wider values are built from u8, so they share
 * its 0xFF rule.
 */
#include "common/imaging/bounded_reader.h"

#include <algorithm>
#include <cstring>

namespace ts::imaging {

bool BoundedReader::read(void* dst, std::size_t n)
{
    if (!has(n) || !src_.readAt(pos_, dst, n)) return false;
    pos_ += n;
    return true;
}

std::size_t BoundedReader::readAt(std::uint64_t offset, void* dst, std::size_t n)
{
    auto* out = static_cast<BYTE*>(dst);
    std::size_t inSource = offset < size() ? std::size_t(std::min<std::uint64_t>(n, size() - offset)) : 0;
    if (inSource && !src_.readAt(offset, out, inSource)) inSource = 0;
    if (inSource < n) std::memset(out + inSource, 0, n - inSource);
    return inSource;
}

BYTE BoundedReader::u8()
{
    BYTE b = 0xFF;
    if (pos_ >= size() || !src_.readAt(pos_, &b, 1)) {
        b = 0xFF;
        ranPastEnd_ = true;
    }
    // Stops at the largest 64-bit value, since wrapping to 0 would make later reads succeed again.
    if (pos_ != ~std::uint64_t{0}) ++pos_;
    return b;
}

WORD BoundedReader::u16(bool bigEndian)
{
    // Separate statements fix the order of the two reads; operands of | may be evaluated in either
    // order.
    BYTE a = u8();
    BYTE b = u8();
    return bigEndian ? WORD(a << 8 | b) : WORD(a | b << 8);
}

DWORD BoundedReader::u32(bool bigEndian)
{
    DWORD a = u16(bigEndian);
    DWORD b = u16(bigEndian);
    return bigEndian ? a << 16 | b : a | b << 16;
}

} // namespace ts::imaging
