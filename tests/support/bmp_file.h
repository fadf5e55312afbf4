// Small BMP files for tests, written byte by byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tstest {

// A bottom-up BMP file: 24 bits with pixel (x, y) = colour(x, y) (a
// COLORREF: red in the low byte), or 8 bits with a grey ramp table and
// index = colour(x, y) & 0xFF. False when it could not be written.
bool WriteBmp(const std::string& path, int bits, int w, int h, const std::function<std::uint32_t(int, int)>& colour);

} // namespace tstest
