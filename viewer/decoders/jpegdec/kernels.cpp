/*
 * Builds the sets of routines and picks one for the running processor. Each set and each processor
 * test is a function-local static, so the test runs once and later calls return the same answer.
 * FastestKernels tries AVX2, then SSSE3, and falls back on the portable set, which needs no test.
 */
#include "viewer/decoders/jpegdec/kernels.h"

#include "viewer/decoders/jpegdec/colour.h"
#include "viewer/decoders/jpegdec/idct.h"

namespace jpegdec {

const Kernels& PortableKernels()
{
    static const Kernels k{IdctPortable, nullptr,
                           {kColourPortable[0], kColourPortable[1], kColourPortable[2], kColourPortable[3],
                            kColourPortable[4], kColourPortable[5]}};
    return k;
}

const Kernels* SimdKernels()
{
#if defined(__x86_64__) || defined(__i386__)
    static const Kernels k{IdctSimd, nullptr, {kColourSimd[0], kColourSimd[1], kColourSimd[2], kColourSimd[3], kColourSimd[4], kColourSimd[5]}};
    static const bool supported = __builtin_cpu_supports("ssse3");
    return supported ? &k : nullptr;
#else
    return nullptr;
#endif
}

const Kernels* Avx2Kernels()
{
#if defined(__x86_64__) || defined(__i386__)
    static const Kernels k{IdctSimd, IdctPairAvx2, {kColourAvx2[0], kColourAvx2[1], kColourAvx2[2], kColourAvx2[3], kColourAvx2[4], kColourAvx2[5]}};
    // Single blocks still go through IdctSimd in this set, so SSSE3 is tested as well as AVX2.
    static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("ssse3");
    return supported ? &k : nullptr;
#else
    return nullptr;
#endif
}

const Kernels& FastestKernels()
{
    if (const Kernels* k = Avx2Kernels()) return *k;
    if (const Kernels* k = SimdKernels()) return *k;
    return PortableKernels();
}

} // namespace jpegdec
