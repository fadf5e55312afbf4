// The entry points of webpenc: the lossy format (with its quality dialog),
// the lossless format, the format table, and the encode without a dialog
// for hosts that know the quality (tesconv).
#pragma once

#include "viewer/encoders/encode_contract.h"

std::int16_t WEBPENCODE(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
std::int16_t WEBPENCODELOSSLESS(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
// quality 0-100, or -1 for lossless.
std::int16_t _ENCODEWEBP(LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height, std::int16_t quality);
using _ENCODEWEBPPROC = std::int16_t (*)(
    LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height, std::int16_t quality);
const ENCODETABLE FAR* IMAGEENCODETBL();
