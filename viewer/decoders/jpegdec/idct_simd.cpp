// The inverse transform on eight 16-bit lanes. Each table entry
// round(a * K / 2^s) is formed exactly by a multiplication: for s = 14 and 15
// the rounding high product of (a << (15 - s)) and K, for s = 16 the high
// product plus the top bit of the low product. The lanes never overflow: the
// inputs lie within -256...383 and every sum stays below 2^13.
#include "viewer/decoders/jpegdec/idct.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "viewer/decoders/jpegdec/simd_products.h"

namespace jpegdec {

namespace {

TS_SIMD inline void Transpose(__m128i* v)
{
    __m128i a0 = _mm_unpacklo_epi16(v[0], v[1]);
    __m128i a1 = _mm_unpackhi_epi16(v[0], v[1]);
    __m128i a2 = _mm_unpacklo_epi16(v[2], v[3]);
    __m128i a3 = _mm_unpackhi_epi16(v[2], v[3]);
    __m128i a4 = _mm_unpacklo_epi16(v[4], v[5]);
    __m128i a5 = _mm_unpackhi_epi16(v[4], v[5]);
    __m128i a6 = _mm_unpacklo_epi16(v[6], v[7]);
    __m128i a7 = _mm_unpackhi_epi16(v[6], v[7]);
    __m128i b0 = _mm_unpacklo_epi32(a0, a2);
    __m128i b1 = _mm_unpackhi_epi32(a0, a2);
    __m128i b2 = _mm_unpacklo_epi32(a1, a3);
    __m128i b3 = _mm_unpackhi_epi32(a1, a3);
    __m128i b4 = _mm_unpacklo_epi32(a4, a6);
    __m128i b5 = _mm_unpackhi_epi32(a4, a6);
    __m128i b6 = _mm_unpacklo_epi32(a5, a7);
    __m128i b7 = _mm_unpackhi_epi32(a5, a7);
    v[0] = _mm_unpacklo_epi64(b0, b4);
    v[1] = _mm_unpackhi_epi64(b0, b4);
    v[2] = _mm_unpacklo_epi64(b1, b5);
    v[3] = _mm_unpackhi_epi64(b1, b5);
    v[4] = _mm_unpacklo_epi64(b2, b6);
    v[5] = _mm_unpackhi_epi64(b2, b6);
    v[6] = _mm_unpacklo_epi64(b3, b7);
    v[7] = _mm_unpackhi_epi64(b3, b7);
}

// The first N columns of the 8 x 8 matrix v as rows (lanes N on of every
// v[i] are zero and not needed).
template <int N>
TS_SIMD inline void TransposeFirst(__m128i* v)
{
    if constexpr (N == 8) {
        Transpose(v);
    } else {
        __m128i a0 = _mm_unpacklo_epi16(v[0], v[1]);
        __m128i a2 = _mm_unpacklo_epi16(v[2], v[3]);
        __m128i a4 = _mm_unpacklo_epi16(v[4], v[5]);
        __m128i a6 = _mm_unpacklo_epi16(v[6], v[7]);
        __m128i b0 = _mm_unpacklo_epi32(a0, a2);
        __m128i b4 = _mm_unpacklo_epi32(a4, a6);
        if constexpr (N == 4) {
            __m128i b1 = _mm_unpackhi_epi32(a0, a2);
            __m128i b5 = _mm_unpackhi_epi32(a4, a6);
            v[2] = _mm_unpacklo_epi64(b1, b5);
            v[3] = _mm_unpackhi_epi64(b1, b5);
        }
        v[0] = _mm_unpacklo_epi64(b0, b4);
        v[1] = _mm_unpackhi_epi64(b0, b4);
    }
}

// in[f]: the values of frequency f across the lanes; out[p]: the samples.
// Frequencies from N on are zero, so their products (all zero) are left out.
template <int N>
TS_SIMD inline void Pass(const __m128i* in, __m128i* out)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i v0 = in[0], v1 = in[1];
    __m128i v2 = N > 2 ? in[2] : zero, v3 = N > 2 ? in[3] : zero;
    __m128i e0, e1, e2, e3, o0, o1, o2, o3;
    if constexpr (N == 2) {
        e0 = e1 = e2 = e3 = v0;
        o0 = Angle1(v1);
        o1 = Angle3(v1);
        o2 = Angle5(v1);
        o3 = Angle7(v1);
    } else if constexpr (N == 4) {
        __m128i p2v2 = Angle2(v2), p6v2 = Angle6(v2);
        e0 = _mm_add_epi16(v0, p2v2);
        e3 = _mm_sub_epi16(v0, p2v2);
        e1 = _mm_add_epi16(v0, p6v2);
        e2 = _mm_sub_epi16(v0, p6v2);
        o0 = _mm_add_epi16(Angle1(v1), Angle3(v3));
        o1 = _mm_sub_epi16(Angle3(v1), Angle7(v3));
        o2 = _mm_sub_epi16(Angle5(v1), Angle1(v3));
        o3 = _mm_sub_epi16(Angle7(v1), Angle5(v3));
    } else {
        __m128i v4 = in[4], v5 = in[5], v6 = in[6], v7 = in[7];
        __m128i p2v2 = Angle2(v2), p6v2 = Angle6(v2), p2v6 = Angle2(v6), p6v6 = Angle6(v6);
        __m128i s04 = _mm_add_epi16(v0, v4), d04 = _mm_sub_epi16(v0, v4);
        e0 = _mm_add_epi16(s04, _mm_add_epi16(p2v2, p6v6));
        e3 = _mm_sub_epi16(s04, _mm_add_epi16(p2v2, p6v6));
        e1 = _mm_add_epi16(d04, _mm_sub_epi16(p6v2, p2v6));
        e2 = _mm_sub_epi16(d04, _mm_sub_epi16(p6v2, p2v6));
        o0 = _mm_add_epi16(_mm_add_epi16(Angle1(v1), Angle3(v3)), _mm_add_epi16(Angle5(v5), Angle7(v7)));
        o1 = _mm_sub_epi16(_mm_sub_epi16(Angle3(v1), Angle7(v3)), _mm_add_epi16(Angle1(v5), Angle5(v7)));
        o2 = _mm_add_epi16(_mm_sub_epi16(Angle5(v1), Angle1(v3)), _mm_add_epi16(Angle7(v5), Angle3(v7)));
        o3 = _mm_add_epi16(_mm_sub_epi16(Angle7(v1), Angle5(v3)), _mm_sub_epi16(Angle3(v5), Angle1(v7)));
    }
    out[0] = _mm_add_epi16(e0, o0);
    out[7] = _mm_sub_epi16(e0, o0);
    out[1] = _mm_add_epi16(e1, o1);
    out[6] = _mm_sub_epi16(e1, o1);
    out[2] = _mm_add_epi16(e2, o2);
    out[5] = _mm_sub_epi16(e2, o2);
    out[3] = _mm_add_epi16(e3, o3);
    out[4] = _mm_sub_epi16(e3, o3);
}

template <int Rows, int Columns>
TS_SIMD void Idct(const std::int16_t* coef, std::int16_t* out)
{
    __m128i v[8], w[8];
    for (int r = 0; r < Rows; ++r) v[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coef + r * 8));
    Pass<Rows>(v, w);  // w[y]: lanes over the column frequency
    TransposeFirst<Columns>(w);  // w[c]: lanes over the line
    const __m128i lo = _mm_set1_epi16(-256), hi = _mm_set1_epi16(255);
    for (int c = 1; c < Columns; ++c)
        if (c != 4) w[c] = _mm_min_epi16(_mm_max_epi16(w[c], lo), hi);
    Pass<Columns>(w, v);  // v[x]: lanes over the line
    Transpose(v);
    for (int y = 0; y < 8; ++y) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + y * 8), v[y]);
}

} // namespace

void IdctSimd(const std::int16_t* coef, std::int16_t* out, int rows, int columns)
{
    using Routine = void (*)(const std::int16_t*, std::int16_t*);
    static constexpr Routine kRoutines[3][3] = {
        {Idct<2, 2>, Idct<2, 4>, Idct<2, 8>},
        {Idct<4, 2>, Idct<4, 4>, Idct<4, 8>},
        {Idct<8, 2>, Idct<8, 4>, Idct<8, 8>},
    };
    auto index = [](int n) { return n <= 2 ? 0 : (n <= 4 ? 1 : 2); };
    kRoutines[index(rows)][index(columns)](coef, out);
}

} // namespace jpegdec

#else

namespace jpegdec {
void IdctSimd(const std::int16_t* coef, std::int16_t* out, int rows, int columns)
{
    IdctPortable(coef, out, rows, columns);
}
} // namespace jpegdec

#endif
