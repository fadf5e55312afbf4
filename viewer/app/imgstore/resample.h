// Scaling a block of B,G,R lines to another size: area averaging along an
// axis that shrinks, bilinear along one that grows, a plain copy along one
// that keeps its length. Separable, in fixed point, one pass over the source.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/decoders/decode_contract.h"

namespace imgstore {

// Weights are fractions of 1 << kWeightBits; each output's sum is exact.
constexpr int kWeightBits = 14;
constexpr std::int32_t kWeightOne = 1 << kWeightBits;

// One axis: output i reads count[i] consecutive source samples from
// first[i], with the weights weights[start[i]] ...
struct AxisTaps {
    std::vector<std::int32_t> first, count, start;
    std::vector<std::int16_t> weights;
};
AxisTaps MakeTaps(std::int32_t source, std::int32_t target);

// Lines per delivered strip.
constexpr std::int32_t kStripLines = 16;

// Scales the w x h block whose top line is at `top` (lines `lineBytes`
// apart) to tw x th and hands it to `put` strip by strip, top-down; a strip
// wider than the contract's 16-bit line length allows goes in several
// blocks side by side. Returns 0, put's first non-zero answer, or
// DEC_NO_MEMORY.
std::int16_t ResampleBlock(const BYTE* top, std::ptrdiff_t lineBytes, std::int32_t w, std::int32_t h,
                           std::int32_t tw, std::int32_t th, DECODEPUTPROC put);

} // namespace imgstore
