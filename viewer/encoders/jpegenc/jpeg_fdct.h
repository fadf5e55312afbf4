// The forward DCT of the JPEG encoder: two separable 8-point passes, rows
// then columns, each writing its output transposed. The odd and the 2/6
// outputs use products a * K / 65536 rounded by the first discarded bit;
// together with the doubled, zero-centred samples the passes give the
// standard DCT coefficients.
//
// Both passes work on eight 16-bit lanes at once (lane = the line being
// transformed), or sixteen for two blocks side by side, so the loops
// vectorise. Each product is formed exactly from
// the high and low halves of the 32-bit product, which equals the
// 4096-entry lookup tables it replaces. The values stay within 16 bits:
// samples lie in -256..254, first-pass outputs within +-512.
#pragma once

#include <cstdint>
#include <cstring>

#include "viewer/encoders/jpegenc/processor_levels.h"

namespace ts::jpegenc {

using Block16 = std::int16_t[8][8];

namespace fdct_detail {

constexpr std::int32_t K1 = 22725, K2 = 21407, K3 = 19266, K5 = 12873, K6 = 8867, K7 = 4520;

// round(a * k / 65536) by the first discarded bit, in 16-bit pieces.
TS_INLINE_IN_LEVELS std::int16_t Mul(std::int16_t a, std::int32_t k)
{
    const auto hi = static_cast<std::int16_t>((static_cast<std::int32_t>(a) * k) >> 16);
    const auto lo = static_cast<std::uint16_t>(static_cast<std::uint16_t>(a) * static_cast<std::uint16_t>(k));
    return static_cast<std::int16_t>(hi + (lo >> 15));
}

// Sixteen copies of a constant, read by lane: the vectoriser turns the
// rounding product below into one instruction only with the constant in a
// vector.
template <std::int16_t k>
struct Splat {
    alignas(32) static constexpr std::int16_t lanes[16] = {k, k, k, k, k, k, k, k, k, k, k, k, k, k, k, k};
};
// floor((a * b + 16384) / 32768): a rounding high-half product.
TS_INLINE_IN_LEVELS std::int16_t MulRound15(std::int16_t a, std::int16_t b)
{
    return static_cast<std::int16_t>((((static_cast<std::int32_t>(a) * b) >> 14) + 1) >> 1);
}
// Mul for an even k, at lane i: floor((a * k + 32768) / 65536) equals
// floor((a * (k / 2) + 16384) / 32768).
template <std::int32_t k>
TS_INLINE_IN_LEVELS std::int16_t MulEven(std::int16_t a, int i)
{
    static_assert(k % 2 == 0 && k / 2 <= 32767);
    return MulRound15(a, Splat<static_cast<std::int16_t>(k / 2)>::lanes[i]);
}

// in[k][lane] is sample k of a lane's line; out[k][lane] its output k.
// N is 8 (one block) or 16 (two blocks side by side, lanes 8-15 the second).
template <int N>
TS_INLINE_IN_LEVELS void Pass(const std::int16_t (&in)[8][N], std::int16_t (&out)[8][N])
{
    for (int i = 0; i < N; ++i) {
        const std::int16_t e0 = in[0][i] + in[7][i], e1 = in[1][i] + in[6][i];
        const std::int16_t e2 = in[2][i] + in[5][i], e3 = in[3][i] + in[4][i];
        const std::int16_t d0 = in[0][i] - in[7][i], d1 = in[1][i] - in[6][i];
        const std::int16_t d2 = in[2][i] - in[5][i], d3 = in[3][i] - in[4][i];
        const std::int16_t e03 = e0 - e3, e12 = e1 - e2;
        const auto sum = static_cast<std::int16_t>(e0 + e1 + e2 + e3);
        const auto diff = static_cast<std::int16_t>(e0 + e3 - e1 - e2);
        out[0][i] = static_cast<std::int16_t>(static_cast<std::int16_t>((sum >> 1) + 1) >> 1);
        out[4][i] = static_cast<std::int16_t>(static_cast<std::int16_t>((diff >> 1) + 1) >> 1);
        out[2][i] = Mul(e03, K2) + Mul(e12, K6);
        out[6][i] = Mul(e03, K6) - Mul(e12, K2);
        out[1][i] = Mul(d0, K1) + MulEven<K3>(d1, i) + Mul(d2, K5) + MulEven<K7>(d3, i);
        out[3][i] = MulEven<K3>(d0, i) - MulEven<K7>(d1, i) - Mul(d2, K1) - Mul(d3, K5);
        out[5][i] = Mul(d0, K5) - Mul(d1, K1) + MulEven<K7>(d2, i) + MulEven<K3>(d3, i);
        out[7][i] = MulEven<K7>(d0, i) - Mul(d1, K5) + MulEven<K3>(d2, i) - Mul(d3, K1);
    }
}

using Lanes = std::int16_t __attribute__((vector_size(16)));
using Lanes32 = std::int32_t __attribute__((vector_size(16)));
using Lanes64 = std::int64_t __attribute__((vector_size(16)));

// An 8 x 8 transpose in three rounds of interleaves.
TS_INLINE_IN_LEVELS void Transpose(const Block16& in, Block16& out)
{
    Lanes r[8];
    for (int i = 0; i < 8; ++i)
        std::memcpy(&r[i], in[i], sizeof(Lanes));
    Lanes32 a[8];
    for (int i = 0; i < 8; i += 2) {
        a[i] = (Lanes32)__builtin_shufflevector(r[i], r[i + 1], 0, 8, 1, 9, 2, 10, 3, 11);
        a[i + 1] = (Lanes32)__builtin_shufflevector(r[i], r[i + 1], 4, 12, 5, 13, 6, 14, 7, 15);
    }
    Lanes64 b[8];
    for (int i = 0; i < 8; i += 4)
        for (int j = 0; j < 2; ++j) {
            b[i + j] = (Lanes64)__builtin_shufflevector(a[i + j], a[i + j + 2], 0, 4, 1, 5);
            b[i + j + 2] = (Lanes64)__builtin_shufflevector(a[i + j], a[i + j + 2], 2, 6, 3, 7);
        }
    // b[0]: columns 0-1 of rows 0-3, b[1]: 4-5, b[2]: 2-3, b[3]: 6-7; b[4..7] the same for rows 4-7.
    const int order[4] = {0, 2, 1, 3};
    for (int c = 0; c < 4; ++c) {
        const Lanes lo = (Lanes)__builtin_shufflevector(b[order[c]], b[order[c] + 4], 0, 2);
        const Lanes hi = (Lanes)__builtin_shufflevector(b[order[c]], b[order[c] + 4], 1, 3);
        std::memcpy(out[2 * c], &lo, sizeof(Lanes));
        std::memcpy(out[2 * c + 1], &hi, sizeof(Lanes));
    }
}

using Lanes2 = std::int16_t __attribute__((vector_size(32)));
using Lanes2x32 = std::int32_t __attribute__((vector_size(32)));
using Lanes2x64 = std::int64_t __attribute__((vector_size(32)));

// Two 8 x 8 transposes at once: each line holds a line of the first block in
// lanes 0-7 and of the second in lanes 8-15. The interleaves work within
// each half, as the processor's 256-bit unpacks do.
using Lines2 = std::int16_t[8][16];
TS_INLINE_IN_LEVELS void TransposePair(const Lines2& in, Lines2& out)
{
    Lanes2 r[8];
    for (int i = 0; i < 8; ++i)
        std::memcpy(&r[i], in[i], sizeof(Lanes2));
    Lanes2x32 a[8];
    for (int i = 0; i < 8; i += 2) {
        a[i] = (Lanes2x32)__builtin_shufflevector(r[i], r[i + 1], 0, 16, 1, 17, 2, 18, 3, 19, 8, 24, 9, 25, 10, 26,
                                                  11, 27);
        a[i + 1] = (Lanes2x32)__builtin_shufflevector(r[i], r[i + 1], 4, 20, 5, 21, 6, 22, 7, 23, 12, 28, 13, 29,
                                                      14, 30, 15, 31);
    }
    Lanes2x64 b[8];
    for (int i = 0; i < 8; i += 4)
        for (int j = 0; j < 2; ++j) {
            b[i + j] = (Lanes2x64)__builtin_shufflevector(a[i + j], a[i + j + 2], 0, 8, 1, 9, 4, 12, 5, 13);
            b[i + j + 2] = (Lanes2x64)__builtin_shufflevector(a[i + j], a[i + j + 2], 2, 10, 3, 11, 6, 14, 7, 15);
        }
    const int order[4] = {0, 2, 1, 3};
    for (int c = 0; c < 4; ++c) {
        const Lanes2 lo = (Lanes2)__builtin_shufflevector(b[order[c]], b[order[c] + 4], 0, 4, 2, 6);
        const Lanes2 hi = (Lanes2)__builtin_shufflevector(b[order[c]], b[order[c] + 4], 1, 5, 3, 7);
        std::memcpy(out[2 * c], &lo, sizeof(Lanes2));
        std::memcpy(out[2 * c + 1], &hi, sizeof(Lanes2));
    }
}

} // namespace fdct_detail

// rows[y][x] holds the block's samples. Writes the coefficients in natural
// order, coef[v][u] for vertical frequency v and horizontal u.
inline void ForwardDct(const Block16& rows, Block16& coef)
{
    alignas(16) Block16 a, b;
    fdct_detail::Transpose(rows, a);  // a[x][y]: the lines as lanes
    fdct_detail::Pass<8>(a, b);       // b[u][y]: horizontal frequency u of line y
    fdct_detail::Transpose(b, a);     // a[y][u]
    fdct_detail::Pass<8>(a, coef);    // coef[v][u]
}

// The same for two blocks at once, in wider vectors: line y of the first
// block starts at first + y * stride, of the second at second + y * stride.
// coef[v] holds line v of the first block's coefficients in lanes 0-7 and of
// the second's in lanes 8-15.
TS_INLINE_IN_LEVELS void ForwardDctLines(
    const std::int16_t* first, const std::int16_t* second, int stride, fdct_detail::Lines2& coef)
{
    alignas(32) fdct_detail::Lines2 rows, a, b;
    for (int y = 0; y < 8; ++y) {
        std::memcpy(rows[y], first + y * stride, 8 * sizeof(std::int16_t));
        std::memcpy(rows[y] + 8, second + y * stride, 8 * sizeof(std::int16_t));
    }
    fdct_detail::TransposePair(rows, a);
    fdct_detail::Pass<16>(a, b);
    fdct_detail::TransposePair(b, a);
    fdct_detail::Pass<16>(a, coef);
}

// ForwardDctLines with each block's coefficients on their own.
TS_INLINE_IN_LEVELS void ForwardDctPair(
    const std::int16_t* first, const std::int16_t* second, int stride, Block16& coefFirst, Block16& coefSecond)
{
    alignas(32) fdct_detail::Lines2 coef;
    ForwardDctLines(first, second, stride, coef);
    for (int v = 0; v < 8; ++v) {
        std::memcpy(coefFirst[v], coef[v], 8 * sizeof(std::int16_t));
        std::memcpy(coefSecond[v], coef[v] + 8, 8 * sizeof(std::int16_t));
    }
}

} // namespace ts::jpegenc
