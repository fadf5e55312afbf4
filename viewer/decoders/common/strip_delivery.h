// The strip loop of every decoder: fill n whole lines, hand them to the
// host's DECODEPUT top-down, stop at the first non-zero answer.
#pragma once

#include <algorithm>

#include "viewer/decoders/decode_contract.h"

// fill(y, n) writes picture lines y .. y + n - 1 into `lines` (3 x width bytes
// each, the top one first). Returns the host's last answer: 0 when the whole
// picture was delivered.
template <typename Fill>
std::int16_t DeliverStrips(std::int16_t width, std::int16_t height, std::int32_t linesPerStrip, BYTE* lines,
                           DECODEPUTPROC put, Fill&& fill)
{
    const auto lineBytes = static_cast<std::int16_t>(3 * width);
    for (std::int32_t y = 0; y < height;) {
        const std::int32_t n = std::min<std::int32_t>(linesPerStrip, height - y);
        fill(y, n);
        std::int16_t answer = put(0, static_cast<std::int16_t>(y), width, static_cast<std::int16_t>(n), lineBytes, lines);
        if (answer != 0)
            return answer;
        y += n;
    }
    return 0;
}
