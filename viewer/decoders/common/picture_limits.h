// What the 16-bit contract can carry: sides of 1..32767 pixels, and 24-bit
// lines whose byte count (3 x width) fits DECODEPUT's signed 16-bit
// lineBytes. Decoders refuse anything else while reading the header, so a
// host never sizes a picture the decode cannot deliver.
#pragma once

#include <cstdint>

constexpr std::int64_t kMaxPictureSide = 32767;

constexpr bool SideFits(std::int64_t side) { return side >= 1 && side <= kMaxPictureSide; }
constexpr bool LineBytesFit(std::int64_t width) { return 3 * width <= 32767; }

// A compressed file cannot expand beyond what its format's coding allows, so
// a header that claims a huge picture over a few bytes is a decompression
// bomb (or a file cut short long before its picture): refused while reading
// the header, before any memory is taken for it. Pictures up to 64
// megapixels always pass; beyond that the 24-bit picture may be at most
// 1024 times the file.
constexpr std::int64_t kAlwaysPlausiblePixels = std::int64_t{64} << 20;
constexpr std::int64_t kMaxExpansion = 1024;

constexpr bool PlausibleForFile(std::int64_t width, std::int64_t height, std::int64_t fileBytes)
{
    const std::int64_t pixels = width * height;
    return pixels <= kAlwaysPlausiblePixels || 3 * pixels <= kMaxExpansion * fileBytes;
}
