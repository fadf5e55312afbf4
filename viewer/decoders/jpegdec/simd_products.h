// Exact table products on eight 16-bit lanes (x86 only). round(a * K / 2^s):
// s = 14, 15: the rounding high product of (a << (15 - s)) and K;
// s = 16: the high product plus the top bit of the low product.
#pragma once

#include <immintrin.h>

#include "viewer/decoders/jpegdec/tables.h"

#define TS_SIMD __attribute__((target("ssse3")))

namespace jpegdec {

template <int K, int S>
TS_SIMD inline __m128i FixedProduct16(__m128i a)
{
    static_assert(K < 32768 && S >= 14 && S <= 16);
    if constexpr (S == 16) {
        __m128i k = _mm_set1_epi16(static_cast<short>(K));
        return _mm_add_epi16(_mm_mulhi_epi16(a, k), _mm_srli_epi16(_mm_mullo_epi16(a, k), 15));
    } else {
        __m128i x = S == 14 ? _mm_slli_epi16(a, 1) : a;
        return _mm_mulhrs_epi16(x, _mm_set1_epi16(static_cast<short>(K)));
    }
}

#define TS_ANGLE(n) \
    TS_SIMD inline __m128i Angle##n(__m128i a) { return FixedProduct16<kAngle[n].k, kAngle[n].shift>(a); }
TS_ANGLE(1)
TS_ANGLE(2)
TS_ANGLE(3)
TS_ANGLE(5)
TS_ANGLE(6)
TS_ANGLE(7)
#undef TS_ANGLE

} // namespace jpegdec
