// The colour step on 16-bit lanes: the four chroma products are formed once
// per chroma sample, replicated over the pixels they cover, added to luma and
// packed with unsigned saturation (which is the clamp to 0...255); three byte
// shuffles interleave the channels into B,G,R.
#include "viewer/decoders/jpegdec/colour.h"

#if defined(__x86_64__) || defined(__i386__)
#include "viewer/decoders/jpegdec/simd_products.h"

namespace jpegdec {

namespace {

TS_SIMD inline __m128i Load(const std::int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

TS_SIMD inline __m128i ClampIndex(__m128i v)
{
    return _mm_min_epi16(_mm_max_epi16(v, _mm_set1_epi16(kTableMin)), _mm_set1_epi16(kTableMax));
}

// The chroma terms of eight chroma samples.
struct Chroma {
    __m128i r, g, b;  // added to luma for R and B, subtracted for G
};

// Works on one line of eight Cb and eight Cr samples. The two G products are summed here, before
// replication, so each pixel needs only one subtraction for G.
TS_SIMD inline Chroma ChromaTerms(const std::int16_t* cb, const std::int16_t* cr)
{
    __m128i b = ClampIndex(Load(cb)), r = ClampIndex(Load(cr));
    Chroma c;
    c.r = FixedProduct16<kCrToR.k, kCrToR.shift>(r);
    c.g = _mm_add_epi16(FixedProduct16<kCbToG.k, kCbToG.shift>(b), FixedProduct16<kCrToG.k, kCrToG.shift>(r));
    c.b = FixedProduct16<kCbToB.k, kCbToB.shift>(b);
    return c;
}

// Doubles samples 0...3 sideways into c0 c0 c1 c1 c2 c2 c3 c3; High does the same for samples
// 4...7. Applied twice in a row, the pair gives four copies of each sample.
TS_SIMD inline Chroma Low(const Chroma& c)
{
    return {_mm_unpacklo_epi16(c.r, c.r), _mm_unpacklo_epi16(c.g, c.g), _mm_unpacklo_epi16(c.b, c.b)};
}
TS_SIMD inline Chroma High(const Chroma& c)
{
    return {_mm_unpackhi_epi16(c.r, c.r), _mm_unpackhi_epi16(c.g, c.g), _mm_unpackhi_epi16(c.b, c.b)};
}

// Interleaves 16 bytes each of B, G and R into 48 bytes at dst.
TS_SIMD inline void StoreBgr16(std::uint8_t* dst, __m128i b, __m128i g, __m128i r)
{
    // Each mask names, per output byte, the pixel to take, or -1 for a zero byte. No two channels
    // claim the same byte, so OR joins them: in the first 16 bytes, B of pixels 0...5 goes to
    // bytes 0, 3, 6, 9, 12 and 15.
    const __m128i b0 = _mm_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5);
    const __m128i g0 = _mm_setr_epi8(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1);
    const __m128i r0 = _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    // Sixteen bytes hold five pixels and one byte more, so the pattern shifts with each vector:
    // byte 16 is G of pixel 5 and byte 32 is R of pixel 10.
    const __m128i b1 = _mm_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1);
    const __m128i g1 = _mm_setr_epi8(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10);
    const __m128i r1 = _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1);
    const __m128i b2 = _mm_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1);
    const __m128i g2 = _mm_setr_epi8(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1);
    const __m128i r2 = _mm_setr_epi8(10, -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15);
    __m128i o0 = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b, b0), _mm_shuffle_epi8(g, g0)), _mm_shuffle_epi8(r, r0));
    __m128i o1 = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b, b1), _mm_shuffle_epi8(g, g1)), _mm_shuffle_epi8(r, r1));
    __m128i o2 = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b, b2), _mm_shuffle_epi8(g, g2)), _mm_shuffle_epi8(r, r2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), o0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), o1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), o2);
}

// Only the first 8 pixels (24 bytes) of the three channels.
TS_SIMD inline void StoreBgr8(std::uint8_t* dst, __m128i b, __m128i g, __m128i r)
{
    const __m128i b0 = _mm_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5);
    const __m128i g0 = _mm_setr_epi8(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1);
    const __m128i r0 = _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    // Only the low eight bytes matter here; they run from G of pixel 5 to R of pixel 7.
    const __m128i b1 = _mm_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i g1 = _mm_setr_epi8(5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i r1 = _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    __m128i o0 = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b, b0), _mm_shuffle_epi8(g, g0)), _mm_shuffle_epi8(r, r0));
    __m128i o1 = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b, b1), _mm_shuffle_epi8(g, g1)), _mm_shuffle_epi8(r, r1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), o0);
    // A full 16-byte store would write eight bytes past the 24 of this block's line.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), o1);
}

// 16 pixels: luma in two vectors of 8, chroma terms already per pixel.
TS_SIMD inline void Pixels16(std::uint8_t* dst, __m128i y0, __m128i y1, const Chroma& c0, const Chroma& c1)
{
    // The sums are signed and can leave 0...255; the pack turns 300 into 255 and -5 into 0. y0
    // supplies pixels 0...7 and y1 pixels 8...15.
    __m128i b = _mm_packus_epi16(_mm_add_epi16(y0, c0.b), _mm_add_epi16(y1, c1.b));
    __m128i g = _mm_packus_epi16(_mm_sub_epi16(y0, c0.g), _mm_sub_epi16(y1, c1.g));
    __m128i r = _mm_packus_epi16(_mm_add_epi16(y0, c0.r), _mm_add_epi16(y1, c1.r));
    StoreBgr16(dst, b, g, r);
}

TS_SIMD void Grey(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; y += 2) {
        // One pack holds two lines: y in the low eight bytes and y + 1 in the high eight.
        __m128i v = _mm_packus_epi16(Load(blocks + y * 8), Load(blocks + y * 8 + 8));
        StoreBgr8(dst + y * kBandLineBytes, v, v, v);
        // StoreBgr8 takes its pixels from bytes 0...7, so the second line is moved down first.
        __m128i h = _mm_unpackhi_epi64(v, v);
        StoreBgr8(dst + (y + 1) * kBandLineBytes, h, h, h);
    }
}

TS_SIMD void Colour11(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; ++y) {
        Chroma c = ChromaTerms(blocks + 64 + y * 8, blocks + 128 + y * 8);
        __m128i l = Load(blocks + y * 8);
        // The second operand is only filler for the upper eight bytes, which are not stored.
        __m128i b = _mm_packus_epi16(_mm_add_epi16(l, c.b), l);
        __m128i g = _mm_packus_epi16(_mm_sub_epi16(l, c.g), l);
        __m128i r = _mm_packus_epi16(_mm_add_epi16(l, c.r), l);
        StoreBgr8(dst + y * kBandLineBytes, b, g, r);
    }
}

TS_SIMD void Colour21(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; ++y) {
        // Two luma blocks take 128 samples, so Cb starts there and Cr at 192. Each chroma sample
        // covers two pixels: Low serves the left block and High the right.
        Chroma c = ChromaTerms(blocks + 128 + y * 8, blocks + 192 + y * 8);
        Pixels16(dst + y * kBandLineBytes, Load(blocks + y * 8), Load(blocks + 64 + y * 8), Low(c), High(c));
    }
}

TS_SIMD void Colour22(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 16; y += 2) {
        // One chroma line serves two pixel lines, so its terms are formed once for both.
        Chroma c = ChromaTerms(blocks + 256 + (y / 2) * 8, blocks + 320 + (y / 2) * 8);
        Chroma lo = Low(c), hi = High(c);
        const std::int16_t* left = blocks + (y >> 3) * 128 + (y & 7) * 8;
        Pixels16(dst + y * kBandLineBytes, Load(left), Load(left + 64), lo, hi);
        Pixels16(dst + (y + 1) * kBandLineBytes, Load(left + 8), Load(left + 72), lo, hi);
    }
}

TS_SIMD void Colour41(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; ++y) {
        Chroma c = ChromaTerms(blocks + 256 + y * 8, blocks + 320 + y * 8);
        Chroma lo = Low(c), hi = High(c);
        std::uint8_t* p = dst + y * kBandLineBytes;
        // Each chroma sample covers four pixels, so the terms are doubled twice: Low(lo) holds
        // samples 0 and 1 four times each, High(lo) samples 2 and 3, and the `hi` pair samples
        // 4...7.
        Pixels16(p, Load(blocks + y * 8), Load(blocks + 64 + y * 8), Low(lo), High(lo));
        Pixels16(p + 48, Load(blocks + 128 + y * 8), Load(blocks + 192 + y * 8), Low(hi), High(hi));
    }
}

TS_SIMD void Rgb(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; y += 2) {
        // The planes are R, G and B already, so no chroma terms are needed and the pack does the
        // clamping, two lines at once.
        __m128i r = _mm_packus_epi16(Load(blocks + y * 8), Load(blocks + y * 8 + 8));
        __m128i g = _mm_packus_epi16(Load(blocks + 64 + y * 8), Load(blocks + 64 + y * 8 + 8));
        __m128i b = _mm_packus_epi16(Load(blocks + 128 + y * 8), Load(blocks + 128 + y * 8 + 8));
        StoreBgr8(dst + y * kBandLineBytes, b, g, r);
        StoreBgr8(dst + (y + 1) * kBandLineBytes, _mm_unpackhi_epi64(b, b), _mm_unpackhi_epi64(g, g),
                  _mm_unpackhi_epi64(r, r));
    }
}

} // namespace

// The order must match Layout, which is the index into this table.
void (*const kColourSimd[kLayoutCount])(const std::int16_t*, std::uint8_t*) = {
    Grey, Colour11, Colour21, Colour22, Colour41, Rgb,
};

} // namespace jpegdec

#else

namespace jpegdec {
// On other processors the entries are the portable routines, so the table can still be indexed by
// Layout.
void (*const kColourSimd[kLayoutCount])(const std::int16_t*, std::uint8_t*) = {
    kColourPortable[0], kColourPortable[1], kColourPortable[2], kColourPortable[3], kColourPortable[4],
    kColourPortable[5],
};
} // namespace jpegdec

#endif
