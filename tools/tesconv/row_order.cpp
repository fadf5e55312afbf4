#include "tools/tesconv/row_order.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TS_SWAP_SSSE3 1
#endif

namespace {

void SwapPlain(const BYTE* src, BYTE* dst, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i, src += 3, dst += 3) {
        const BYTE b = src[0], g = src[1], r = src[2];
        dst[0] = r, dst[1] = g, dst[2] = b;
    }
}

#ifdef TS_SWAP_SSSE3
// Five pixels a 16-byte shuffle. Byte 15 is the next pixel's first, kept
// as it is: the next step (15 bytes on) or the plain tail writes it again.
// Each step's bytes are loaded before the step before it stores: in place,
// a load overlapping the store just made would wait for it.
__attribute__((target("ssse3"))) void SwapSsse3(const BYTE* src, BYTE* dst, std::size_t pixels)
{
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    std::size_t i = 0;
    if (pixels >= 6) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        for (; i + 11 <= pixels; i += 5) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i + 15));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * i), _mm_shuffle_epi8(v, swap));
            v = next;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * i), _mm_shuffle_epi8(v, swap));
        i += 5;
    }
    SwapPlain(src + 3 * i, dst + 3 * i, pixels - i);
}
#endif

} // namespace

void SwapRedBlue(const BYTE* src, BYTE* dst, std::size_t pixels)
{
#ifdef TS_SWAP_SSSE3
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) return SwapSsse3(src, dst, pixels);
#endif
    SwapPlain(src, dst, pixels);
}
