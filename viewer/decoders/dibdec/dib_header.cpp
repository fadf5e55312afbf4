/*
 * Turns the start of a DIB file into a checked DibHeader, or refuses it with a result code.
 * ReadDibHeader tests the signature, then lets the stored header size choose between the core and
 * the info reader. Both take the fields in file order, pass the sides through TakeSize and load a
 * palette for 8 bits or fewer. CheckRows comes last because it derives the row sizes and the strip
 * height from the width and bit count they set.
 */
#include "viewer/decoders/dibdec/dib_header.h"

#include "platform/gdi/dib_layout.h"
#include "viewer/decoders/common/picture_limits.h"
#include "viewer/decoders/common/strip_block.h"
#include "viewer/decoders/decode_contract.h"

namespace {

// The letters B and M as one little-endian word: B (0x42) is the low byte.
constexpr WORD kSignatureBM = 0x4D42;
constexpr DWORD kCoreHeaderBytes = ts::dib::kCoreHeaderSize;
constexpr DWORD kInfoHeaderBytes = ts::dib::kInfoHeaderSize;
constexpr DWORD kFileHeaderBytes = ts::dib::kFileHeaderSize;
using ts::dib::kCompressionNone;
using ts::dib::kCompressionR565;

bool KnownBitCount(std::uint16_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The entry count comes from the bit count alone, 16 for 4 bits. Callers must have limited
// bitCount to 8, or the loop would run past the 256 entries. The offset is 64 bits wide so that
// adding a huge stored header size cannot wrap.
void ReadPalette(ts::imaging::BoundedReader& file, DibHeader& header, std::uint64_t offset, int entryBytes)
{
    file.seek(offset);
    const int entries = 1 << header.bitCount;
    for (int i = 0; i < entries; ++i) {
        header.palette[i][0] = file.u8();
        header.palette[i][1] = file.u8();
        header.palette[i][2] = file.u8();
        if (entryBytes == 4)
            file.skip(1);
    }
}

// Width and height as signed values; a negative height marks a top-down file.
std::int16_t TakeSize(DibHeader& header, std::int64_t width, std::int64_t height)
{
    // The sign is recorded before it is dropped. In 64 bits even the lowest 32-bit height,
    // -2147483648, can be negated without overflow.
    header.topDown = height < 0;
    if (height < 0)
        height = -height;
    // Must come before the narrowing to 16 bits below, which could otherwise change the values.
    if (!SideFits(width) || !SideFits(height))
        return DEC_UNSUPPORTED;
    header.width = static_cast<std::int16_t>(width);
    header.height = static_cast<std::int16_t>(height);
    return DEC_OK;
}

std::int16_t ReadCoreHeader(ts::imaging::BoundedReader& file, DibHeader& header)
{
    auto width = static_cast<std::int16_t>(file.u16());
    auto height = static_cast<std::int16_t>(file.u16());
    file.skip(2);  // planes, not checked
    header.bitCount = file.u16();
    // A core header has no compression field to tell 5-5-5 from 5-6-5.
    if (!KnownBitCount(header.bitCount) || header.bitCount == 16 || header.bitCount == 32)
        return DEC_UNSUPPORTED;
    if (std::int16_t r = TakeSize(header, width, height))
        return r;
    if (header.bitCount <= 8)
        ReadPalette(file, header, kFileHeaderBytes + kCoreHeaderBytes, 3);
    return DEC_OK;
}

std::int16_t ReadInfoHeader(ts::imaging::BoundedReader& file, DibHeader& header, DWORD headerBytes)
{
    auto width = static_cast<std::int32_t>(file.u32());
    auto height = static_cast<std::int32_t>(file.u32());
    if (file.u16() != 1)  // planes
        return DEC_UNSUPPORTED;
    header.bitCount = file.u16();
    DWORD compression = file.u32();
    if (compression != kCompressionNone && compression != kCompressionR565)
        return DEC_UNSUPPORTED;
    // Matters for 16-bit rows only; ChooseDibLine ignores it for the other bit counts.
    header.r565 = compression == kCompressionR565;
    if (!KnownBitCount(header.bitCount))
        return DEC_UNSUPPORTED;
    if (std::int16_t r = TakeSize(header, width, height))
        return r;
    // The palette follows the header, whatever its version.
    if (header.bitCount <= 8)
        ReadPalette(file, header, std::uint64_t{kFileHeaderBytes} + headerBytes, 4);
    return DEC_OK;
}

// Rows the file does not hold (a truncated file) are not checked here: the
// size comes from the header, and the decode delivers them black.
std::int16_t CheckRows(DibHeader& header)
{
    const auto width = static_cast<std::uint64_t>(header.width);
    header.rowBytes = static_cast<std::uint32_t>(ts::dib::PixelBytesOfRow(width, header.bitCount));
    header.stride = static_cast<std::uint32_t>(ts::dib::RowBytes(width, header.bitCount));
    // Each line needs room for its stored row and its converted form. Width 101 at 24 bits has 303
    // row bytes, a stride of 304 and 303 output bytes, so 65500 / 607 gives 107 lines.
    header.linesPerStrip = kStripBlockBytes / static_cast<std::int32_t>(header.stride + 3u * header.width);
    // With zero lines per strip the loop in DeliverStrips would never advance. The width is tested
    // too because DECODEPUT takes the line length as a 16-bit value.
    if (header.linesPerStrip == 0 || !LineBytesFit(header.width)) return DEC_LINE_TOO_LONG;
    return DEC_OK;
}

} // namespace

std::int16_t ReadDibHeader(ts::imaging::BoundedReader& file, DibHeader& header)
{
    file.seek(0);
    if (file.u16() != kSignatureBM)
        return DEC_BAD_MARKER;
    file.skip(8);  // file size, reserved
    header.bitsOffset = file.u32();
    DWORD headerBytes = file.u32();
    // Stays in force for a header size that is neither the core size nor at least the info size.
    std::int16_t r = DEC_UNSUPPORTED;
    if (headerBytes == kCoreHeaderBytes)
        r = ReadCoreHeader(file, header);
    else if (headerBytes >= kInfoHeaderBytes)
        r = ReadInfoHeader(file, header, headerBytes);
    return r != DEC_OK ? r : CheckRows(header);
}
