// The test pictures of the store's tests: a distinct colour per position.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/types.h"

namespace store_test {

using Bytes = std::vector<BYTE>;

inline void PixelAt(int x, int y, BYTE* out)
{
    out[0] = static_cast<BYTE>(x * 7 + y * 3);
    out[1] = static_cast<BYTE>(x + 100);
    out[2] = static_cast<BYTE>(y * 11 + 5);
}

// A w x h block of PixelAt colours, lines 3 x w bytes apart.
inline Bytes Pattern(int w, int h)
{
    Bytes b(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) PixelAt(x, y, &b[(static_cast<std::size_t>(y) * w + x) * 3]);
    return b;
}

} // namespace store_test
