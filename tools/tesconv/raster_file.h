// Picture files whose rows sit at fixed places: a header, then rows of one
// length, top row first (PPM) or bottom row first (BMP). Decoded blocks are
// gathered in a band of whole rows, in the file's own byte order, and the
// band is written where it belongs when the decoder moves past it: memory
// stays one band however large the picture. Blocks may come in any order;
// rows the decoder never delivers stay zero, as in a picture decoded whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/decoders/decode_contract.h"

struct RasterLayout {
    std::string header;
    std::uint64_t rowBytes = 0; // padding included
    bool bottomUp = false;
    bool rgb = false; // R, G, B in the file (else B, G, R as decoded)
};

// Binary PPM (P6).
RasterLayout PpmLayout(std::int32_t width, std::int32_t height);
// A 24-bit DIB file with a 40-byte information header, rows padded to 4
// bytes; false when the file would be too large for its size field.
bool BmpLayout(std::int32_t width, std::int32_t height, RasterLayout& layout);

class RasterFile {
public:
    // Creates the file at its full size, the header written.
    RasterFile(const std::string& dosPath, const RasterLayout& layout, std::int32_t width, std::int32_t height);
    ~RasterFile();
    RasterFile(const RasterFile&) = delete;
    RasterFile& operator=(const RasterFile&) = delete;

    // A decoded block (DECODEPUT's arguments), clipped to the picture.
    // Returns 0, or DEC_DISK_FULL once a write has failed.
    std::int16_t put(
        std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t lineBytes, const BYTE* bits);
    // Writes what the band holds and closes: 0, 111 when the file could not
    // be made, 107 when not all of it was written.
    std::int16_t finish();

private:
    std::uint64_t fileOffset(std::int32_t row) const;
    BYTE* bandRow(std::int32_t row);
    void startBand(std::int32_t top, std::int32_t rows);
    void flushBand();
    void writeAt(std::uint64_t offset, const void* bytes, std::uint64_t n);

    RasterLayout layout_;
    std::int32_t width_, height_;
    HFILE file_;
    bool ok_ = true;
    std::vector<BYTE> band_;
    std::int32_t top_ = 0, rows_ = 0; // the band holds picture rows top_ .. top_ + rows_ - 1
    std::int32_t filledEnd_ = 0; // blocks reached band rows top_ .. filledEnd_ - 1
    std::int32_t writtenEnd_ = 0; // rows at or past this have never been written
};
