/*
 * Shifts eight colours per call with AVX2. AdjustEight takes them as separate component arrays,
 * AdjustEightBgr as packed 24-byte pixels; both bring them into three registers of 32-bit lanes
 * and pass them through Adjust, which goes to hue, saturation and brightness, applies the table
 * steps and returns to RGB. Lanes never branch: each alternative is computed for all eight and
 * Select keeps the one that applies. Callers must ask HasHueLanes first, because the vector code
 * runs unchecked and the fallback build has empty bodies.
 */
#include "editor/core/hue_lanes.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TS_HUE_LANES 1
#endif

namespace ts::dib {

#ifdef TS_HUE_LANES

namespace {

// Vector steps of the eight-lane form. No fused multiply-add is asked for:
// each product and difference rounds as the one-colour step's does.
#define TS_LANES __attribute__((target("avx2")))

TS_LANES inline __m256i Gather(const std::int32_t* table, __m256i index)
{
    // Nothing checks the index, so each lane must already lie inside the table; the scale of 4 is
    // the size of one entry.
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 4);
}

TS_LANES inline __m256d GatherDoubles(const double* table, __m128i index)
{
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    // With every mask bit set all four lanes are loaded, and the zero source never shows through.
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), table, index, all, 8);
}

// (x x reciprocal[d]) >> 24 in 32-bit unsigned arithmetic: DivSmall.
TS_LANES inline __m256i DivSmall8(__m256i x, __m256i d, const HsbTables& t)
{
    // Reading the entries as signed changes no bits: the low 32 bits of a product are the same
    // either way, and the logical shift below treats them as unsigned.
    const __m256i reciprocal = Gather(reinterpret_cast<const std::int32_t*>(t.reciprocal.data()), d);
    return _mm256_srli_epi32(_mm256_mullo_epi32(x, reciprocal), 24);
}

TS_LANES inline __m256i Clamp255(__m256i v)
{
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// int(v x factor) for four lanes of v (as doubles) and four factors.
TS_LANES inline __m128i Truncate(__m256d v, __m256d factor) { return _mm256_cvttpd_epi32(_mm256_mul_pd(v, factor)); }

TS_LANES inline __m256i Is(__m256i lanes, int k) { return _mm256_cmpeq_epi32(lanes, _mm256_set1_epi32(k)); }

// The blend decides byte by byte on the top bit, so masks must be whole-lane comparison results,
// all ones or all zeros.
TS_LANES inline __m256i Select(__m256i mask, __m256i yes, __m256i no) { return _mm256_blendv_epi8(no, yes, mask); }

} // namespace

bool HasHueLanes()
{
    // Asked once and remembered. This function carries no TS_LANES, so it can run on a processor
    // without AVX2.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

namespace {

TS_LANES inline void Adjust(__m256i& R, __m256i& G, __m256i& B, const HueShiftTables& shifts, const HsbTables& t)
{
    const __m256i r = R, g = G, b = B;
    const __m256i zero = _mm256_setzero_si256();

    // FastRgbToHsb.
    const __m256i max = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
    const __m256i min = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
    const __m256i d = _mm256_sub_epi32(max, min);
    const __m256i d255 = _mm256_sub_epi32(_mm256_slli_epi32(d, 8), d);
    // max 0 has reciprocal 0: saturation 0, as the one-colour step has it.
    const __m256i s = DivSmall8(_mm256_add_epi32(d255, _mm256_srli_epi32(max, 1)), max, t);
    const __m256i d2 = _mm256_slli_epi32(d, 1), d4 = _mm256_slli_epi32(d, 2);
    // Hue numerator, by which component is the maximum: 0, 2 or 4 times d plus a difference. Red
    // is tested first, so ties go to red, then green. For 200, 100, 50, d is 150 and n is 100 - 50
    // = 50.
    const __m256i n = Select(_mm256_cmpeq_epi32(r, max), _mm256_sub_epi32(g, b),
        Select(_mm256_cmpeq_epi32(g, max), _mm256_add_epi32(d2, _mm256_sub_epi32(b, r)),
            _mm256_add_epi32(d4, _mm256_sub_epi32(r, g))));
    const __m256i n40 = _mm256_mullo_epi32(n, _mm256_set1_epi32(40));
    const __m256i halfD = _mm256_srli_epi32(d, 1);
    const __m256i up = DivSmall8(_mm256_add_epi32(n40, halfD), d, t);
    // A negative n would break the unsigned division, so its size is divided and taken from 240.
    // For 200, 50, 100, n40 is -2000 and the dividend 75 + 2000 = 2075. A quotient of 0 gives hue
    // 240, which is why the shift tables have 241 entries.
    const __m256i down = _mm256_sub_epi32(_mm256_set1_epi32(240), DivSmall8(_mm256_sub_epi32(halfD, n40), d, t));
    __m256i h = Select(_mm256_cmpgt_epi32(zero, n), down, up);
    h = Select(_mm256_cmpeq_epi32(s, zero), zero, h);

    // The shifts of the colour's hue.
    const __m256i h2 = Gather(shifts.hue.data(), h);
    // All three lookups use the original hue h, not h2. The clamp also keeps s2 a valid index for
    // the saturation table below.
    const __m256i s2 = Clamp255(_mm256_add_epi32(s, Gather(shifts.sat.data(), h)));
    const __m256i v2 = Clamp255(_mm256_add_epi32(max, Gather(shifts.bright.data(), h)));

    // FastHsbToRgb.
    const __m256i c240 = _mm256_set1_epi32(240);
    // Hue 240 is the same as 0; folding it keeps the sector within 0..5.
    const __m256i hh = Select(_mm256_cmpgt_epi32(c240, h2), h2, _mm256_sub_epi32(h2, c240));
    // hh / 40 for hh < 240: (hh x 205) >> 13.
    const __m256i sector = _mm256_srli_epi32(_mm256_mullo_epi32(hh, _mm256_set1_epi32(205)), 13);
    __m128i p[2], q[2], u[2];
    const __m256d one = _mm256_set1_pd(1.0);
    // A register holds only four doubles, so the low and high four lanes are worked separately and
    // joined again afterwards.
    for (int half = 0; half < 2; ++half) {
        const __m128i hhHalf = half ? _mm256_extracti128_si256(hh, 1) : _mm256_castsi256_si128(hh);
        const __m128i sHalf = half ? _mm256_extracti128_si256(s2, 1) : _mm256_castsi256_si128(s2);
        const __m128i vHalf = half ? _mm256_extracti128_si256(v2, 1) : _mm256_castsi256_si128(v2);
        const __m256d f = GatherDoubles(t.fraction.data(), hhHalf);
        const __m256d S = GatherDoubles(t.saturation.data(), sHalf);
        const __m256d v = _mm256_cvtepi32_pd(vHalf);
        p[half] = Truncate(v, _mm256_sub_pd(one, S));
        q[half] = Truncate(v, _mm256_sub_pd(one, _mm256_mul_pd(S, f)));
        u[half] = Truncate(v, _mm256_sub_pd(one, _mm256_mul_pd(S, _mm256_sub_pd(one, f))));
    }
    const __m256i P = Clamp255(_mm256_set_m128i(p[1], p[0]));
    const __m256i Q = Clamp255(_mm256_set_m128i(q[1], q[0]));
    const __m256i U = Clamp255(_mm256_set_m128i(u[1], u[0]));
    const __m256i V = v2;
    const __m256i i0 = Is(sector, 0), i1 = Is(sector, 1), i2 = Is(sector, 2), i3 = Is(sector, 3), i4 = Is(sector, 4),
                  i5 = Is(sector, 5);
    // Sectors 0..5: (v,u,p) (q,v,p) (p,v,u) (p,q,v) (u,p,v) (v,p,q).
    const __m256i grey = _mm256_cmpeq_epi32(s2, zero);
    R = Select(grey, V, Select(_mm256_or_si256(i0, i5), V, Select(i1, Q, Select(i4, U, P))));
    G = Select(grey, V, Select(_mm256_or_si256(i1, i2), V, Select(i0, U, Select(i3, Q, P))));
    B = Select(grey, V, Select(_mm256_or_si256(i3, i4), V, Select(i2, U, Select(i5, Q, P))));
}

// One component of eight pixels as 32-bit lanes: its bytes taken from the
// first 16 of the 24 (lo) by one shuffle and from the last 8 (hi) by another.
TS_LANES inline __m256i Component(__m128i lo, __m128i hi, __m128i fromLo, __m128i fromHi)
{
    // A shuffle index of -1 yields a zero byte, so the two halves can be merged with a plain or.
    return _mm256_cvtepu8_epi32(_mm_or_si128(_mm_shuffle_epi8(lo, fromLo), _mm_shuffle_epi8(hi, fromHi)));
}

// Eight 32-bit lanes of 0..255 as eight bytes (in the low half).
TS_LANES inline __m128i Bytes8(__m256i v)
{
    // The packs saturate, which changes nothing for lanes already in 0..255.
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    return _mm_packus_epi16(words, words);
}

} // namespace

TS_LANES void AdjustEight(EightColours& c, const HueShiftTables& shifts, const HsbTables& t)
{
    // Aligned loads: they rely on the alignas(32) of EightColours.
    __m256i r = _mm256_load_si256(reinterpret_cast<const __m256i*>(c.r));
    __m256i g = _mm256_load_si256(reinterpret_cast<const __m256i*>(c.g));
    __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(c.b));
    Adjust(r, g, b, shifts, t);
    _mm256_store_si256(reinterpret_cast<__m256i*>(c.r), r);
    _mm256_store_si256(reinterpret_cast<__m256i*>(c.g), g);
    _mm256_store_si256(reinterpret_cast<__m256i*>(c.b), b);
}

TS_LANES void AdjustEightBgr(const BYTE* in, BYTE* out, const HueShiftTables& shifts, const HsbTables& t)
{
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // 16 and 8 bytes make exactly 24, so nothing past the eighth pixel is read. Both loads come
    // before the first store, which lets `out` be `in`.
    const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 16));
    constexpr char x = -1;
    __m256i b = Component(lo, hi, _mm_setr_epi8(0, 3, 6, 9, 12, 15, x, x, x, x, x, x, x, x, x, x),
        _mm_setr_epi8(x, x, x, x, x, x, 2, 5, x, x, x, x, x, x, x, x));
    // Pixel 5 has its green at byte 16, which is byte 0 of hi.
    __m256i g = Component(lo, hi, _mm_setr_epi8(1, 4, 7, 10, 13, x, x, x, x, x, x, x, x, x, x, x),
        _mm_setr_epi8(x, x, x, x, x, 0, 3, 6, x, x, x, x, x, x, x, x));
    __m256i r = Component(lo, hi, _mm_setr_epi8(2, 5, 8, 11, 14, x, x, x, x, x, x, x, x, x, x, x),
        _mm_setr_epi8(x, x, x, x, x, 1, 4, 7, x, x, x, x, x, x, x, x));
    Adjust(r, g, b, shifts, t);
    // b0..b7 g0..g7 in one register, r0..r7 in another, woven into B, G, R.
    const __m128i bg = _mm_unpacklo_epi64(Bytes8(b), Bytes8(g));
    const __m128i rr = Bytes8(r);
    const __m128i outLo =
        _mm_or_si128(_mm_shuffle_epi8(bg, _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5)),
            _mm_shuffle_epi8(rr, _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1)));
    // Pixel 5 straddles the two stores: its blue is the last byte of outLo, its green and red the
    // first two here.
    const __m128i outHi =
        _mm_or_si128(_mm_shuffle_epi8(bg, _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
            _mm_shuffle_epi8(rr, _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), outLo);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), outHi);
}

#else

// Without the vector build the answer is always no, and the two empty functions below leave their
// data untouched.
bool HasHueLanes() { return false; }
void AdjustEight(EightColours&, const HueShiftTables&, const HsbTables&) {}
void AdjustEightBgr(const BYTE*, BYTE*, const HueShiftTables&, const HsbTables&) {}

#endif

} // namespace ts::dib
