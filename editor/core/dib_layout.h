// Size rules of a packed DIB, shared by the record, the reader and the
// writer. All sums are done in 64 bits.
#pragma once

#include <cstdint>

#include "editor/core/dib_format.h"

namespace ts::dib {

// Entries the colour table holds: biClrUsed, or the default by bit count.
DWORD TableEntries(const BITMAPINFOHEADER& h);

// Bytes of pixel data: height x row bytes when uncompressed, else
// biSizeImage.
std::uint64_t PixelAreaBytes(const BITMAPINFOHEADER& h);

// True when the header describes a picture the image core can hold:
// 40-byte header, width and height 1..32767, bit count 1..32, at most 256
// table entries, no compression or run-length data of the matching bit
// count, and a whole block that fits in 32 bits.
bool HeaderIsSane(const BITMAPINFOHEADER& h);

// 40 + 4 x table entries + pixel bytes.
std::uint64_t BlockBytesOf(const BITMAPINFOHEADER& h);

} // namespace ts::dib
