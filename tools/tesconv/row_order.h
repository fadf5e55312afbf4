// Byte order of 24-bit rows: the decoders deliver B, G, R; some files keep
// R, G, B.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

// Copies `pixels` pixels from src to dst with red and blue swapped. dst may
// be src itself (a swap in place); otherwise the two must not overlap.
void SwapRedBlue(const BYTE* src, BYTE* dst, std::size_t pixels);
