// The line converters of the DIB encoder: one line of B, G, R pixels in,
// one row of the file's depth out. The 1-, 4- and 8-bit converters carry
// error-diffusion state from line to line; a converter starts from zero
// state, so the same picture always gives the same file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/types.h"

namespace ts::dibenc {

class LineConverter {
public:
    // `depth` is 1, 4, 8, 15, 16, 24 or 32; `width` at least 1; `errors` is
    // zero-filled memory of ErrorBytes(depth, width) bytes, kept by the
    // caller while the converter is used.
    LineConverter(int depth, int width, BYTE* errors);
    static std::size_t ErrorBytes(int depth, int width);

    // Writes the row's pixel bytes (not the padding) into `row`.
    void Convert(const BYTE* bgr, BYTE* row);

private:
    void Bits1(const BYTE* bgr, BYTE* row);
    void Bits4(const BYTE* bgr, BYTE* row);
    void Bits8(const BYTE* bgr, BYTE* row);

    int depth_;
    int width_;
    BYTE* errors_;  // 1 bit: width + 2 (a guard each side); 4 bits: 3 x (width + 1)
};

// The 8-bit inverse colour map: index of the palette entry for each green,
// red and blue 4-bit level, (g >> 4) << 8 | (r >> 4) << 4 | (b >> 4).
const std::vector<BYTE>& InverseColourMap();

} // namespace ts::dibenc
