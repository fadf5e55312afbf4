// The arithmetic stages, as routines chosen once per call: the inverse
// transform of one block and the colour step of one MCU. Every set of
// routines yields the same pixels; they differ only in speed.
#pragma once

#include <cstdint>

namespace jpegdec {

// Component layouts the decoder accepts: grey; Y, Cb, Cr with luma H x V
// and 1 x 1 chroma; R, G, B (all 1 x 1, each level-shifted like luma).
enum Layout : int { kGrey, kColour11, kColour21, kColour22, kColour41, kRgb, kLayoutCount };

constexpr int kBandLineBytes = 1920;  // 640 pixels x 3 bytes
constexpr int kBandWidth = 640;
constexpr int kBandLines = 16;

struct Kernels {
    // coef: 64 values in natural (row-major) order. coef[0] is the DC term
    // G0 (plus 128 for luma); the others are G = (v * q + 4) >> 3, all within
    // -256...255 except the level-shifted DC. out: the 8 x 8 samples.
    // `rows` and `columns` (2, 4 or 8) bound the frequencies that may be
    // non-zero; a routine may skip the others, whose products are all zero.
    void (*idct)(const std::int16_t* coef, std::int16_t* out, int rows, int columns);
    // Two blocks, each as idct does it; null where the routines have no
    // faster way than two calls of idct.
    void (*idctPair)(const std::int16_t* a, const std::int16_t* b, std::int16_t* outA, std::int16_t* outB, int rows,
                     int columns);
    // The MCU's transformed blocks (luma in raster order, then Cb, then Cr,
    // or R, G, B; 64 samples each) to B,G,R pixels: the whole MCU is written at dst, lines
    // kBandLineBytes apart.
    void (*colour[kLayoutCount])(const std::int16_t* blocks, std::uint8_t* dst);
};

const Kernels& PortableKernels();
// 128-bit (SSSE3) and 256-bit (AVX2) routines; null when the processor
// lacks the instructions.
const Kernels* SimdKernels();
const Kernels* Avx2Kernels();
const Kernels& FastestKernels();

} // namespace jpegdec
