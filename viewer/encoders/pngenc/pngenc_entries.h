// The entry points of pngenc: the three PNG format procedures and the
// format table.
#pragma once

#include "viewer/encoders/encode_contract.h"

std::int16_t PNGENCODEGREY(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t PNGENCODE8(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t PNGENCODEF(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
const ENCODETABLE FAR* IMAGEENCODETBL();
