// The DIB reader behind TDib::ReadFile, over any byte source.
#pragma once

#include "common/imaging/bounded_reader.h"
#include "editor/core/TDib.h"

namespace ts::dib {

// Fills the empty `dib` from a BMP file or a bare packed DIB. 1 on success,
// 0 on failure. Sizes, offsets and counts from the source are checked before
// anything is allocated: a picture wider or taller than 32767 pixels, a
// compression that does not fit the bit count, a colour table the source
// does not hold (more than 256 entries, or more than fit before the pixels or
// the end), or pixel data reaching past the end of the source is refused.
int ReadDib(TDib& dib, ts::imaging::ByteSource& src);

} // namespace ts::dib
