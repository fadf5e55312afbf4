// The colour step: Y, Cb, Cr samples to B,G,R bytes, chroma replicated over
// the pixels it covers, each channel clamped on its own to 0...255.
#pragma once

#include <cstdint>

#include "viewer/decoders/jpegdec/kernels.h"

namespace jpegdec {

// The portable and the vector routines, indexed by Layout.
extern void (*const kColourPortable[kLayoutCount])(const std::int16_t*, std::uint8_t*);
extern void (*const kColourSimd[kLayoutCount])(const std::int16_t*, std::uint8_t*);
extern void (*const kColourAvx2[kLayoutCount])(const std::int16_t*, std::uint8_t*);

} // namespace jpegdec
