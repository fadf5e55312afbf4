// Binary PPM (P6) and PGM (P5) files with 8-bit samples, as the outside
// programs write them: comments in the header are skipped, grey samples
// are widened to R = G = B.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tstest {

struct PnmPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // R,G,B from the top row down
    // The same pixels as B,G,R, the order of DIB rows.
    std::vector<std::uint8_t> Bgr() const;
};

// False for another kind of file, a maxval other than 255 or too few pixels.
bool ParsePnm(const std::vector<std::uint8_t>& bytes, PnmPicture& out);
bool ReadPnm(const std::string& hostPath, PnmPicture& out);

} // namespace tstest
