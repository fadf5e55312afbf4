// The colour step on 256-bit registers: two lines at a time, one in each
// 128-bit half, with the same exact products as the 128-bit form.
#include "viewer/decoders/jpegdec/colour.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "viewer/decoders/jpegdec/tables.h"

// Lets single functions use AVX2 while the rest of the build keeps its baseline, so the CPU must
// be known to have AVX2 before they are called.
#define TS_AVX2 __attribute__((target("avx2")))

namespace jpegdec {

namespace {

// a * K / 2^S in each lane, rounded to nearest, for S of 14, 15 or 16. K must fit in a signed
// 16-bit lane.
template <int K, int S>
TS_AVX2 inline __m256i Product(__m256i a)
{
    if constexpr (S == 16) {
        __m256i k = _mm256_set1_epi16(static_cast<short>(K));
        // The high half is the product divided by 65536, and bit 15 of the low half rounds it.
        // With a = 3 and K = 16384 the product 49152 has high half 0 and bit 15 set, giving 1 for
        // 0.75.
        return _mm256_add_epi16(_mm256_mulhi_epi16(a, k), _mm256_srli_epi16(_mm256_mullo_epi16(a, k), 15));
    } else {
        // mulhrs divides by 2^15 with rounding, so for S = 14 the input is doubled first: a = 3, K
        // = 8192 gives (6 * 8192 + 16384) >> 15 = 2 for 1.5.
        __m256i x = S == 14 ? _mm256_slli_epi16(a, 1) : a;
        return _mm256_mulhrs_epi16(x, _mm256_set1_epi16(static_cast<short>(K)));
    }
}

// Puts `first` in the low 128-bit half and `second` in the high half; the pointers need no
// alignment.
TS_AVX2 inline __m256i Load2(const std::int16_t* first, const std::int16_t* second)
{
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(second)), 1);
}

TS_AVX2 inline __m256i ClampIndex(__m256i v)
{
    return _mm256_min_epi16(_mm256_max_epi16(v, _mm256_set1_epi16(kTableMin)), _mm256_set1_epi16(kTableMax));
}

struct Chroma {
    __m256i r, g, b;
};

TS_AVX2 inline Chroma Terms(__m256i cb, __m256i cr)
{
    __m256i b = ClampIndex(cb), r = ClampIndex(cr);
    return {Product<kCrToR.k, kCrToR.shift>(r),
            _mm256_add_epi16(Product<kCbToG.k, kCbToG.shift>(b), Product<kCrToG.k, kCrToG.shift>(r)),
            Product<kCbToB.k, kCbToB.shift>(b)};
}

// The unpack works inside each half, so the two lines stay apart: c0...c7 in a half become c0 c0
// c1 c1 c2 c2 c3 c3 here, and High does the same with c4...c7.
TS_AVX2 inline Chroma Low(const Chroma& c)
{
    return {_mm256_unpacklo_epi16(c.r, c.r), _mm256_unpacklo_epi16(c.g, c.g), _mm256_unpacklo_epi16(c.b, c.b)};
}
TS_AVX2 inline Chroma High(const Chroma& c)
{
    return {_mm256_unpackhi_epi16(c.r, c.r), _mm256_unpackhi_epi16(c.g, c.g), _mm256_unpackhi_epi16(c.b, c.b)};
}

// Interleaves the B, G, R bytes of each half into 48 bytes (or the first 24
// when `bytes` is 24) at the line of that half.
template <int Bytes>
TS_AVX2 inline void StoreBgr(std::uint8_t* first, std::uint8_t* second, __m256i b, __m256i g, __m256i r)
{
    // An index of -1 makes the shuffle write 0, so the three channels can be joined with OR.
    // Output byte n holds channel n % 3 of pixel n / 3: o0 ends with B of pixel 5, o1 starts with
    // its G, and o2 starts with R of pixel 10.
    const __m256i b0 = _mm256_broadcastsi128_si256(_mm_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5));
    const __m256i g0 = _mm256_broadcastsi128_si256(_mm_setr_epi8(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1));
    const __m256i r0 = _mm256_broadcastsi128_si256(_mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1));
    const __m256i b1 = _mm256_broadcastsi128_si256(_mm_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1));
    const __m256i g1 = _mm256_broadcastsi128_si256(_mm_setr_epi8(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10));
    const __m256i r1 = _mm256_broadcastsi128_si256(_mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1));
    __m256i o0 = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(b, b0), _mm256_shuffle_epi8(g, g0)),
                                 _mm256_shuffle_epi8(r, r0));
    __m256i o1 = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(b, b1), _mm256_shuffle_epi8(g, g1)),
                                 _mm256_shuffle_epi8(r, r1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(first), _mm256_castsi256_si128(o0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(second), _mm256_extracti128_si256(o0, 1));
    if constexpr (Bytes == 24) {
        // Eight bytes after the first 16 end the line at exactly 24, so the pixels to the right of
        // the block are not touched.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(first + 16), _mm256_castsi256_si128(o1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(second + 16), _mm256_extracti128_si256(o1, 1));
    } else {
        const __m256i b2 =
            _mm256_broadcastsi128_si256(_mm_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1));
        const __m256i g2 =
            _mm256_broadcastsi128_si256(_mm_setr_epi8(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1));
        const __m256i r2 =
            _mm256_broadcastsi128_si256(_mm_setr_epi8(10, -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15));
        __m256i o2 = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(b, b2), _mm256_shuffle_epi8(g, g2)),
                                     _mm256_shuffle_epi8(r, r2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(first + 16), _mm256_castsi256_si128(o1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(second + 16), _mm256_extracti128_si256(o1, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(first + 32), _mm256_castsi256_si128(o2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(second + 32), _mm256_extracti128_si256(o2, 1));
    }
}

// Two lines of 16 pixels: left and right luma halves, chroma terms per pixel.
TS_AVX2 inline void Lines16(std::uint8_t* first, std::uint8_t* second, __m256i left, __m256i right, const Chroma& lo,
                            const Chroma& hi)
{
    // The pack also works per half, eight pixels from `left` and then eight from `right`, so each
    // half comes out in pixel order without a permute. Its saturation is the clamp: 300 becomes
    // 255 and -5 becomes 0.
    __m256i b = _mm256_packus_epi16(_mm256_add_epi16(left, lo.b), _mm256_add_epi16(right, hi.b));
    __m256i g = _mm256_packus_epi16(_mm256_sub_epi16(left, lo.g), _mm256_sub_epi16(right, hi.g));
    __m256i r = _mm256_packus_epi16(_mm256_add_epi16(left, lo.r), _mm256_add_epi16(right, hi.r));
    StoreBgr<48>(first, second, b, g, r);
}

TS_AVX2 void Colour11(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; y += 2) {
        const std::int16_t* l = blocks + y * 8;
        Chroma c = Terms(Load2(l + 64, l + 72), Load2(l + 128, l + 136));
        __m256i luma = Load2(l, l + 8);
        // `luma` as second operand only fills the upper eight bytes of each half, whose pixels are
        // not stored.
        __m256i b = _mm256_packus_epi16(_mm256_add_epi16(luma, c.b), luma);
        __m256i g = _mm256_packus_epi16(_mm256_sub_epi16(luma, c.g), luma);
        __m256i r = _mm256_packus_epi16(_mm256_add_epi16(luma, c.r), luma);
        StoreBgr<24>(dst + y * kBandLineBytes, dst + (y + 1) * kBandLineBytes, b, g, r);
    }
}

TS_AVX2 void Colour21(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; y += 2) {
        const std::int16_t* l = blocks + y * 8;
        Chroma c = Terms(Load2(l + 128, l + 136), Load2(l + 192, l + 200));
        Lines16(dst + y * kBandLineBytes, dst + (y + 1) * kBandLineBytes, Load2(l, l + 8), Load2(l + 64, l + 72), Low(c),
                High(c));
    }
}

TS_AVX2 void Colour22(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 16; y += 2) {
        const std::int16_t* cb = blocks + 256 + (y / 2) * 8;
        // Lines y and y + 1 share one chroma line, so both halves load the same samples.
        Chroma c = Terms(Load2(cb, cb), Load2(cb + 64, cb + 64));
        const std::int16_t* left = blocks + (y >> 3) * 128 + (y & 7) * 8;
        Lines16(dst + y * kBandLineBytes, dst + (y + 1) * kBandLineBytes, Load2(left, left + 8),
                Load2(left + 64, left + 72), Low(c), High(c));
    }
}

} // namespace

// Layouts without a 256-bit routine take the 128-bit one. kColourSimd is constant-initialised with
// function addresses, so its entries are set before this table reads them.
void (*const kColourAvx2[kLayoutCount])(const std::int16_t*, std::uint8_t*) = {
    kColourSimd[kGrey], Colour11, Colour21, Colour22, kColourSimd[kColour41], kColourSimd[kRgb],
};

} // namespace jpegdec

#else

namespace jpegdec {
void (*const kColourAvx2[kLayoutCount])(const std::int16_t*, std::uint8_t*) = {
    kColourPortable[0], kColourPortable[1], kColourPortable[2], kColourPortable[3], kColourPortable[4],
    kColourPortable[5],
};
} // namespace jpegdec

#endif
