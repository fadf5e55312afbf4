// The inverse transform of two blocks at once on 256-bit registers: one
// block in each 128-bit half, with the products and passes of the 128-bit
// form (the unpacking instructions work within each half, so the same
// transposes serve both blocks).
#include "viewer/decoders/jpegdec/idct.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "viewer/decoders/jpegdec/tables.h"

// Lets the functions that carry it use AVX2 instructions whatever the rest of the build targets.
// It adds no check of the processor, so a caller must know that AVX2 is present.
#define TS_AVX2 __attribute__((target("avx2")))

namespace jpegdec {

namespace {

template <int N>
TS_AVX2 inline __m256i Angle(__m256i a)
{
    constexpr FixedConstant c = kAngle[N];
    const __m256i k = _mm256_set1_epi16(static_cast<short>(c.k));
    if constexpr (c.shift == 16) {
        // The high half is the product divided by 65536 and rounded down; the top bit of the low
        // half is set when the remainder is at least one half, and supplies the rounding. With a =
        // 3 and k = 20000 the product 60000 gives 0 + 1 = 1.
        return _mm256_add_epi16(_mm256_mulhi_epi16(a, k), _mm256_srli_epi16(_mm256_mullo_epi16(a, k), 15));
    } else {
        // mulhrs computes (a * k + 2^14) >> 15, so a shift of 14 needs the input doubled first.
        // With a = 3 and k = 20000 that is (6 * 20000 + 16384) >> 15 = 4, and 60000 / 16384 = 3.66
        // rounds to the same.
        return _mm256_mulhrs_epi16(c.shift == 14 ? _mm256_slli_epi16(a, 1) : a, k);
    }
}

TS_AVX2 inline __m256i Add(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
TS_AVX2 inline __m256i Sub(__m256i a, __m256i b) { return _mm256_sub_epi16(a, b); }

// Turns the first N columns of each half's 8 x 8 matrix into v[0] to v[N - 1]. With N below 8 the
// other registers keep their old rows, so the pass that follows may read only the first N.
template <int N>
TS_AVX2 inline void TransposeFirst(__m256i* v)
{
    __m256i a0 = _mm256_unpacklo_epi16(v[0], v[1]);
    __m256i a2 = _mm256_unpacklo_epi16(v[2], v[3]);
    __m256i a4 = _mm256_unpacklo_epi16(v[4], v[5]);
    __m256i a6 = _mm256_unpacklo_epi16(v[6], v[7]);
    __m256i b0 = _mm256_unpacklo_epi32(a0, a2);
    __m256i b4 = _mm256_unpacklo_epi32(a4, a6);
    if constexpr (N >= 4) {
        __m256i b1 = _mm256_unpackhi_epi32(a0, a2);
        __m256i b5 = _mm256_unpackhi_epi32(a4, a6);
        if constexpr (N == 8) {
            __m256i a1 = _mm256_unpackhi_epi16(v[0], v[1]);
            __m256i a3 = _mm256_unpackhi_epi16(v[2], v[3]);
            __m256i a5 = _mm256_unpackhi_epi16(v[4], v[5]);
            __m256i a7 = _mm256_unpackhi_epi16(v[6], v[7]);
            __m256i b2 = _mm256_unpacklo_epi32(a1, a3);
            __m256i b3 = _mm256_unpackhi_epi32(a1, a3);
            __m256i b6 = _mm256_unpacklo_epi32(a5, a7);
            __m256i b7 = _mm256_unpackhi_epi32(a5, a7);
            v[4] = _mm256_unpacklo_epi64(b2, b6);
            v[5] = _mm256_unpackhi_epi64(b2, b6);
            v[6] = _mm256_unpacklo_epi64(b3, b7);
            v[7] = _mm256_unpackhi_epi64(b3, b7);
        }
        v[2] = _mm256_unpacklo_epi64(b1, b5);
        v[3] = _mm256_unpackhi_epi64(b1, b5);
    }
    v[0] = _mm256_unpacklo_epi64(b0, b4);
    v[1] = _mm256_unpackhi_epi64(b0, b4);
}

// One pass from N frequencies to eight samples. Even frequencies are symmetric about the middle of
// the samples and odd ones antisymmetric, so four even sums and four odd sums are enough: sample p
// is e + o and sample 7 - p is e - o.
template <int N>
TS_AVX2 inline void Pass(const __m256i* in, __m256i* out)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i v0 = in[0], v1 = in[1];
    // The test of N keeps registers that were never loaded from being read: Idct2 fills only the
    // first Rows of them.
    __m256i v2 = N > 2 ? in[2] : zero, v3 = N > 2 ? in[3] : zero;
    __m256i e0, e1, e2, e3, o0, o1, o2, o3;
    if constexpr (N == 2) {
        e0 = e1 = e2 = e3 = v0;
        o0 = Angle<1>(v1);
        o1 = Angle<3>(v1);
        o2 = Angle<5>(v1);
        o3 = Angle<7>(v1);
    } else if constexpr (N == 4) {
        __m256i p2v2 = Angle<2>(v2), p6v2 = Angle<6>(v2);
        e0 = Add(v0, p2v2);
        e3 = Sub(v0, p2v2);
        e1 = Add(v0, p6v2);
        e2 = Sub(v0, p6v2);
        o0 = Add(Angle<1>(v1), Angle<3>(v3));
        o1 = Sub(Angle<3>(v1), Angle<7>(v3));
        o2 = Sub(Angle<5>(v1), Angle<1>(v3));
        o3 = Sub(Angle<7>(v1), Angle<5>(v3));
    } else {
        __m256i v4 = in[4], v5 = in[5], v6 = in[6], v7 = in[7];
        __m256i p2v2 = Angle<2>(v2), p6v2 = Angle<6>(v2), p2v6 = Angle<2>(v6), p6v6 = Angle<6>(v6);
        __m256i s04 = Add(v0, v4), d04 = Sub(v0, v4);
        e0 = Add(s04, Add(p2v2, p6v6));
        e3 = Sub(s04, Add(p2v2, p6v6));
        e1 = Add(d04, Sub(p6v2, p2v6));
        e2 = Sub(d04, Sub(p6v2, p2v6));
        o0 = Add(Add(Angle<1>(v1), Angle<3>(v3)), Add(Angle<5>(v5), Angle<7>(v7)));
        o1 = Sub(Sub(Angle<3>(v1), Angle<7>(v3)), Add(Angle<1>(v5), Angle<5>(v7)));
        o2 = Add(Sub(Angle<5>(v1), Angle<1>(v3)), Add(Angle<7>(v5), Angle<3>(v7)));
        o3 = Add(Sub(Angle<7>(v1), Angle<5>(v3)), Sub(Angle<3>(v5), Angle<1>(v7)));
    }
    out[0] = Add(e0, o0);
    out[7] = Sub(e0, o0);
    out[1] = Add(e1, o1);
    out[6] = Sub(e1, o1);
    out[2] = Add(e2, o2);
    out[5] = Sub(e2, o2);
    out[3] = Add(e3, o3);
    out[4] = Sub(e3, o3);
}

template <int Rows, int Columns>
TS_AVX2 void Idct2(const std::int16_t* a, const std::int16_t* b, std::int16_t* outA, std::int16_t* outB)
{
    __m256i v[8], w[8];
    for (int r = 0; r < Rows; ++r)
        v[r] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + r * 8))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + r * 8)), 1);
    Pass<Rows>(v, w);
    TransposeFirst<Columns>(w);
    // The next pass multiplies columns 1, 2, 3, 5, 6 and 7 but only adds and subtracts columns 0
    // and 4, so those two keep their full range. A 300 in w[1] becomes 255, while in w[4] it stays
    // 300. The 128-bit form clamps the same columns, and the two must agree to give the same
    // pixels.
    const __m256i lo = _mm256_set1_epi16(-256), hi = _mm256_set1_epi16(255);
    for (int c = 1; c < Columns; ++c)
        if (c != 4) w[c] = _mm256_min_epi16(_mm256_max_epi16(w[c], lo), hi);
    Pass<Columns>(w, v);
    TransposeFirst<8>(v);
    for (int y = 0; y < 8; ++y) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(outA + y * 8), _mm256_castsi256_si128(v[y]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(outB + y * 8), _mm256_extracti128_si256(v[y], 1));
    }
}

} // namespace

void IdctPairAvx2(const std::int16_t* a, const std::int16_t* b, std::int16_t* outA, std::int16_t* outB, int rows,
                  int columns)
{
    using Routine = void (*)(const std::int16_t*, const std::int16_t*, std::int16_t*, std::int16_t*);
    static constexpr Routine kRoutines[3][3] = {
        {Idct2<2, 2>, Idct2<2, 4>, Idct2<2, 8>},
        {Idct2<4, 2>, Idct2<4, 4>, Idct2<4, 8>},
        {Idct2<8, 2>, Idct2<8, 4>, Idct2<8, 8>},
    };
    // Rounds a bound up to 2, 4 or 8: rows = 3 and columns = 8 run Idct2<4, 8>. Both blocks share
    // the bounds, so these must cover the higher frequencies of either one.
    auto index = [](int n) { return n <= 2 ? 0 : (n <= 4 ? 1 : 2); };
    kRoutines[index(rows)][index(columns)](a, b, outA, outB);
}

} // namespace jpegdec

#else

namespace jpegdec {
void IdctPairAvx2(const std::int16_t* a, const std::int16_t* b, std::int16_t* outA, std::int16_t* outB, int rows,
                  int columns)
{
    IdctPortable(a, outA, rows, columns);
    IdctPortable(b, outB, rows, columns);
}
} // namespace jpegdec

#endif
