// The picture the encoder's byte-identity checks are made on (the test's
// stored digests and the bench's digest tool must draw the very same one):
// noise, saturated edges, flat areas and ramps, and the digest of a file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/types.h"

namespace mixedpicture {

// Calls put(x, y, channel, value) for every sample, in row order.
template <typename Put>
void Draw(int width, int height, unsigned seed, Put put)
{
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                state = state * 1664525u + 1013904223u;
                BYTE v;
                switch ((x / 13 + y / 11 + c) % 4) {
                case 0: v = static_cast<BYTE>(state >> 24); break;
                case 1: v = ((x + y) & 4) ? 255 : 0; break;
                case 2: v = static_cast<BYTE>(37 * c + 11); break;
                default: v = static_cast<BYTE>(x * 3 + y * 5 + c * 40); break;
                }
                put(x, y, c, v);
            }
}

// 64-bit FNV-1a.
inline std::uint64_t Digest(const std::vector<BYTE>& bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    for (BYTE b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

} // namespace mixedpicture
