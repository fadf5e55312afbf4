// The encoder manager "enc.dll" as the viewer binds it by name: the formats
// of every installed encoder library as one numbered list.
#pragma once

#include "viewer/encoders/encode_contract.h"

// Number of formats (0 when no encoder library is installed).
std::int16_t ImgEncNum();
// Extension of format `index` without the dot, or null outside 0 .. n - 1.
LPCSTR ImgEncExt(std::int16_t index);
// The format to write `name` in: the one whose extension matches, or the
// user's choice among several (the previous index is offered first); -1
// when the user cancels or there are no formats.
std::int16_t ImgEncType(HWND hwnd, LPCSTR name, std::int16_t previous);
// Runs format `index`'s procedure and returns its result.
std::int16_t ImgEncFunc(HWND hwnd, std::int16_t index, LPCSTR name, ENCODEGETPROC get, std::int16_t width,
                        std::int16_t height);

using IMGENCNUMPROC = std::int16_t (*)();
using IMGENCEXTPROC = LPCSTR (*)(std::int16_t);
using IMGENCTYPEPROC = std::int16_t (*)(HWND, LPCSTR, std::int16_t);
using IMGENCFUNCPROC = std::int16_t (*)(HWND, std::int16_t, LPCSTR, ENCODEGETPROC, std::int16_t, std::int16_t);
