// Rows of a picture that a reader of whole B,G,R rows, going from the top
// down, fills where they lie: no buffer of the reader's own, and no copy
// from it, between the file and the rows.
#pragma once

#include <cstdint>

#include "viewer/decoders/decode_contract.h"

class RowTarget {
public:
    // Room for rows [y, y + n), each a line of 3 x width bytes: `rows` is
    // set to row y, and the call returns how many of the n rows follow it
    // there line after line (1 to n), the reader filling those before it
    // asks for the rest; 0 when the reader must stop (its decode then ends
    // with DEC_CANCELLED). The rows are delivered once the reader asks for
    // rows below them, or its decode ends well.
    virtual std::int32_t reserve(std::int32_t y, std::int32_t n, BYTE*& rows) = 0;

protected:
    ~RowTarget() = default;
};

// A reader that fills a RowTarget: the decode of `path`, DEC_OK or its
// failure.
using ROWDECODEPROC = std::int16_t (*)(LPCSTR path, RowTarget& target);
