// The packed-DIB structures the image core and the imaging libraries read
// and write.
//
// The classic structures come from the graphics engine's header; their byte
// layout is the file's (the block is written to disk unchanged). The row
// stride, header sizes and compression values are the shared DIB layout's
// (platform/gdi/dib_layout.h), kept with the graphics engine that
// computes them too.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

#include "platform/gdi/dib_layout.h"
#include "platform/gdi/gdi.h"

static_assert(sizeof(BITMAPINFOHEADER) == 40, "the information header is 40 bytes on disk");
static_assert(sizeof(RGBQUAD) == 4, "a colour table entry is 4 bytes on disk");

namespace ts::dib {

// Pictures are counted in 16-bit integers everywhere.
constexpr std::int64_t kMaxDimension = 32767;

} // namespace ts::dib
