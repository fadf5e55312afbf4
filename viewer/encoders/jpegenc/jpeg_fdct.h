// The forward DCT of the JPEG encoder: two separable 8-point passes, rows
// then columns, each writing its output transposed. The odd and the 2/6
// outputs use products a * K / 65536 rounded by the first discarded bit;
// together with the doubled, zero-centred samples the passes give the
// standard DCT coefficients.
//
// Both passes work on eight lanes at once (lane = the line being
// transformed), so the loops vectorise; the products are exact integer
// multiplications that equal the 4096-entry lookup tables they replace.
#pragma once

#include <cstdint>

namespace ts::jpegenc {

namespace fdct_detail {

constexpr std::int32_t K1 = 22725, K2 = 21407, K3 = 19266, K5 = 12873, K6 = 8867, K7 = 4520;

inline std::int32_t Mul(std::int32_t a, std::int32_t k) { return (a * k + 32768) >> 16; }

// in[k][lane] is sample k of a lane's line; out[k][lane] its output k.
inline void Pass(const std::int32_t (&in)[8][8], std::int32_t (&out)[8][8])
{
    for (int i = 0; i < 8; ++i) {
        const std::int32_t e0 = in[0][i] + in[7][i], e1 = in[1][i] + in[6][i];
        const std::int32_t e2 = in[2][i] + in[5][i], e3 = in[3][i] + in[4][i];
        const std::int32_t d0 = in[0][i] - in[7][i], d1 = in[1][i] - in[6][i];
        const std::int32_t d2 = in[2][i] - in[5][i], d3 = in[3][i] - in[4][i];
        out[0][i] = (((e0 + e1 + e2 + e3) >> 1) + 1) >> 1;
        out[4][i] = (((e0 + e3 - e1 - e2) >> 1) + 1) >> 1;
        out[2][i] = Mul(e0 - e3, K2) + Mul(e1 - e2, K6);
        out[6][i] = Mul(e0 - e3, K6) - Mul(e1 - e2, K2);
        out[1][i] = Mul(d0, K1) + Mul(d1, K3) + Mul(d2, K5) + Mul(d3, K7);
        out[3][i] = Mul(d0, K3) - Mul(d1, K7) - Mul(d2, K1) - Mul(d3, K5);
        out[5][i] = Mul(d0, K5) - Mul(d1, K1) + Mul(d2, K7) + Mul(d3, K3);
        out[7][i] = Mul(d0, K7) - Mul(d1, K5) + Mul(d2, K3) - Mul(d3, K1);
    }
}

} // namespace fdct_detail

// columns[x][y] holds the sample at column x, line y of the block (the
// block stored transposed). Writes the coefficients in natural order,
// coef[v][u] for vertical frequency v and horizontal u. `columns` is used
// as scratch.
inline void ForwardDct(std::int32_t (&columns)[8][8], std::int32_t (&coef)[8][8])
{
    std::int32_t rows[8][8];
    fdct_detail::Pass(columns, rows);  // rows[u][y]: horizontal frequency u of line y
    for (int u = 0; u < 8; ++u)
        for (int y = 0; y < 8; ++y)
            columns[y][u] = rows[u][y];
    fdct_detail::Pass(columns, coef);
}

} // namespace ts::jpegenc
