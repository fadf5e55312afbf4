// libjpeg-turbo encoding B, G, R rows in memory, for the encoder's bench only:
// given quantisation tables (natural order) and the luma sampling factors,
// baseline, standard Huffman tables, the accurate integer transform. Kept in
// its own file: the library's header and the platform's types do not mix.
#pragma once

#include <cstdint>
#include <vector>

namespace jpegbench {

bool EncodeWithTurbo(const std::uint8_t* bgr, int width, int height, const unsigned luma[64], const unsigned chroma[64],
    int hSampling, int vSampling, std::vector<std::uint8_t>& out);

} // namespace jpegbench
