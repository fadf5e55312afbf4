// What the 16-bit contract can carry: sides of 1..32767 pixels, and 24-bit
// lines whose byte count (3 x width) fits DECODEPUT's signed 16-bit
// lineBytes. Decoders refuse anything else while reading the header, so a
// host never sizes a picture the decode cannot deliver.
#pragma once

#include <cstdint>

constexpr std::int64_t kMaxPictureSide = 32767;

constexpr bool SideFits(std::int64_t side) { return side >= 1 && side <= kMaxPictureSide; }
constexpr bool LineBytesFit(std::int64_t width) { return 3 * width <= 32767; }
