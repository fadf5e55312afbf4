// The entry points of rgbenc: the three raw RGB format procedures and the
// format table.
#pragma once

#include "viewer/encoders/encode_contract.h"

std::int16_t RGBDOTENCODE(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t RGBLINEENCODE(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t RGBPLANEENCODE(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
const ENCODETABLE FAR* IMAGEENCODETBL();
