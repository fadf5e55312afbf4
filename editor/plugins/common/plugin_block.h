// The 320-byte parameter block the editor hands a function or filter
// library (a zero-filled movable global block, by its handle), and the
// messages of the calling protocol. Handles and coordinates are 16-bit,
// colours 32-bit, little-endian, at fixed offsets.
#pragma once

#include <cstdint>

#include "platform/kernel/memory.h"
#include "platform/kernel/types.h"

namespace ts::plugin {

constexpr DWORD kBlockBytes = 320;

// The entry's messages: start (its pointer: the caller's scratch word), one
// step (its word: the step number), and end (its word: 1 when the steps
// completed, 0 when cancelled or failed; its pointer: the result word).
constexpr UINT kStart = 100;
constexpr UINT kEnd = 200;
constexpr UINT kStep = 300;
// Step answers beside a percentage: done, and failed.
constexpr std::int16_t kDone = 100;
constexpr std::int16_t kFailed = -1;
// A start answer that asks for the progress dialog to be shown.
constexpr std::int16_t kShowProgress = 1;

// The entry every library exports under ordinal 2.
using PluginEntryProc = std::int16_t (*)(HWND dialog, UINT message, HGLOBAL block, WORD word, void FAR* pointer);
// A video-capture library's entry: the frame window object in, a DIB out.
using CaptureEntryProc = HGLOBAL (*)(void FAR* frame);

struct Rect16 {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};
struct Point16 {
    std::int16_t x = 0, y = 0;
};

// The block's fields, as one record.
struct Block {
    HWND frame = 0;
    HWND document = 0;
    WORD value = 0; // command identifier, mode or operation number
    HGLOBAL image = 0; // the document's packed DIB
    HGLOBAL mask = 0; // its 8-bit mask, or 0
    Rect16 rect; // the box to work on, inside the image
    WORD bytesPerPixel = 3; // 1 grey, 3 RGB, 4 CMYK (K, Y, M, C)
    Point16 quad[3]; // rotation: quad[0..1]; gradient: quad[0..2]
    DWORD fore = 0, back = 0;
    char ini[13] = {}; // the editor's INI file name
    HGLOBAL pattern = 0; // pattern fill: the pattern's DIB, or 0
};

// Reads or writes the block behind a handle; false when it cannot be locked
// or is smaller than 320 bytes.
bool ReadBlock(HGLOBAL handle, Block& block);
bool WriteBlock(HGLOBAL handle, const Block& block);

} // namespace ts::plugin
