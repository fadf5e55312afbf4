// The encoder's hot loop is built once per processor level: for the
// baseline processor, for processors with AVX2 (and the bit instructions
// that came with it) and for those with AVX-512 (twice the vector
// registers); the best one the processor can run is picked when the
// encoder first runs. The helpers the loop calls are inlined into each
// build. Every build gives the same bytes.
#pragma once

namespace ts::jpegenc {

enum class Level { kBaseline, kAvx2, kAvx512 };

} // namespace ts::jpegenc

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(TS_ONE_LEVEL_BUILD)
#define TS_LEVEL_BUILDS 1
#define TS_TARGET_AVX2 __attribute__((target("arch=x86-64-v3")))
#define TS_TARGET_AVX512 __attribute__((target("arch=x86-64-v4")))
#endif

// Keeps a helper inside each build of its caller.
#if defined(__GNUC__) || defined(__clang__)
#define TS_INLINE_IN_LEVELS inline __attribute__((always_inline))
#else
#define TS_INLINE_IN_LEVELS inline
#endif
