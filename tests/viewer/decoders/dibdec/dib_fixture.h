// Small DIB files built in memory for the decoder's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/viewer/decoders/common/byte_builder.h"

namespace decode_test {

// Describes a BMP file by its fields and lays it out as bytes on request. A test takes the
// defaults or Dib24, changes fields and then calls bytes(), which builds the file anew. Fields are
// written without checking that they agree, so contradictory headers can be made as well.
struct DibFixture {
    std::uint32_t headerBytes = 40;  // 12 = core header
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative = top-down
    unsigned planes = 1;
    unsigned bits = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, written B,G,R(,0)
    std::vector<std::vector<std::uint8_t>> rows;  // stored order, unpadded
    std::uint32_t extraBeforeBits = 0;  // gap between palette and pixels
    std::size_t cutTo = SIZE_MAX;       // truncate the file

    std::vector<std::uint8_t> bytes() const
    {
        ByteBuilder b;
        b.text("BM").u32(0).u32(0).u32(0).u32(headerBytes);
        if (headerBytes == 12) {
            // The 12-byte header stores both sizes in 16 bits, so only their low halves are kept.
            b.u16(static_cast<unsigned>(width)).u16(static_cast<unsigned>(height)).u16(planes).u16(bits);
        } else {
            b.u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(height)).u16(planes).u16(bits);
            b.u32(compression).fill(20);
            if (headerBytes > 40) b.fill(headerBytes - 40);
        }
        for (std::uint32_t c : palette) {
            b.u8(c).u8(c >> 8).u8(c >> 16);
            if (headerBytes != 12) b.u8(0);
        }
        b.fill(extraBeforeBits);
        // Offset 10 holds the start of the pixels, known only now: 14 + 40 = 54 with a 40-byte
        // header, no palette and no gap.
        b.set32(10, static_cast<std::uint32_t>(b.size()));
        for (const auto& row : rows) {
            b.append(row);
            // The outer remainder turns a padding of 4 into 0: a 3-byte row gets one byte, an
            // 8-byte row none.
            b.fill((4 - row.size() % 4) % 4);  // rows are padded to 4 bytes
        }
        std::vector<std::uint8_t> out = b.bytes();
        if (out.size() > cutTo) out.resize(cutTo);
        return out;
    }
};

inline DibFixture Dib24(std::int32_t width, std::int32_t height)
{
    DibFixture f;
    f.width = width;
    f.height = height;
    f.rows.assign(static_cast<std::size_t>(height < 0 ? -height : height), std::vector<std::uint8_t>(3 * width));
    return f;
}

} // namespace decode_test
