// The entry points of dibenc: the seven format procedures, the packed DIB in
// memory for the clipboard and printing ("EncodeBitmapM"), the format table.
#pragma once

#include "viewer/encoders/encode_contract.h"

std::int16_t BITMAPENCODE1(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t BITMAPENCODE4(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t BITMAPENCODE8(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t BITMAPENCODE15(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t BITMAPENCODE16(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t BITMAPENCODEF(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t BITMAPENCODE32(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);

// depth 1, 4, 8, 15, 16, 24 or 32. Returns a movable block holding the
// packed DIB (information header, bit-field masks at depth 16, palette,
// rows bottom-up), owned by the caller, or 0 (no memory, bad arguments,
// a non-zero ENCODEGET result).
HGLOBAL ENCODEBITMAPM(std::int16_t depth, std::int16_t width, std::int16_t height, ENCODEGETPROC get);
using ENCODEBITMAPMPROC = HGLOBAL (*)(std::int16_t depth, std::int16_t width, std::int16_t height, ENCODEGETPROC get);

const ENCODETABLE FAR* IMAGEENCODETBL();
