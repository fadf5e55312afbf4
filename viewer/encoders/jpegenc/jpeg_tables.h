// The fixed tables of the JPEG encoder: the example quantisation bases and
// Huffman tables of the JPEG standard, the zig-zag order, the quality levels.
#pragma once

#include <array>
#include <cstdint>

#include "platform/kernel/types.h"

namespace ts::jpegenc {

using QuantBase = std::array<BYTE, 64>;  // zig-zag order

// The standard's example luminance and chrominance tables, in zig-zag order.
extern const QuantBase kLuminanceBase;
extern const QuantBase kChrominanceBase;

// Natural (row-major) index of each zig-zag position.
extern const std::array<BYTE, 64> kZigZag;

// A Huffman table as stored in DHT: code counts per length 1-16, then the
// symbols in code order.
struct HuffmanTable {
    BYTE counts[16];
    const BYTE* symbols;
    int symbolCount;
};
extern const HuffmanTable kLuminanceDc;
extern const HuffmanTable kChrominanceDc;
extern const HuffmanTable kLuminanceAc;
extern const HuffmanTable kChrominanceAc;

// Encoder modes: grey, and colour with the luma sampling 1x1, 2x1, 2x2.
enum Mode : int { kModeGrey = 0, kModeColour11 = 1, kModeColour21 = 2, kModeColour22 = 3 };

struct QualityLevel {
    int mode;
    int scale;  // q = (scale * base + 5) / 10
};
constexpr int kLevelCount = 10;
constexpr QualityLevel kLevels[kLevelCount] = {
    {kModeColour11, 3},  {kModeColour21, 3},  {kModeColour21, 5},  {kModeColour21, 7},  {kModeColour21, 10},
    {kModeColour22, 10}, {kModeColour22, 13}, {kModeColour22, 16}, {kModeColour22, 21}, {kModeColour22, 28},
};
constexpr int kDefaultLevel = 3;

} // namespace ts::jpegenc
