// The lineBytes an encoder passes to ENCODEGET for lines of `width` pixels.
// The argument is 16 bits wide: lines of more than 10,922 pixels do not fit,
// so the encoders ask for such pictures one line at a time, where the line
// distance is never used, and pass the largest value.
#pragma once

#include <cstdint>

namespace ts::enc {

inline std::int16_t LineBytesFor(int width)
{
    const long bytes = 3L * width;
    return static_cast<std::int16_t>(bytes > 32767 ? 32767 : bytes);
}

} // namespace ts::enc
