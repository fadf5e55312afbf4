// The layout of a device-independent bitmap, shared by every reader and
// writer of one: the graphics engine, the resource compiler, the editor's
// image core (through common/imaging/dib_format.h), the viewer's decoders
// and encoders, and the tools.
//
// Only plain integers here, so that anything may include it without the
// rest of the graphics engine.
#pragma once

#include <cstdint>

namespace ts::dib {

// Compression values of the information header.
constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitfields = 3;
// This system's own marker of 16-bit 5-6-5 data: the bytes 'R','5','6','5'.
constexpr std::uint32_t kCompressionR565 = 0x35363552;

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kFileHeaderSize = 14;

// The row stride: ((width x bit count + 31) / 32) x 4, in 64 bits. Rows are
// padded with zero bytes to a multiple of 4.
constexpr std::uint64_t RowBytes(std::uint64_t width, std::uint64_t bits) { return (width * bits + 31) / 32 * 4; }

// The bytes of a row that carry pixels, without the padding.
constexpr std::uint64_t PixelBytesOfRow(std::uint64_t width, std::uint64_t bits) { return (width * bits + 7) / 8; }

// Colour-table entries implied by a bit count when the header says 0.
constexpr std::uint32_t DefaultColours(std::uint32_t bits)
{
    return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
}

} // namespace ts::dib
