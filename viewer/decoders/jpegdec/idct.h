// The two-pass inverse transform: a vertical pass per column frequency, then
// a horizontal pass per line, every product a table entry.
#pragma once

#include <cstdint>

namespace jpegdec {

void IdctPortable(const std::int16_t* coef, std::int16_t* out, int rows, int columns);
void IdctSimd(const std::int16_t* coef, std::int16_t* out, int rows, int columns);
// Two blocks at once (256-bit registers).
void IdctPairAvx2(const std::int16_t* a, const std::int16_t* b, std::int16_t* outA, std::int16_t* outB, int rows,
                  int columns);

} // namespace jpegdec
