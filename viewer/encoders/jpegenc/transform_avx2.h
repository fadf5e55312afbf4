// The forward transform and quantisation of two blocks at once, written
// out for processors with AVX2 (transform_avx2.cpp), for the encoder's
// builds for such processors. Every build gives the same bytes.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TS_HAVE_TRANSFORM_AVX2 1

namespace ts::jpegenc::avx2 {

// The transform of the blocks whose line y starts at first + y * stride
// and second + y * stride, quantised with the reciprocals `pair` (the
// quantiser's table, each line twice) and `dc`, into two blocks in natural
// order with their non-zero AC bits in zig-zag order. Only for processors
// with AVX2, BMI2 and FMA.
void TransformPair(const std::int16_t* first, const std::int16_t* second, int stride, const std::int16_t (&pair)[8][16],
    std::int16_t dc, std::int16_t* naturalFirst, std::int16_t* naturalSecond, std::uint64_t& nonzeroFirst,
    std::uint64_t& nonzeroSecond);

} // namespace ts::jpegenc::avx2

#endif
