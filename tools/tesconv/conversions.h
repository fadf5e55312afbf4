// The three ways a picture goes from a decoder to an output file:
// - files of fixed rows take the decoded strips as they arrive;
// - encoders that pull from the top down take their rows from a band the
//   decoder, on its own thread, keeps ahead of them;
// - other encoders take the picture decoded whole.
// The first two hold a few strips however large the picture.
#pragma once

#include <string>

#include "tools/tesconv/output_formats.h"
#include "tools/tesconv/row_target.h"
#include "viewer/decoders/decode_contract.h"

// Decodes `dosInput` and writes `dosOutput`; 0 or the first failure's result.
// `rowDecoder`, when there is one, is the same decoder filling the band's
// rows in place.
std::int16_t ConvertPicture(IMAGEDECODEPROC decoder, ROWDECODEPROC rowDecoder, const std::string& dosInput,
    const OutputWriter& writer, const std::string& dosOutput);
