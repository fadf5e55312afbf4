// "pcdlib.dll", the Photo CD access library: opens an image pac, picks one of
// its resolutions and hands back the picture as a packed 24-bit DIB in a
// global memory block (40-byte information header, no colour table, rows
// bottom-up, each padded to 4 bytes, pixels blue, green, red), turned upright
// as the pac's attributes say.
//
// Resolutions 1-3 are the levels the pac stores uncompressed. Resolutions 4
// and 5 (4Base, 16Base) are delivered from Base scaled up twice and four
// times, without the pac's compressed residuals: the size is right, the
// detail is that of Base.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

constexpr std::int16_t PCD_BASE16 = 1;   // 192 x 128
constexpr std::int16_t PCD_BASE4 = 2;    // 384 x 256
constexpr std::int16_t PCD_BASE = 3;     // 768 x 512, chosen by PCDopen
constexpr std::int16_t PCD_4BASE = 4;    // 1536 x 1024
constexpr std::int16_t PCD_16BASE = 5;   // 3072 x 2048

constexpr std::int16_t PCD_FORMAT_RGB24 = 2;  // the only output format

// Results of every entry.
constexpr std::int16_t PCD_OK = 0;
constexpr std::int16_t PCD_ERR_OPEN = 1;       // the file cannot be opened
constexpr std::int16_t PCD_ERR_NOT_PAC = 2;    // no image pac signature
constexpr std::int16_t PCD_ERR_HANDLE = 3;     // not an open handle, or none free
constexpr std::int16_t PCD_ERR_ARGUMENT = 4;   // resolution or format out of range, null pointer
constexpr std::int16_t PCD_ERR_NO_IMAGE = 5;   // the file does not hold the level whole
constexpr std::int16_t PCD_ERR_MEMORY = 6;     // the DIB could not be allocated

// At most this many pacs are open at once.
constexpr int kPcdMaxOpen = 8;

// path: a DOS path; *handle receives the pac's handle (1 and above).
std::int16_t PCDopen(LPCSTR path, WORD FAR* handle);
std::int16_t PCDsetResolution(WORD handle, std::int16_t resolution);
// left = top = 0, right = width, bottom = height of the picture as delivered.
std::int16_t PCDgetSize(WORD handle, RECT FAR* rect);
std::int16_t PCDsetFormat(WORD handle, std::int16_t format);
// reserved1, reserved2: pass 0. *dib receives the DIB's handle, 0 on failure;
// the caller frees it.
std::int16_t PCDloadImage(WORD handle, std::int16_t reserved1, std::int16_t reserved2, HGLOBAL FAR* dib);
std::int16_t PCDclose(WORD handle);
// The 24-bit format makes no palette, so there is none to free.
std::int16_t PCDfreePalette(HPALETTE palette);

using PCDOPENPROC = std::int16_t (*)(LPCSTR, WORD FAR*);
using PCDSETRESOLUTIONPROC = std::int16_t (*)(WORD, std::int16_t);
using PCDGETSIZEPROC = std::int16_t (*)(WORD, RECT FAR*);
using PCDSETFORMATPROC = std::int16_t (*)(WORD, std::int16_t);
using PCDLOADIMAGEPROC = std::int16_t (*)(WORD, std::int16_t, std::int16_t, HGLOBAL FAR*);
using PCDCLOSEPROC = std::int16_t (*)(WORD);
using PCDFREEPALETTEPROC = std::int16_t (*)(HPALETTE);
