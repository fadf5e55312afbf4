// The header of a DIB file as the decoder uses it.
#pragma once

#include <cstdint>

#include "common/imaging/bounded_reader.h"

struct DibHeader {
    std::int16_t width = 0;
    std::int16_t height = 0;     // always positive
    bool topDown = false;        // rows stored top line first (negative height)
    std::uint16_t bitCount = 0;  // 1, 4, 8, 16, 24 or 32
    bool r565 = false;           // 16-bit 5-6-5, marked "R565" by our encoder
    std::uint64_t bitsOffset = 0;
    std::uint32_t rowBytes = 0;  // meaningful bytes of one stored row
    std::uint32_t stride = 0;    // rowBytes rounded up to 4
    std::int32_t linesPerStrip = 0;
    BYTE palette[256][3] = {};   // blue, green, red as stored
};

// Reads and checks the header; 0, or the result code that refuses the file:
// 103 not a DIB; 104 a variant or size the decoder does not read;
// 110 a line too long for the strip block or for DECODEPUT. Pixel rows the
// file does not hold are left to the decode, which delivers them black.
std::int16_t ReadDibHeader(ts::imaging::BoundedReader& file, DibHeader& header);
