// The contract between a host (the viewer, the embedder, tesconv) and the
// decoder libraries: one entry point, IMAGEDECODE, called once for the size
// and once to deliver the picture strip by strip to the host's DECODEPUT.
#pragma once

#include "platform/kernel/types.h"

// Bit 0: deliver pixels (else report the size); bit 1: thumbnail picture.
constexpr std::int16_t DECODE_INFO = 0;
constexpr std::int16_t DECODE_PIXELS = 1;
constexpr std::int16_t DECODE_THUMB_INFO = 2;
constexpr std::int16_t DECODE_THUMB_PIXELS = 3;

// Filled by the info modes.
struct DECODESIZE {
    std::int16_t width;
    std::int16_t height;
};

// Receives one block of 24-bit B,G,R lines, the top line first, lines
// lineBytes apart; the memory belongs to the decoder and lives only during the
// call. Returns 0 to go on; anything else stops the decode with that result.
using DECODEPUTPROC = std::int16_t (*)(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                                       std::int16_t lineBytes, BYTE FAR* bits);

// hwnd: the host's window (unused); path: the file (a DOS path); mode 0-3;
// arg: the DECODESIZE to fill (info modes) or the DECODEPUTPROC (decode modes).
using IMAGEDECODEPROC = std::int16_t (*)(HWND hwnd, LPCSTR path, std::int16_t mode, void FAR* arg);

// Result codes shared by decoders, encoders and hosts.
constexpr std::int16_t DEC_OK = 0;
constexpr std::int16_t DEC_BAD_MODE = 1;
constexpr std::int16_t DEC_NO_MEMORY = 8;
constexpr std::int16_t DEC_BAD_TAG = 13;
constexpr std::int16_t DEC_CANCELLED = 100;
constexpr std::int16_t DEC_EARLY_END = 102;
constexpr std::int16_t DEC_BAD_MARKER = 103;
constexpr std::int16_t DEC_UNSUPPORTED = 104;
constexpr std::int16_t DEC_TOO_MANY_TABLES = 106;
constexpr std::int16_t DEC_DISK_FULL = 107;
constexpr std::int16_t DEC_LINE_TOO_LONG = 110;
constexpr std::int16_t DEC_OPEN_FAILED = 111;
constexpr std::int16_t DEC_NO_PROC_INSTANCE = 114;
constexpr std::int16_t DEC_BUSY = 116;

// The bilingual message ("Japanese\x01English", code page 932) a host shows
// for a result, or null for DEC_OK, DEC_CANCELLED and codes without a message.
const char* DecodeResultMessage(std::int16_t code);
