// PhotoYCC to 24-bit RGB.
//
// A pac stores luma Y and two colour differences, C1 (blue) centred on 156
// and C2 (red) centred on 137. The published conversion is
//     L = 1.3584 Y
//     B = L + 2.2179 (C1 - 156)
//     R = L + 1.8215 (C2 - 137)
//     G = L - 0.194 (B - L) - 0.509 (R - L)
// which spans 0..346 for Y = 0..255. We scale it by 1 / 1.3584, so that the
// whole luma range maps onto 0..255 and Y = 255 is white (as the pacs of the
// usual conversion tools are written), and clip each channel to 0..255:
//     R = Y + 1.34091 (C2 - 137)
//     G = Y - 0.31675 (C1 - 156) - 0.68252 (C2 - 137)
//     B = Y + 1.63273 (C1 - 156)
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

namespace pcd {

// The chroma terms in 1/256 units, one table entry per byte value.
struct YccTables {
    std::int32_t red[256];     // from C2
    std::int32_t greenC1[256];
    std::int32_t greenC2[256];
    std::int32_t blue[256];    // from C1
};

const YccTables& Ycc();

// Writes one pixel as blue, green, red.
inline void YccToBgr(const YccTables& t, BYTE y, BYTE c1, BYTE c2, BYTE* out)
{
    const std::int32_t luma = (static_cast<std::int32_t>(y) << 8) + 128;
    auto clip = [](std::int32_t v) -> BYTE { return static_cast<BYTE>(v < 0 ? 0 : v > 0xFFFF ? 255 : v >> 8); };
    out[0] = clip(luma + t.blue[c1]);
    out[1] = clip(luma + t.greenC1[c1] + t.greenC2[c2]);
    out[2] = clip(luma + t.red[c2]);
}

} // namespace pcd
