// Eight result pixels at a time: their source offsets from the 32.32
// positions, plain loads of the neighbours (faster than gathers on the
// processors we measured), and the two blends in 16-bit lanes with the
// values scaled by 64 so only the last rounding shows.
#include "editor/plugins/functions/bilinear_walk.h"

#include <algorithm>
#include <atomic>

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

// Pixels p and p + 1 of each lane of a gathered row pair (two bytes
// before the left pixel, then its three and the right pixel's three): the
// left and the right pixels in 16-bit lanes, scaled by 64.
TS_AVX2 inline __m256i LeftOf(__m256i pair)
{
    const __m256i pick = _mm256_setr_epi8(2, -1, 3, -1, 4, -1, -1, -1, 10, -1, 11, -1, 12, -1, -1, -1, 2, -1, 3, -1, 4,
        -1, -1, -1, 10, -1, 11, -1, 12, -1, -1, -1);
    return Scaled(_mm256_shuffle_epi8(pair, pick));
}
TS_AVX2 inline __m256i RightOf(__m256i pair)
{
    const __m256i pick = _mm256_setr_epi8(5, -1, 6, -1, 7, -1, -1, -1, 13, -1, 14, -1, 15, -1, -1, -1, 5, -1, 6, -1, 7,
        -1, -1, -1, 13, -1, 14, -1, 15, -1, -1, -1);
    return Scaled(_mm256_shuffle_epi8(pair, pick));
}

// Eight bytes from two before the left pixel at each of four offsets,
// pixels 0, 1 in the low half and 2, 3 in the high one.
TS_AVX2 inline __m256i Pairs(const std::uint8_t* row, const std::ptrdiff_t* at)
{
    const auto load = [row](std::ptrdiff_t o) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + o)); };
    const __m128i low = _mm_unpacklo_epi64(load(at[0]), load(at[1]));
    const __m128i high = _mm_unpacklo_epi64(load(at[2]), load(at[3]));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Four result pixels in 16-bit lanes (pixels 0, 1 in the low half, 2, 3 in
// the high one).
TS_AVX2 inline __m256i Four(
    const std::uint8_t* upper, const std::uint8_t* lower, const std::ptrdiff_t* at, __m256i wx, __m256i wy)
{
    const __m256i u = Pairs(upper, at), l = Pairs(lower, at);
    const __m256i top = Blend(LeftOf(u), RightOf(u), wx), bottom = Blend(LeftOf(l), RightOf(l), wx);
    return _mm256_srli_epi16(_mm256_add_epi16(Blend(top, bottom, wy), _mm256_set1_epi16(32)), 6);
}

TS_AVX2 int Walk3(BilinearWalk& walk, std::uint8_t* dst, int count)
{
    Lanes x = Start(walk.fx, walk.stepX), y = Start(walk.fy, walk.stepY);
    const __m256i eightX = _mm256_set1_epi64x(8 * walk.stepX), eightY = _mm256_set1_epi64x(8 * walk.stepY);
    // Eight bytes from two before the left pixel: no read passes the right
    // pixel's last byte, and the block's header lies before its first row.
    const std::uint8_t* upper = walk.source - 2;
    const std::uint8_t* lower = walk.source + walk.down - 2;
    const __m256i firstFour = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3),
                  lastFour = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    // After the pack the pixels lie 0, 1, 4, 5, 2, 3, 6, 7.
    const __m256i order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    // BGR of pixels 0-3 of each lane into its first 12 bytes.
    const __m256i pack = _mm256_setr_epi8(
        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    std::int64_t fx = walk.fx, fy = walk.fy;
    int n = 0;
    for (; n + 8 <= count; n += 8, dst += 24) {
        std::ptrdiff_t at[8];
        for (int k = 0; k < 8; ++k, fx += walk.stepX, fy += walk.stepY)
            at[k] = static_cast<std::ptrdiff_t>(fy >> 32) * walk.down + static_cast<std::ptrdiff_t>(fx >> 32) * 3;
        const __m256i wx = Both(Weight(x)), wy = Both(Weight(y));
        const __m256i first = Four(
            upper, lower, at, _mm256_permutevar8x32_epi32(wx, firstFour), _mm256_permutevar8x32_epi32(wy, firstFour));
        const __m256i last = Four(
            upper, lower, at + 4, _mm256_permutevar8x32_epi32(wx, lastFour), _mm256_permutevar8x32_epi32(wy, lastFour));
        const __m256i bgrx = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(first, last), order);
        const __m256i bgr = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bgrx, pack), join);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(bgr));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), _mm256_extracti128_si256(bgr, 1));
        Advance(x, eightX);
        Advance(y, eightY);
    }
    walk.fx = fx;
    walk.fy = fy;
    return n;
}

// The two bytes at each of eight offsets, one a 32-bit lane.
TS_AVX2 inline __m256i Twos(const std::uint8_t* row, const std::ptrdiff_t* at)
{
    const auto two = [row](std::ptrdiff_t o) { return int(row[o]) | int(row[o + 1]) << 8; };
    return _mm256_setr_epi32(
        two(at[0]), two(at[1]), two(at[2]), two(at[3]), two(at[4]), two(at[5]), two(at[6]), two(at[7]));
}

TS_AVX2 int Walk1(BilinearWalk& walk, std::uint8_t* dst, int count)
{
    Lanes x = Start(walk.fx, walk.stepX), y = Start(walk.fy, walk.stepY);
    const __m256i eightX = _mm256_set1_epi64x(8 * walk.stepX), eightY = _mm256_set1_epi64x(8 * walk.stepY);
    const std::uint8_t* upper = walk.source;
    const std::uint8_t* lower = walk.source + walk.down;
    const __m256i low = _mm256_set1_epi32(0xFF), half = _mm256_set1_epi32(32);
    const __m256i first = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1);
    std::int64_t fx = walk.fx, fy = walk.fy;
    int n = 0;
    for (; n + 8 <= count; n += 8, dst += 8) {
        std::ptrdiff_t at[8];
        for (int k = 0; k < 8; ++k, fx += walk.stepX, fy += walk.stepY)
            at[k] = static_cast<std::ptrdiff_t>(fy >> 32) * walk.down + static_cast<std::ptrdiff_t>(fx >> 32);
        const __m256i wx = Weight(x), wy = Weight(y);
        const __m256i u = Twos(upper, at), l = Twos(lower, at);
        const __m256i top =
            Blend(_mm256_slli_epi32(_mm256_and_si256(u, low), 6), _mm256_slli_epi32(_mm256_srli_epi32(u, 8), 6), wx);
        const __m256i bot =
            Blend(_mm256_slli_epi32(_mm256_and_si256(l, low), 6), _mm256_slli_epi32(_mm256_srli_epi32(l, 8), 6), wx);
        const __m256i v = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_and_si256(Blend(top, bot, wy), _mm256_set1_epi32(0xFFFF)), half), 6);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, first), join);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(bytes));
        Advance(x, eightX);
        Advance(y, eightY);
    }
    walk.fx = fx;
    walk.fy = fy;
    return n;
}

std::atomic<WalkWidth> widest{WalkWidth::Avx512};

WalkWidth Width()
{
    static const WalkWidth own = Walk3Avx512() ? WalkWidth::Avx512
        : __builtin_cpu_supports("avx2")       ? WalkWidth::Avx2
                                               : WalkWidth::Plain;
    return std::min(widest.load(std::memory_order_relaxed), own);
}

} // namespace

void LimitWalkWidth(WalkWidth w) { widest.store(w, std::memory_order_relaxed); }

WalkRow FastWalk3()
{
    switch (Width()) {
    case WalkWidth::Avx512: return Walk3Avx512();
    case WalkWidth::Avx2: return Walk3;
    default: return nullptr;
    }
}

WalkRow FastWalk1() { return Width() == WalkWidth::Plain ? nullptr : Walk1; }

} // namespace ts::plugin

#else

namespace ts::plugin {
void LimitWalkWidth(WalkWidth) {}
WalkRow FastWalk3() { return nullptr; }
WalkRow FastWalk1() { return nullptr; }
} // namespace ts::plugin

#endif
