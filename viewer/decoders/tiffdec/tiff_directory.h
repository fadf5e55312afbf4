// The first image directory of a TIFF file as the decoder uses it.
#pragma once

#include <cstdint>

#include "common/imaging/bounded_reader.h"

// One directory entry: where its values are and how to read them.
struct TiffEntry {
    WORD type = 0;   // 1 byte, 2 ASCII, 3 short, 4 long, 5 rational
    DWORD count = 0;
    std::uint64_t valuesAt = 0;  // the entry's own value field, or the offset it holds
};

struct TiffImage {
    bool bigEndian = false;
    std::int16_t width = 0;
    std::int16_t height = 0;
    int bits = 0;  // 1, 8, 16 or 24
    std::uint32_t rowBytes = 0;
    std::int32_t linesPerStrip = 0;  // lines per DECODEPUT block
    // Stored strips: with one offset the rows follow one another from it.
    TiffEntry stripOffsets;
    std::uint32_t rowsPerStrip = 0;
    BYTE colours[256][3] = {};  // blue, green, red for 8-bit files
};

// Reads the header and the first directory; 0 or the code refusing the file:
// 103 no byte-order mark; 104 an entry type, bit depth or missing colour map
// the decoder does not read; 13 a tag value it cannot handle; 110 a line too
// long for the strip block or for DECODEPUT. Strips the file does not hold
// are left to the decode, which delivers their rows black.
std::int16_t ReadTiffDirectory(ts::imaging::BoundedReader& file, TiffImage& image);

// Value `index` of an entry, in the file's byte order (a rational gives its
// numerator).
DWORD TiffValue(ts::imaging::BoundedReader& file, bool bigEndian, const TiffEntry& entry, DWORD index);
