// The DIB encoding core: the header, palette and bottom-up rows of a DIB in
// one of seven depths, pulled line by line through ENCODEGET.
#pragma once

#include <cstdint>

#include "platform/gdi/dib_layout.h"
#include "viewer/encoders/common/byte_sink.h"
#include "viewer/encoders/encode_contract.h"

namespace ts::dibenc {

// A file carries the 14-byte file header and marks 5-6-5 with "R565"; a
// packed DIB in memory (clipboard, printing) has no file header and gives
// 5-6-5 as standard bit fields (masks F800, 07E0, 001F), which every
// clipboard reader knows.
enum class DibTarget { File, Memory };

using ts::dib::kCompressionBitfields;
using ts::dib::kCompressionR565;

struct DibLayout {
    int depth = 0;                // 1, 4, 8, 15, 16, 24, 32
    int width = 0, height = 0;
    WORD bitCount = 0;            // 16 for depths 15 and 16
    DWORD compression = 0;
    int paletteEntries = 0;       // 2, 16, 256 or 0
    int maskBytes = 0;            // 12 with bit fields
    std::uint32_t rowBytes = 0;   // pixel bytes of one row
    std::uint32_t stride = 0;     // rowBytes rounded up to 4
    std::uint64_t imageBytes = 0;

    std::uint32_t FileHeaderBytes(DibTarget t) const { return t == DibTarget::File ? 14u : 0u; }
    // Everything before the rows: headers, masks, palette.
    std::uint64_t BitsOffset(DibTarget t) const { return FileHeaderBytes(t) + 40u + maskBytes + 4u * paletteEntries; }
    std::uint64_t TotalBytes(DibTarget t) const { return BitsOffset(t) + imageBytes; }
};

// False when the depth is not one of the seven or the size is below 1 or
// the whole would not fit the 32-bit size fields.
bool MakeLayout(int depth, int width, int height, DibTarget target, DibLayout& layout);

// Bytes of working memory: the input line, the output row, the error rows.
std::size_t WorkBytes(const DibLayout& layout);

// Writes the DIB to `sink`, working in `work` (zero-filled, WorkBytes
// long): DEC_OK, the sink's result (DEC_DISK_FULL for a short write), or a
// non-zero get result (the host could not deliver the picture; the file
// would be wrong).
std::int16_t EncodeDib(const enc::ByteSink& sink, ENCODEGETPROC get, const DibLayout& layout, DibTarget target,
                       BYTE* work);
// The same in memory of its own: DEC_NO_MEMORY when it cannot be had.
std::int16_t EncodeDib(const enc::ByteSink& sink, ENCODEGETPROC get, const DibLayout& layout, DibTarget target);

} // namespace ts::dibenc
