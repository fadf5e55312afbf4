// The forward DCT of the JPEG encoder: two separable 8-point passes, rows
// then columns, each writing its output transposed. The odd and the 2/6
// outputs use products a * K / 65536 rounded by the first discarded bit;
// together with the doubled, zero-centred samples the passes give the
// standard DCT coefficients.
//
// Both passes work on eight 16-bit lanes at once (lane = the line being
// transformed), so the loops vectorise. Each product is formed exactly from
// the high and low halves of the 32-bit product, which equals the
// 4096-entry lookup tables it replaces. The values stay within 16 bits:
// samples lie in -256..254, first-pass outputs within +-512.
#pragma once

#include <cstdint>
#include <cstring>

namespace ts::jpegenc {

using Block16 = std::int16_t[8][8];

namespace fdct_detail {

constexpr std::int32_t K1 = 22725, K2 = 21407, K3 = 19266, K5 = 12873, K6 = 8867, K7 = 4520;

// round(a * k / 65536) by the first discarded bit, in 16-bit pieces.
inline std::int16_t Mul(std::int16_t a, std::int32_t k)
{
    const auto hi = static_cast<std::int16_t>((static_cast<std::int32_t>(a) * k) >> 16);
    const auto lo = static_cast<std::uint16_t>(static_cast<std::uint16_t>(a) * static_cast<std::uint16_t>(k));
    return static_cast<std::int16_t>(hi + (lo >> 15));
}

// in[k][lane] is sample k of a lane's line; out[k][lane] its output k.
inline void Pass(const Block16& in, Block16& out)
{
    for (int i = 0; i < 8; ++i) {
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
        out[1][i] = Mul(d0, K1) + Mul(d1, K3) + Mul(d2, K5) + Mul(d3, K7);
        out[3][i] = Mul(d0, K3) - Mul(d1, K7) - Mul(d2, K1) - Mul(d3, K5);
        out[5][i] = Mul(d0, K5) - Mul(d1, K1) + Mul(d2, K7) + Mul(d3, K3);
        out[7][i] = Mul(d0, K7) - Mul(d1, K5) + Mul(d2, K3) - Mul(d3, K1);
    }
}

using Lanes = std::int16_t __attribute__((vector_size(16)));
using Lanes32 = std::int32_t __attribute__((vector_size(16)));
using Lanes64 = std::int64_t __attribute__((vector_size(16)));

// An 8 x 8 transpose in three rounds of interleaves.
inline void Transpose(const Block16& in, Block16& out)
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

} // namespace fdct_detail

// rows[y][x] holds the block's samples. Writes the coefficients in natural
// order, coef[v][u] for vertical frequency v and horizontal u.
inline void ForwardDct(const Block16& rows, Block16& coef)
{
    alignas(16) Block16 a, b;
    fdct_detail::Transpose(rows, a);  // a[x][y]: the lines as lanes
    fdct_detail::Pass(a, b);          // b[u][y]: horizontal frequency u of line y
    fdct_detail::Transpose(b, a);     // a[y][u]
    fdct_detail::Pass(a, coef);       // coef[v][u]
}

} // namespace ts::jpegenc
