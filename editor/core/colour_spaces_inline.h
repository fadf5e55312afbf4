// The integer HSB conversions in a form the hot loops inline. Divisions by
// values up to 255 go through reciprocals: for 0 <= x < 65536 and
// 1 <= d <= 255, (x x ceil(2^24 / d)) >> 24 is exactly x / d, since the
// error stays below 2^-8 < 1 / d. The floating-point steps are the same
// operations on the same values as the plain formulas.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/kernel/types.h"

namespace ts::dib {

struct HsbTables {
    std::array<std::uint32_t, 256> reciprocal{};  // ceil(2^24 / d), entry 0 unused
    std::array<double, 256> fraction{};           // h / 40.0 - h / 40
    std::array<double, 256> saturation{};         // s / 255.0
    HsbTables()
    {
        for (unsigned d = 1; d < 256; ++d) reciprocal[d] = std::uint32_t(((1u << 24) + d - 1) / d);
        for (int h = 0; h < 256; ++h) fraction[size_t(h)] = h / 40.0 - h / 40;
        for (int s = 0; s < 256; ++s) saturation[size_t(s)] = s / 255.0;
    }
};

inline const HsbTables& Hsb()
{
    static const HsbTables t;
    return t;
}

// x / d for 0 <= x < 65536, 1 <= d <= 255.
inline int DivSmall(int x, int d, const HsbTables& t) { return int((std::uint32_t(x) * t.reciprocal[size_t(d)]) >> 24); }

inline void FastRgbToHsb(int r, int g, int b, int& h, int& s, int& v, const HsbTables& t)
{
    int max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    v = max;
    s = max == 0 ? 0 : DivSmall(d * 255 + max / 2, max, t);
    if (s == 0) {
        h = 0;
        return;
    }
    int n = r == max ? g - b : g == max ? 2 * d + b - r : 4 * d + r - g;
    // Truncation toward zero of a negative quotient is minus the quotient
    // of the magnitude.
    h = n >= 0 ? DivSmall(40 * n + d / 2, d, t) : 240 - DivSmall(d / 2 - 40 * n, d, t);
}

inline BYTE ClampToByte(int v) { return BYTE(v < 0 ? 0 : v > 255 ? 255 : v); }

inline void FastHsbToRgb(int h, int s, int v, BYTE& r, BYTE& g, BYTE& b, const HsbTables& t)
{
    if (s == 0) {
        r = g = b = BYTE(v);
        return;
    }
    int hh = h >= 240 ? h - 240 : h;
    int i = hh / 40;
    double f = t.fraction[size_t(hh)], S = t.saturation[size_t(s)];
    int p = int(v * (1 - S)), q = int(v * (1 - S * f)), u = int(v * (1 - S * (1 - f)));
    int rr, gg, bb;
    switch (i) {
    case 0: rr = v, gg = u, bb = p; break;
    case 1: rr = q, gg = v, bb = p; break;
    case 2: rr = p, gg = v, bb = u; break;
    case 3: rr = p, gg = q, bb = v; break;
    case 4: rr = u, gg = p, bb = v; break;
    default: rr = v, gg = p, bb = q; break;
    }
    r = ClampToByte(rr), g = ClampToByte(gg), b = ClampToByte(bb);
}

} // namespace ts::dib
