// Eight result pixels at a time: their source offsets from the 32.32
// positions, four gathers of the neighbours, and the two blends in 16-bit
// lanes with the values scaled by 64 so only the last rounding shows.
#include "editor/plugins/functions/bilinear_walk.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TS_AVX2 __attribute__((target("avx2")))

namespace ts::plugin {

namespace {

struct Lanes {
    __m256i even, odd; // 64-bit positions of pixels 0, 2, 4, 6 and 1, 3, 5, 7
};

TS_AVX2 Lanes Start(std::int64_t f, std::int64_t step)
{
    const __m256i base = _mm256_set1_epi64x(f);
    return {_mm256_add_epi64(base, _mm256_setr_epi64x(0, 2 * step, 4 * step, 6 * step)),
        _mm256_add_epi64(base, _mm256_setr_epi64x(step, 3 * step, 5 * step, 7 * step))};
}

TS_AVX2 void Advance(Lanes& l, __m256i eight)
{
    l.even = _mm256_add_epi64(l.even, eight);
    l.odd = _mm256_add_epi64(l.odd, eight);
}

// The whole parts of the eight positions, in pixel order.
TS_AVX2 __m256i Whole(const Lanes& l) { return _mm256_blend_epi32(_mm256_srli_epi64(l.even, 32), l.odd, 0xAA); }

// Their fractions in 15 bits, the weight of the right (lower) neighbour.
TS_AVX2 __m256i Weight(const Lanes& l)
{
    const __m256i bits = _mm256_blend_epi32(_mm256_srli_epi64(l.even, 17), _mm256_slli_epi64(l.odd, 15), 0xAA);
    return _mm256_and_si256(bits, _mm256_set1_epi32(0x7FFF));
}

// a + (b - a) w, on values scaled by 64.
TS_AVX2 inline __m256i Blend(__m256i a, __m256i b, __m256i w)
{
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w));
}

// Each 32-bit weight in the low half copied to both halves.
TS_AVX2 inline __m256i Both(__m256i w) { return _mm256_or_si256(w, _mm256_slli_epi32(w, 16)); }

TS_AVX2 inline __m256i Scaled(__m256i bytes16) { return _mm256_slli_epi16(bytes16, 6); }

TS_AVX2 int Walk3(BilinearWalk& walk, std::uint8_t* dst, int count)
{
    Lanes x = Start(walk.fx, walk.stepX), y = Start(walk.fy, walk.stepY);
    const __m256i eightX = _mm256_set1_epi64x(8 * walk.stepX), eightY = _mm256_set1_epi64x(8 * walk.stepY);
    const __m256i down = _mm256_set1_epi32(static_cast<int>(walk.down)), three = _mm256_set1_epi32(3);
    const int* upper = reinterpret_cast<const int*>(walk.source);
    const int* lower = reinterpret_cast<const int*>(walk.source + walk.down);
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(32);
    // BGR of pixels 0-3 of each lane into its first 12 bytes.
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8,
        9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    int n = 0;
    for (; n + 8 <= count; n += 8, dst += 24) {
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(Whole(y), down), _mm256_mullo_epi32(Whole(x), three));
        const __m256i wx = Both(Weight(x)), wy = Both(Weight(y));
        // The right neighbours read from two bytes on, so no read passes
        // the right pixel's last byte.
        const __m256i p00 = _mm256_i32gather_epi32(upper, at, 1);
        const __m256i p10 = _mm256_srli_epi32(_mm256_i32gather_epi32(upper, _mm256_add_epi32(at, _mm256_set1_epi32(2)), 1), 8);
        const __m256i p01 = _mm256_i32gather_epi32(lower, at, 1);
        const __m256i p11 = _mm256_srli_epi32(_mm256_i32gather_epi32(lower, _mm256_add_epi32(at, _mm256_set1_epi32(2)), 1), 8);
        // unpacklo holds pixels 0, 1 (4, 5), unpackhi 2, 3 (6, 7).
        const __m256i wxLo = _mm256_unpacklo_epi32(wx, wx), wxHi = _mm256_unpackhi_epi32(wx, wx);
        const __m256i wyLo = _mm256_unpacklo_epi32(wy, wy), wyHi = _mm256_unpackhi_epi32(wy, wy);
        const __m256i topLo = Blend(Scaled(_mm256_unpacklo_epi8(p00, zero)), Scaled(_mm256_unpacklo_epi8(p10, zero)), wxLo);
        const __m256i topHi = Blend(Scaled(_mm256_unpackhi_epi8(p00, zero)), Scaled(_mm256_unpackhi_epi8(p10, zero)), wxHi);
        const __m256i botLo = Blend(Scaled(_mm256_unpacklo_epi8(p01, zero)), Scaled(_mm256_unpacklo_epi8(p11, zero)), wxLo);
        const __m256i botHi = Blend(Scaled(_mm256_unpackhi_epi8(p01, zero)), Scaled(_mm256_unpackhi_epi8(p11, zero)), wxHi);
        const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(Blend(topLo, botLo, wyLo), half), 6);
        const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(Blend(topHi, botHi, wyHi), half), 6);
        const __m256i bgr = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(_mm256_packus_epi16(lo, hi), pack), join);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(bgr));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), _mm256_extracti128_si256(bgr, 1));
        Advance(x, eightX);
        Advance(y, eightY);
    }
    walk.fx += n * walk.stepX;
    walk.fy += n * walk.stepY;
    return n;
}

TS_AVX2 int Walk1(BilinearWalk& walk, std::uint8_t* dst, int count)
{
    Lanes x = Start(walk.fx, walk.stepX), y = Start(walk.fy, walk.stepY);
    const __m256i eightX = _mm256_set1_epi64x(8 * walk.stepX), eightY = _mm256_set1_epi64x(8 * walk.stepY);
    const __m256i down = _mm256_set1_epi32(static_cast<int>(walk.down));
    // Read from two bytes before, so no read passes the right pixel.
    const int* upper = reinterpret_cast<const int*>(walk.source - 2);
    const int* lower = reinterpret_cast<const int*>(walk.source + walk.down - 2);
    const __m256i low = _mm256_set1_epi32(0xFF), half = _mm256_set1_epi32(32);
    const __m256i first = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1);
    int n = 0;
    for (; n + 8 <= count; n += 8, dst += 8) {
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(Whole(y), down), Whole(x));
        const __m256i wx = Weight(x), wy = Weight(y);
        const __m256i u = _mm256_srli_epi32(_mm256_i32gather_epi32(upper, at, 1), 16);
        const __m256i l = _mm256_srli_epi32(_mm256_i32gather_epi32(lower, at, 1), 16);
        const __m256i top = Blend(_mm256_slli_epi32(_mm256_and_si256(u, low), 6), _mm256_slli_epi32(_mm256_srli_epi32(u, 8), 6), wx);
        const __m256i bot = Blend(_mm256_slli_epi32(_mm256_and_si256(l, low), 6), _mm256_slli_epi32(_mm256_srli_epi32(l, 8), 6), wx);
        const __m256i v = _mm256_srli_epi32(_mm256_add_epi32(_mm256_and_si256(Blend(top, bot, wy), _mm256_set1_epi32(0xFFFF)), half), 6);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, first), join);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(bytes));
        Advance(x, eightX);
        Advance(y, eightY);
    }
    walk.fx += n * walk.stepX;
    walk.fy += n * walk.stepY;
    return n;
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

} // namespace

WalkRow FastWalk3()
{
    static const bool supported = HasAvx2();
    return supported ? Walk3 : nullptr;
}

WalkRow FastWalk1()
{
    static const bool supported = HasAvx2();
    return supported ? Walk1 : nullptr;
}

} // namespace ts::plugin

#else

namespace ts::plugin {
WalkRow FastWalk3() { return nullptr; }
WalkRow FastWalk1() { return nullptr; }
} // namespace ts::plugin

#endif
