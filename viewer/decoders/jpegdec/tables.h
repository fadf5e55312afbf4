// The fixed-point constants of the inverse transform and the colour step, and
// the tables built from them. Every product the decoder forms is the table
// entry round(a * K / 2^s) for an index a clamped to -256...255, rounding by
// adding the first discarded bit.
#pragma once

#include <array>
#include <cstdint>

namespace jpegdec {

constexpr int kTableMin = -256;
constexpr int kTableMax = 255;
constexpr int kTableSize = 512;

struct FixedConstant {
    int k;
    int shift;
};

// sqrt(2) * cos(n * pi / 16) for n = 1, 2, 3, 5, 6, 7 (index n; 0 and 4 unused).
constexpr FixedConstant kAngle[8] = {
    {0, 0}, {22725, 14}, {21407, 14}, {19266, 14}, {0, 0}, {25746, 15}, {17734, 15}, {18081, 16},
};

constexpr FixedConstant kCrToR{22970, 14};  // 1.40198
constexpr FixedConstant kCbToG{22551, 16};  // 0.34410
constexpr FixedConstant kCrToG{23393, 15};  // 0.71390
constexpr FixedConstant kCbToB{29029, 14};  // 1.77179

constexpr int ClampIndex(int a) { return a < kTableMin ? kTableMin : (a > kTableMax ? kTableMax : a); }

constexpr std::int16_t FixedProduct(int a, FixedConstant c)
{
    return static_cast<std::int16_t>((a * c.k + (1 << (c.shift - 1))) >> c.shift);
}

using ProductTable = std::array<std::int16_t, kTableSize>;

constexpr ProductTable MakeTable(FixedConstant c)
{
    ProductTable t{};
    for (int a = kTableMin; a <= kTableMax; ++a) t[a - kTableMin] = FixedProduct(a, c);
    return t;
}

// Entry for index a (clamped): table[a - kTableMin].
constexpr ProductTable kIdctTable[8] = {
    ProductTable{}, MakeTable(kAngle[1]), MakeTable(kAngle[2]), MakeTable(kAngle[3]),
    ProductTable{}, MakeTable(kAngle[5]), MakeTable(kAngle[6]), MakeTable(kAngle[7]),
};
constexpr ProductTable kCrRTable = MakeTable(kCrToR);
constexpr ProductTable kCbGTable = MakeTable(kCbToG);
constexpr ProductTable kCrGTable = MakeTable(kCrToG);
constexpr ProductTable kCbBTable = MakeTable(kCbToB);

inline std::int16_t Lookup(const ProductTable& t, int a) { return t[ClampIndex(a) - kTableMin]; }

// The basis of one frequency at one sample: sqrt(2) * cos((2p + 1) f pi / 16)
// as a sign and a reduced angle n (1..7; 4 is the factor 1, 0 for f = 0).
struct Basis {
    std::int8_t sign;
    std::int8_t angle;
};

constexpr Basis BasisOf(int f, int p)
{
    if (f == 0) return {1, 0};
    int m = ((2 * p + 1) * f) % 32;
    if (m > 16) m = 32 - m;
    if (m > 8) return {-1, static_cast<std::int8_t>(16 - m)};
    return {1, static_cast<std::int8_t>(m)};
}

// The signed product of a value with the basis of frequency f at sample p.
inline int BasisProduct(int f, int p, int value)
{
    Basis b = BasisOf(f, p);
    int product = b.angle == 0 || b.angle == 4 ? value : Lookup(kIdctTable[b.angle], value);
    return b.sign * product;
}

// Zig-zag position -> natural (row * 8 + column) position.
constexpr std::uint8_t kNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

} // namespace jpegdec
