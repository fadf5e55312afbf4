// Builds small fixture files byte by byte, in either byte order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace decode_test {

// Collects bytes in a vector through chained calls, in a byte order fixed at construction. The
// wider writers split their value and hand the parts down to u8, so the order is chosen at each
// level, and set32 applies the same order to four bytes that are already there.
class ByteBuilder {
public:
    explicit ByteBuilder(bool bigEndian = false) : big_(bigEndian) {}

    ByteBuilder& u8(unsigned v) { bytes_.push_back(static_cast<std::uint8_t>(v)); return *this; }
    ByteBuilder& u16(unsigned v)
    {
        // u8 keeps only the low eight bits, so v needs no mask: 0x1234 is stored as 12 34 in
        // big-endian order and as 34 12 otherwise.
        return big_ ? u8(v >> 8).u8(v) : u8(v).u8(v >> 8);
    }
    ByteBuilder& u32(std::uint32_t v)
    {
        return big_ ? u16(v >> 16).u16(v & 0xFFFF) : u16(v & 0xFFFF).u16(v >> 16);
    }
    ByteBuilder& text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); return *this; }
    ByteBuilder& fill(std::size_t n, unsigned v = 0) { bytes_.insert(bytes_.end(), n, static_cast<std::uint8_t>(v)); return *this; }
    ByteBuilder& append(const std::vector<std::uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); return *this; }
    // Overwrites a 16- or 32-bit value at an offset (for sizes known late).
    void set32(std::size_t at, std::uint32_t v)
    {
        // Nothing grows here, so at + 4 must not exceed size().
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(big_ ? v >> (24 - 8 * i) : v >> (8 * i));
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    bool big_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace decode_test
