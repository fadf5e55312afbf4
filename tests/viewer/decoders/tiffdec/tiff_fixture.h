// Small TIFF files built in memory for the decoder's tests: the header, the
// pixel strips, then the directory and the values that do not fit an entry.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/viewer/decoders/common/byte_builder.h"

namespace decode_test {

struct TiffEntryFixture {
    std::uint16_t tag;
    std::uint16_t type;  // 1 byte, 3 short, 4 long, ...
    std::vector<std::uint32_t> values;
    bool stripOffsets = false;  // values filled with the strips' offsets
};

inline TiffEntryFixture Short(std::uint16_t tag, std::vector<std::uint32_t> values) { return {tag, 3, std::move(values)}; }
inline TiffEntryFixture Long(std::uint16_t tag, std::vector<std::uint32_t> values) { return {tag, 4, std::move(values)}; }
inline TiffEntryFixture StripOffsets(std::uint16_t type = 4) { return {273, type, {}, true}; }

struct TiffFixture {
    bool bigEndian = false;
    std::vector<TiffEntryFixture> entries;
    std::vector<std::vector<std::uint8_t>> strips;
    std::size_t gapBetweenStrips = 0;  // bytes of 0xEE after each strip

    std::vector<std::uint8_t> bytes() const
    {
        ByteBuilder b(bigEndian);
        b.text(bigEndian ? "MM" : "II").u16(42).u32(0);
        std::vector<std::uint32_t> offsets;
        for (const auto& s : strips) {
            offsets.push_back(static_cast<std::uint32_t>(b.size()));
            b.append(s).fill(gapBetweenStrips, 0xEE);
        }
        if (b.size() % 2) b.u8(0);
        b.set32(4, static_cast<std::uint32_t>(b.size()));
        // Out-of-line values go after the directory.
        std::uint32_t valuesAt = static_cast<std::uint32_t>(b.size() + 2 + 12 * entries.size() + 4);
        ByteBuilder values(bigEndian);
        b.u16(static_cast<unsigned>(entries.size()));
        for (const auto& e : entries) {
            const std::vector<std::uint32_t>& v = e.stripOffsets ? offsets : e.values;
            b.u16(e.tag).u16(e.type).u32(static_cast<std::uint32_t>(v.size()));
            ByteBuilder field(bigEndian);
            for (std::uint32_t x : v) put(field, e.type, x);
            if (field.size() <= 4) {
                b.append(field.bytes()).fill(4 - field.size());
            } else {
                b.u32(valuesAt + static_cast<std::uint32_t>(values.size()));
                values.append(field.bytes());
            }
        }
        b.u32(0);  // no next directory
        b.append(values.bytes());
        return b.bytes();
    }

private:
    static void put(ByteBuilder& b, std::uint16_t type, std::uint32_t v)
    {
        switch (type) {
        case 1: case 2: case 6: case 7: b.u8(v); break;
        case 3: case 8: b.u16(v); break;
        case 5: case 10: b.u32(v).u32(1); break;
        default: b.u32(v); break;
        }
    }
};

// An uncompressed image in one strip: 1, 8 (with a colour map), 16 or 24 bits.
inline TiffFixture SimpleTiff(int bits, std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels,
                              bool bigEndian = false)
{
    TiffFixture f;
    f.bigEndian = bigEndian;
    f.entries = {Long(256, {width}), Long(257, {height})};
    if (bits == 24) {
        f.entries.push_back(Short(258, {8, 8, 8}));
        f.entries.push_back(Short(262, {2}));
    } else {
        f.entries.push_back(Short(258, {static_cast<std::uint32_t>(bits)}));
        f.entries.push_back(Short(262, {bits == 8 ? 3u : 1u}));
    }
    f.entries.push_back(Short(259, {1}));
    f.entries.push_back(StripOffsets());
    f.entries.push_back(Short(277, {bits == 24 ? 3u : 1u}));
    f.entries.push_back(Long(278, {height}));
    f.strips = {std::move(pixels)};
    return f;
}

} // namespace decode_test
