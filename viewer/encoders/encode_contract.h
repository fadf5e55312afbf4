// The contract between a host and the encoder libraries: each library lists
// its formats in the table IMAGEENCODETBL returns; each format's procedure
// pulls the picture from the host through ENCODEGET and writes the file.
#pragma once

#include "platform/kernel/types.h"

// Copies the block of h lines of w pixels at (x, y) of the offered picture
// into bits, top line first, lines lineBytes apart, B,G,R. Returns 0 to go on.
using ENCODEGETPROC = std::int16_t (*)(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                                       std::int16_t lineBytes, BYTE FAR* bits);

// hwnd: owner of any dialog the format shows; path: the output file (DOS
// path); get: the host's callback; width, height: the offered picture.
// Returns DEC_OK (also when the user cancels a dialog: no file),
// DEC_NO_MEMORY, DEC_DISK_FULL, DEC_OPEN_FAILED, or a non-zero ENCODEGET
// result.
using ENCODEPROC = std::int16_t (*)(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width,
                                    std::int16_t height);

struct ENCODEFORMAT {
    const char FAR* extension;  // without the dot: "JPG", "BMP", "RGB", "PIC", "P"
    const char FAR* name;       // bilingual display name
    ENCODEPROC encode;
};

// Lives in the encoder library's static data.
struct ENCODETABLE {
    std::int16_t count;
    const ENCODEFORMAT FAR* formats;  // `count` entries
};

using IMAGEENCODETBLPROC = const ENCODETABLE FAR* (*)();
