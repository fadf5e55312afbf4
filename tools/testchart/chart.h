// The test chart the project ships as its sample picture: colour bars, a grey
// ramp, fine lines and circles, drawn by us so the demo and the tests need
// nothing from outside the repository.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::chart {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // top line first, R,G,B
};

Picture DrawChart(int width, int height);
// A 24-bit bottom-up BMP file; false when it cannot be written whole.
bool WriteBmp24(const Picture& p, const std::string& path);

} // namespace ts::chart
