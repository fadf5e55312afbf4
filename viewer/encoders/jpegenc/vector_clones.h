// Marks a hot function to be compiled three times, for the baseline
// processor, for processors with AVX2 (and the bit instructions that came
// with it) and for those with AVX-512 (twice the vector registers, so the
// fused loop keeps its blocks out of memory), with the best one the
// processor can run picked when the library loads. The loops inside are
// plain C++ written for the vectoriser; every build gives the same bytes.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(TS_NO_VECTOR_CLONES)
#define TS_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define TS_VECTOR_CLONES
#endif

// Keeps a helper inside the clones of its caller.
#if defined(__GNUC__) || defined(__clang__)
#define TS_INLINE_IN_CLONES inline __attribute__((always_inline))
#else
#define TS_INLINE_IN_CLONES inline
#endif
