// The packed-DIB structures the image core and the imaging libraries read
// and write.
//
// The classic structures come from the graphics engine's header; their byte
// layout is the file's (the block is written to disk unchanged).
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

#include "platform/gdi/gdi.h"

static_assert(sizeof(BITMAPINFOHEADER) == 40, "the information header is 40 bytes on disk");
static_assert(sizeof(RGBQUAD) == 4, "a colour table entry is 4 bytes on disk");

namespace ts::dib {

// Compression values of the information header.
constexpr DWORD kCompressionNone = 0;
constexpr DWORD kCompressionRle8 = 1;
constexpr DWORD kCompressionRle4 = 2;
constexpr DWORD kCompressionBitfields = 3;

constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kFileHeaderSize = 14;

// Pictures are counted in 16-bit integers everywhere.
constexpr std::int64_t kMaxDimension = 32767;

// ((width x bit count + 31) / 32) x 4, in 64 bits.
constexpr std::uint64_t RowBytes(std::uint64_t width, std::uint64_t bits) { return (width * bits + 31) / 32 * 4; }

// Colour-table entries implied by a bit count when the header says 0.
constexpr DWORD DefaultColours(DWORD bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }

} // namespace ts::dib
