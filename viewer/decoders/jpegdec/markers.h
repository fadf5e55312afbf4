// The marker parser: walks the stream from SOI, reads the tables and the
// frame, answers info calls at the frame header and decodes the first scan.
//
// What it refuses, and with which result:
// - DEC_EARLY_END: the data ends, or a byte other than 0xFF stands where a marker
//   belongs; a segment length below 2, or a frame header shorter than its
//   components; EOI before any picture; DHP; entropy
//   data that runs out, holds a code no table has, or lacks the expected
//   restart marker.
// - DEC_BAD_MARKER: a marker it does not know (0xFF fill bytes before a marker too).
// - DEC_UNSUPPORTED: any frame but sequential Huffman (baseline or extended) of 8-bit
//   samples (progressive, lossless, hierarchical, arithmetic, 12-bit); sides of 0 (a height left to DNL) or
//   above 32767; component layouts other than grey, Y Cb Cr with luma 1x1,
//   2x1, 2x2 or 4x1 and 1x1 chroma, or R G B at 1x1; a second frame header;
//   a scan that does not carry every component (non-interleaved files), or
//   comes before the frame; table numbers above 3; quantiser precisions other
//   than 8 and 16 bits; tables used before they are defined.
// - DEC_TOO_MANY_TABLES: a Huffman table whose code counts do not fit their lengths, with
//   more than 256 symbols, or for which the table pools have no room.
#pragma once

#include <cstdint>

#include "viewer/decoders/jpegdec/decoder.h"

namespace jpegdec {

std::int16_t ParseStream(Decoder& d, const DecodeRequest& request);

} // namespace jpegdec
