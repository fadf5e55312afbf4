// Little-endian reading and writing of the resource layouts. The reader
// checks before every read and remembers the first failure, so a parser can
// read a whole record and test once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rc/templates.h"

namespace ts::rc {

// Reads and writes the little-endian records of the resource formats. ByteReader moves a position
// through the bytes and holds a sticky failure flag: once a read runs past the end, each later
// read returns zero or stops without moving, so a parser may test ok() after a group of fields.
// ByteWriter appends the same encodings to a growing buffer that take() hands over.
class ByteReader {
public:
    explicit ByteReader(ByteSpan data) : data_(data) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }
    std::size_t position() const { return pos_; }

    // The position never passes the end, so comparing with what remains cannot overflow, even for
    // a huge n. An earlier failure also makes this false.
    bool has(std::size_t n) const { return ok_ && n <= remaining(); }

    std::uint8_t u8()
    {
        if (!has(1)) return fail();
        return data_[pos_++];
    }
    std::uint16_t u16()
    {
        if (!has(2)) return fail();
        std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32()
    {
        // Two statements fix the order: inside one expression the compiler could read the high
        // half first.
        std::uint32_t lo = u16();
        std::uint32_t hi = u16();
        return lo | (hi << 16);
    }
    // Bytes up to a NUL, which is consumed; fails when there is none.
    std::string cstring()
    {
        std::string s;
        while (ok_) {
            if (!has(1)) {
                fail();
                break;
            }
            char c = static_cast<char>(data_[pos_++]);
            if (c == '\0') break;
            s.push_back(c);
        }
        return s;
    }
    // A first byte of 0xFF marks a 16-bit id, so FF 05 00 is id 5. Other bytes start a
    // NUL-terminated name.
    NameOrId nameOrId()
    {
        if (has(1) && data_[pos_] == 0xFF) {
            ++pos_;
            return NameOrId::Id(u16());
        }
        return NameOrId::Name(cstring());
    }
    void skip(std::size_t n)
    {
        if (!has(n)) {
            fail();
            return;
        }
        pos_ += n;
    }
    // No check is made here; call has() before reading through the pointer.
    const std::uint8_t* here() const { return data_.data() + pos_; }

private:
    std::uint8_t fail()
    {
        ok_ = false;
        return 0;
    }
    ByteSpan data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v)
    {
        out_.push_back(static_cast<std::uint8_t>(v));
        out_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void cstring(const std::string& s)
    {
        out_.insert(out_.end(), s.begin(), s.end());
        out_.push_back(0);
    }
    void nameOrId(const NameOrId& n)
    {
        if (n.isId) {
            u8(0xFF);
            u16(n.id);
        } else {
            cstring(n.name);
        }
    }
    void bytes(const std::uint8_t* p, std::size_t n) { out_.insert(out_.end(), p, p + n); }
    // Moves the buffer out, so call it last.
    Bytes take() { return std::move(out_); }
    std::size_t size() const { return out_.size(); }

private:
    Bytes out_;
};

} // namespace ts::rc
