// Sixteen result pixels at a time, the arithmetic of the eight-pixel walk
// in registers twice as wide: each 64-bit lane holds one pixel, its
// position, its source offset and its neighbours' four channels in 16-bit
// lanes, so every pixel comes out as the narrower walk makes it.
#include "editor/plugins/functions/bilinear_walk.h"

#if defined(__x86_64__)
// The compiler's own wide-register helpers leave registers undefined on
// purpose, which its checks take for a fault.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#define TS_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vbmi")))

namespace ts::plugin {

namespace {

// The fraction's top 15 bits of each lane's position, copied to its four
// 16-bit lanes: the weight of the right (lower) neighbour.
TS_AVX512 inline __m512i Weight(__m512i position)
{
    const __m512i spread = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9));
    const __m512i w = _mm512_and_si512(_mm512_srli_epi64(position, 17), _mm512_set1_epi64(0x7FFF));
    return _mm512_shuffle_epi8(w, spread);
}

// a + (b - a) w, on values scaled by 64.
TS_AVX512 inline __m512i Blend(__m512i a, __m512i b, __m512i w)
{
    return _mm512_add_epi16(a, _mm512_mulhrs_epi16(_mm512_sub_epi16(b, a), w));
}

// The eight bytes from two before the left pixel of each lane: the left
// pixel's channels, then the right one's, in 16-bit lanes scaled by 64.
TS_AVX512 inline __m512i LeftOf(__m512i pair)
{
    const __m512i pick =
        _mm512_broadcast_i32x4(_mm_setr_epi8(2, -1, 3, -1, 4, -1, -1, -1, 10, -1, 11, -1, 12, -1, -1, -1));
    return _mm512_slli_epi16(_mm512_shuffle_epi8(pair, pick), 6);
}
TS_AVX512 inline __m512i RightOf(__m512i pair)
{
    const __m512i pick =
        _mm512_broadcast_i32x4(_mm_setr_epi8(5, -1, 6, -1, 7, -1, -1, -1, 13, -1, 14, -1, 15, -1, -1, -1));
    return _mm512_slli_epi16(_mm512_shuffle_epi8(pair, pick), 6);
}

// Eight bytes at each of eight offsets, one a 64-bit lane.
TS_AVX512 inline __m512i Eights(const std::uint8_t* row, const std::ptrdiff_t* at)
{
    const auto load = [row](std::ptrdiff_t o) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + o)); };
    const __m512i low = _mm512_castsi256_si512(
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(load(at[0]), load(at[1]))),
            _mm_unpacklo_epi64(load(at[2]), load(at[3])), 1));
    const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(load(at[4]), load(at[5]))),
        _mm_unpacklo_epi64(load(at[6]), load(at[7])), 1);
    return _mm512_inserti64x4(low, high, 1);
}

// Eight result pixels in 16-bit lanes, one a 64-bit lane.
TS_AVX512 inline __m512i Eight(
    const std::uint8_t* upper, const std::uint8_t* lower, const std::ptrdiff_t* at, __m512i fx, __m512i fy)
{
    const __m512i wx = Weight(fx), wy = Weight(fy);
    const __m512i u = Eights(upper, at), l = Eights(lower, at);
    const __m512i top = Blend(LeftOf(u), RightOf(u), wx), bottom = Blend(LeftOf(l), RightOf(l), wx);
    return _mm512_srli_epi16(_mm512_add_epi16(Blend(top, bottom, wy), _mm512_set1_epi16(32)), 6);
}

// Source offsets of eight lanes: (fy >> 32) down + (fx >> 32) 3.
TS_AVX512 inline __m512i Offsets(__m512i fx, __m512i fy, __m512i down)
{
    const __m512i x = _mm512_srai_epi64(fx, 32);
    return _mm512_add_epi64(
        _mm512_mullo_epi64(_mm512_srai_epi64(fy, 32), down), _mm512_add_epi64(x, _mm512_add_epi64(x, x)));
}

TS_AVX512 int Walk3(BilinearWalk& walk, std::uint8_t* dst, int count)
{
    const __m512i lane = _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7);
    const __m512i stepX = _mm512_set1_epi64(walk.stepX), stepY = _mm512_set1_epi64(walk.stepY);
    __m512i x0 = _mm512_add_epi64(_mm512_set1_epi64(walk.fx), _mm512_mullo_epi64(lane, stepX));
    __m512i y0 = _mm512_add_epi64(_mm512_set1_epi64(walk.fy), _mm512_mullo_epi64(lane, stepY));
    const __m512i eightX = _mm512_set1_epi64(8 * walk.stepX), eightY = _mm512_set1_epi64(8 * walk.stepY);
    const __m512i sixteenX = _mm512_set1_epi64(16 * walk.stepX), sixteenY = _mm512_set1_epi64(16 * walk.stepY);
    const __m512i down = _mm512_set1_epi64(walk.down);
    // Eight bytes from two before the left pixel: no read passes the right
    // pixel's last byte, and the block's header lies before its first row.
    const std::uint8_t* upper = walk.source - 2;
    const std::uint8_t* lower = walk.source + walk.down - 2;
    // After the pack each 128-bit lane holds pixels 2j, 2j + 1 of the
    // first eight, then the same two of the second eight; their BGR in turn.
    alignas(64) static const std::uint8_t kOrder[64] = {0, 1, 2, 4, 5, 6, 16, 17, 18, 20, 21, 22, 32, 33, 34, 36, 37,
        38, 48, 49, 50, 52, 53, 54, 8, 9, 10, 12, 13, 14, 24, 25, 26, 28, 29, 30, 40, 41, 42, 44, 45, 46, 56, 57, 58,
        60, 61, 62};
    const __m512i order = _mm512_load_si512(kOrder);
    int n = 0;
    for (; n + 16 <= count; n += 16, dst += 48) {
        const __m512i x1 = _mm512_add_epi64(x0, eightX), y1 = _mm512_add_epi64(y0, eightY);
        alignas(64) std::ptrdiff_t at[16];
        _mm512_store_si512(at, Offsets(x0, y0, down));
        _mm512_store_si512(at + 8, Offsets(x1, y1, down));
        const __m512i first = Eight(upper, lower, at, x0, y0), last = Eight(upper, lower, at + 8, x1, y1);
        const __m512i bgr = _mm512_permutexvar_epi8(order, _mm512_packus_epi16(first, last));
        _mm512_mask_storeu_epi8(dst, (__mmask64(1) << 48) - 1, bgr);
        x0 = _mm512_add_epi64(x0, sixteenX);
        y0 = _mm512_add_epi64(y0, sixteenY);
    }
    // Eight more as the narrower walk would take them, so the plain loop
    // finishes the same pixels.
    if (n + 8 <= count) {
        alignas(64) std::ptrdiff_t at[8];
        _mm512_store_si512(at, Offsets(x0, y0, down));
        const __m512i first = Eight(upper, lower, at, x0, y0);
        const __m512i bgr = _mm512_permutexvar_epi8(order, _mm512_packus_epi16(first, first));
        _mm512_mask_storeu_epi8(dst, (__mmask64(1) << 24) - 1, bgr);
        n += 8;
    }
    walk.fx += std::int64_t(n) * walk.stepX;
    walk.fy += std::int64_t(n) * walk.stepY;
    return n;
}

} // namespace

WalkRow Walk3Avx512()
{
    static const bool supported = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vbmi");
    return supported ? Walk3 : nullptr;
}

} // namespace ts::plugin

#else

namespace ts::plugin {
WalkRow Walk3Avx512() { return nullptr; }
} // namespace ts::plugin

#endif
