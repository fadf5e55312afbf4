// The one way image bytes are read: every read is checked against the size of
// its source before it is made.
//
// Two kinds of reads:
// - exact reads (`read`, `has`) fail, and move nothing, when the bytes are
//   not all there: the editor's short-read rule;
// - header values (`u8`, `u16`, `u32`) read a byte past the end as 0xFF and
//   remember it (`ranPastEnd`), as the viewer's decoders have always assumed
//   (an empty file's signature is 0xFFFF); pixel bytes read at an offset
//   (`readAt`) zero-fill whatever the source does not hold, so no stale byte
//   is ever delivered.
// Positions may be set past the end; reads from there fail or give 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/imaging/byte_source.h"

namespace ts::imaging {

class BoundedReader {
public:
    explicit BoundedReader(ByteSource& src) : src_(src) {}

    std::uint64_t size() const { return src_.size(); }
    std::uint64_t position() const { return pos_; }
    std::uint64_t remaining() const { return pos_ < size() ? size() - pos_ : 0; }
    bool has(std::uint64_t n) const { return n <= remaining(); }
    // True when [offset, offset + bytes) lies inside the source.
    bool holds(std::uint64_t offset, std::uint64_t bytes) const { return offset <= size() && bytes <= size() - offset; }

    // Both move the position; false when it lands past the end.
    bool seek(std::uint64_t pos)
    {
        pos_ = pos;
        return pos <= size();
    }
    bool skip(std::uint64_t n)
    {
        bool inside = has(n);
        pos_ = n > ~std::uint64_t{0} - pos_ ? ~std::uint64_t{0} : pos_ + n;
        return inside;
    }

    // Exactly n bytes at the position; false (and nothing moves) when the
    // source does not hold them all.
    bool read(void* dst, std::size_t n);

    // Copies n bytes at offset, zero-filling what the source does not hold;
    // returns the bytes it held. The position does not move.
    std::size_t readAt(std::uint64_t offset, void* dst, std::size_t n);

    BYTE u8();
    WORD u16(bool bigEndian = false);
    DWORD u32(bool bigEndian = false);
    // True once a header value touched a byte past the end.
    bool ranPastEnd() const { return ranPastEnd_; }

private:
    ByteSource& src_;
    std::uint64_t pos_ = 0;
    bool ranPastEnd_ = false;
};

} // namespace ts::imaging
