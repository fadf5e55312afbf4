// The forward transform and quantisation of two blocks at once on 256-bit
// registers: one block in each 128-bit half, nothing kept in memory between
// the stages. The arithmetic is exactly that of jpeg_fdct.h and the
// quantiser, lane for lane.
#include "viewer/encoders/jpegenc/transform_avx2.h"

#if defined(TS_HAVE_TRANSFORM_AVX2)

#include <immintrin.h>

#include "viewer/encoders/jpegenc/jpeg_entropy.h"
#include "viewer/encoders/jpegenc/jpeg_fdct.h"

// Lets these functions use AVX2 whatever processor the rest of the program is built for, so the
// caller must know that the processor has it.
#define TS_AVX2 __attribute__((target("avx2")))
#define TS_AVX2_INLINE inline __attribute__((always_inline)) TS_AVX2

namespace ts::jpegenc::avx2 {

namespace {

// round(a * k / 65536) by the first discarded bit.
template <std::int16_t k>
TS_AVX2_INLINE __m256i Mul(__m256i a)
{
    const __m256i kk = _mm256_set1_epi16(k);
    // The high half is the product rounded down, and bit 15 of the low half is the first discarded
    // bit. The shift is logical so that it adds 0 or 1: a = 2 with k = 16384 is 0.5 and gives 1, a
    // = -2 gives -1 + 1 = 0.
    return _mm256_add_epi16(_mm256_mulhi_epi16(a, kk), _mm256_srli_epi16(_mm256_mullo_epi16(a, kk), 15));
}
// The same for an even k, in one rounding product.
template <std::int16_t k>
TS_AVX2_INLINE __m256i MulEven(__m256i a)
{
    static_assert(k % 2 == 0);
    // mulhrs rounds a * b / 32768 the same way, so b = k / 2 gives a * k / 65536. An odd k would
    // lose its lowest bit in the halving.
    return _mm256_mulhrs_epi16(a, _mm256_set1_epi16(static_cast<std::int16_t>(k / 2)));
}
// ((v >> 1) + 1) >> 1.
TS_AVX2_INLINE __m256i Halve2(__m256i v)
{
    // This is v / 4 rounded, halves upwards: 5 gives 1 and 6 gives 2. Halving before adding the 1
    // keeps a sum near 32767 from wrapping.
    return _mm256_srai_epi16(_mm256_add_epi16(_mm256_srai_epi16(v, 1), _mm256_set1_epi16(1)), 1);
}

// An 8 x 8 transpose in each 128-bit half.
TS_AVX2_INLINE void Transpose(__m256i (&v)[8])
{
    // Interleaves single lanes, then pairs, then groups of four. The unpack instructions work
    // within each 128-bit half, so the two blocks never mix.
    const __m256i a0 = _mm256_unpacklo_epi16(v[0], v[1]), a1 = _mm256_unpackhi_epi16(v[0], v[1]);
    const __m256i a2 = _mm256_unpacklo_epi16(v[2], v[3]), a3 = _mm256_unpackhi_epi16(v[2], v[3]);
    const __m256i a4 = _mm256_unpacklo_epi16(v[4], v[5]), a5 = _mm256_unpackhi_epi16(v[4], v[5]);
    const __m256i a6 = _mm256_unpacklo_epi16(v[6], v[7]), a7 = _mm256_unpackhi_epi16(v[6], v[7]);
    const __m256i b0 = _mm256_unpacklo_epi32(a0, a2), b1 = _mm256_unpackhi_epi32(a0, a2);
    const __m256i b2 = _mm256_unpacklo_epi32(a1, a3), b3 = _mm256_unpackhi_epi32(a1, a3);
    const __m256i b4 = _mm256_unpacklo_epi32(a4, a6), b5 = _mm256_unpackhi_epi32(a4, a6);
    const __m256i b6 = _mm256_unpacklo_epi32(a5, a7), b7 = _mm256_unpackhi_epi32(a5, a7);
    v[0] = _mm256_unpacklo_epi64(b0, b4);
    v[1] = _mm256_unpackhi_epi64(b0, b4);
    v[2] = _mm256_unpacklo_epi64(b1, b5);
    v[3] = _mm256_unpackhi_epi64(b1, b5);
    v[4] = _mm256_unpacklo_epi64(b2, b6);
    v[5] = _mm256_unpackhi_epi64(b2, b6);
    v[6] = _mm256_unpacklo_epi64(b3, b7);
    v[7] = _mm256_unpackhi_epi64(b3, b7);
}

// One 8-point pass over sixteen lines: v[k] holds sample k of each line on
// entry and output k on return.
TS_AVX2_INLINE void Pass(__m256i (&v)[8])
{
    using namespace fdct_detail;
    // Mirrored samples are added for the even outputs and subtracted for the odd ones. These
    // 16-bit sums wrap rather than saturate, so the samples must be small enough to leave
    // headroom.
    const __m256i e0 = _mm256_add_epi16(v[0], v[7]), e1 = _mm256_add_epi16(v[1], v[6]);
    const __m256i e2 = _mm256_add_epi16(v[2], v[5]), e3 = _mm256_add_epi16(v[3], v[4]);
    const __m256i d0 = _mm256_sub_epi16(v[0], v[7]), d1 = _mm256_sub_epi16(v[1], v[6]);
    const __m256i d2 = _mm256_sub_epi16(v[2], v[5]), d3 = _mm256_sub_epi16(v[3], v[4]);
    const __m256i e03 = _mm256_sub_epi16(e0, e3), e12 = _mm256_sub_epi16(e1, e2);
    const __m256i s03 = _mm256_add_epi16(e0, e3), s12 = _mm256_add_epi16(e1, e2);
    // Outputs 0 and 4 are a quarter of their sums. A flat block of 100 gives 800 / 4 = 200 after
    // the first pass and 1600 / 4 = 400 as DC after the second.
    v[0] = Halve2(_mm256_add_epi16(s03, s12));
    v[4] = Halve2(_mm256_sub_epi16(s03, s12));
    v[2] = _mm256_add_epi16(Mul<K2>(e03), Mul<K6>(e12));
    v[6] = _mm256_sub_epi16(Mul<K6>(e03), Mul<K2>(e12));
    v[1] = _mm256_add_epi16(
        _mm256_add_epi16(Mul<K1>(d0), MulEven<K3>(d1)), _mm256_add_epi16(Mul<K5>(d2), MulEven<K7>(d3)));
    v[3] = _mm256_sub_epi16(
        _mm256_sub_epi16(MulEven<K3>(d0), MulEven<K7>(d1)), _mm256_add_epi16(Mul<K1>(d2), Mul<K5>(d3)));
    v[5] = _mm256_add_epi16(
        _mm256_sub_epi16(Mul<K5>(d0), Mul<K1>(d1)), _mm256_add_epi16(MulEven<K7>(d2), MulEven<K3>(d3)));
    v[7] = _mm256_add_epi16(
        _mm256_sub_epi16(MulEven<K7>(d0), Mul<K5>(d1)), _mm256_sub_epi16(MulEven<K3>(d2), Mul<K1>(d3)));
}

} // namespace

TS_AVX2 void TransformPair(const std::int16_t* first, const std::int16_t* second, int stride,
    const std::int16_t (&pair)[8][16], std::int16_t dc, std::int16_t* naturalFirst, std::int16_t* naturalSecond,
    std::uint64_t& nonzeroFirst, std::uint64_t& nonzeroSecond)
{
    __m256i v[8];
    // Line y of the first block goes into the low half and that of the second into the high half.
    // The loads are unaligned, so the lines may start anywhere.
    for (int y = 0; y < 8; ++y)
        v[y] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + y * stride))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + y * stride)), 1);
    // Pass works across registers, so the lines are turned first to transform them horizontally,
    // then turned back for the vertical pass. That leaves v[row] holding one row of coefficients
    // in natural order, with no third transpose.
    Transpose(v);
    Pass(v);
    Transpose(v);
    Pass(v);

    const __m256i low = _mm256_set1_epi16(-1023), high = _mm256_set1_epi16(1023), one = _mm256_set1_epi16(1);
    for (int row = 0; row < 8; ++row) {
        // An aligned load: `pair` must sit on a 32-byte boundary. Each line appears twice in it so
        // that both blocks meet the same reciprocals.
        const __m256i r = _mm256_load_si256(reinterpret_cast<const __m256i*>(pair[row]));
        const __m256i hi = _mm256_mulhi_epi16(v[row], r);
        // Rounds v * r / 32768: twice the high half, plus the top two bits of the low half rounded
        // to one. With v = 100 and r = 4096, hi is 6 and lo is (1 + 1) >> 1 = 1, so q is 13, from
        // 12.5.
        const __m256i lo =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(v[row], r), 14), one), 1);
        const __m256i q = _mm256_add_epi16(_mm256_add_epi16(hi, hi), lo);
        // Baseline JPEG codes AC values of at most 10 bits, hence 1023 either way.
        const __m256i clamped = _mm256_min_epi16(_mm256_max_epi16(q, low), high);
        if (row == 0) {
            // The DC values (lanes 0 and 8) are rounded whole and not clamped.
            const __m256i whole = _mm256_mulhrs_epi16(v[0], _mm256_set1_epi16(dc));
            // The blend mask applies to each 128-bit half, so the one bit picks the DC lane of
            // both blocks.
            v[0] = _mm256_blend_epi16(clamped, whole, 0x01);
        } else {
            v[row] = clamped;
        }
    }

    std::uint64_t a = 0, b = 0;
    const __m256i zero = _mm256_setzero_si256();
    for (int row = 0; row < 8; row += 2) {
        // These stores are aligned: both output blocks must start on a 16-byte boundary.
        _mm_store_si128(reinterpret_cast<__m128i*>(naturalFirst + 8 * row), _mm256_castsi256_si128(v[row]));
        _mm_store_si128(reinterpret_cast<__m128i*>(naturalFirst + 8 * row + 8), _mm256_castsi256_si128(v[row + 1]));
        _mm_store_si128(reinterpret_cast<__m128i*>(naturalSecond + 8 * row), _mm256_extracti128_si256(v[row], 1));
        _mm_store_si128(
            reinterpret_cast<__m128i*>(naturalSecond + 8 * row + 8), _mm256_extracti128_si256(v[row + 1], 1));
        // Bytes: this row and the next of the first block, then of the second.
        const __m256i zeros =
            _mm256_packs_epi16(_mm256_cmpeq_epi16(v[row], zero), _mm256_cmpeq_epi16(v[row + 1], zero));
        // A zero coefficient compares to -1, which packing keeps as a byte with its top bit set.
        // Inverting the mask leaves a 1 for each non-zero coefficient, with column c of a row at
        // bit c of its byte.
        const auto bits = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(zeros));
        const auto& table = entropy_detail::kZigZagBits.bits;
        // The table turns a row's eight column bits into their zig-zag positions, so OR-ing the
        // rows gathers the whole block's mask.
        a |= table[row][bits & 0xFF] | table[row + 1][(bits >> 8) & 0xFF];
        b |= table[row][(bits >> 16) & 0xFF] | table[row + 1][bits >> 24];
    }
    // Bit 0 is the DC coefficient, which the AC masks must not report.
    nonzeroFirst = a & ~std::uint64_t{1};
    nonzeroSecond = b & ~std::uint64_t{1};
}

} // namespace ts::jpegenc::avx2

#endif
