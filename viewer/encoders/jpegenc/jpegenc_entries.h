// The entry points of jpegenc, as hosts bind them by name: ENCODEJPEG (the
// format procedure), _ENCODEJPEG ("_EncodeJpeg", without a dialog, writing
// through the host's ENCODESAVE), the quantisation base get and set, the
// ratio dialog's procedure and the format table.
#pragma once

#include "viewer/encoders/encode_contract.h"

// Receives each flushed piece of the file; returns 0 to go on, else the
// value _ENCODEJPEG stops with.
using ENCODESAVEPROC = std::int16_t (*)(std::int16_t count, BYTE FAR* bytes);

// hwnd owns the ratio dialog.
std::int16_t ENCODEJPEG(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height);
// mode 0 grey, 1 colour 1x1, 2 colour 2x1, 3 colour 2x2; q = (scale * base + 5) / 10.
std::int16_t _ENCODEJPEG(ENCODESAVEPROC save, ENCODEGETPROC get, std::int16_t width, std::int16_t height,
                         std::int16_t mode, std::int16_t scale);
// 64 bytes each, zig-zag order; a null pointer leaves that table alone.
void SETQUANTIZATIONBASE(const BYTE FAR* luminance, const BYTE FAR* chrominance);
void GETQUANTIZATIONBASE(BYTE FAR* luminance, BYTE FAR* chrominance);
const ENCODETABLE FAR* IMAGEENCODETBL();

using SETQUANTIZATIONBASEPROC = void (*)(const BYTE FAR*, const BYTE FAR*);
using GETQUANTIZATIONBASEPROC = void (*)(BYTE FAR*, BYTE FAR*);
using _ENCODEJPEGPROC = std::int16_t (*)(ENCODESAVEPROC, ENCODEGETPROC, std::int16_t, std::int16_t, std::int16_t,
                                         std::int16_t);
