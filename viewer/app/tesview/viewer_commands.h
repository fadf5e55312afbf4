// The viewer's menu commands, dispatched on (id & 0xFF00); the low byte
// carries the print depth, the mirror or turn type and the clipboard depth.
#pragma once

#include "platform/win16.h"

namespace tesview {

constexpr UINT CM_SAVE = 256;
constexpr UINT CM_PRINT = 512;  // 513 monochrome, 536 colour
constexpr UINT CM_QUIT = 1024;
constexpr UINT CM_ABOUT = 1280;
constexpr UINT CM_FIT = 1536;
constexpr UINT CM_ASPECT = 1792;
constexpr UINT CM_ORIGINAL = 2048;
constexpr UINT CM_CUT = 2304;
constexpr UINT CM_EDIT = 2560;  // 2560-2563
constexpr UINT CM_CLIPBOARD = 3584;
constexpr UINT CM_FRAME = 3840;
constexpr UINT CM_DEPTH = 4096;  // 4097-4120

struct Viewer;

void OnCommand(HWND hwnd, Viewer& v, UINT id);
void OnInitMenu(HMENU menu, const Viewer& v);

// The command line of the viewer that shows the crop region: the program's
// own path and "/handle,left,top,width,height" (numbers only).
std::string CropCommandLine(const std::string& programPath, int handle, int left, int top, int width, int height);

// Save: asks for a name, lets the encoder manager choose and write the
// format into a temporary file beside the target, and puts it in place
// only when the whole file was written.
void SaveCommand(HWND hwnd, Viewer& v);
// The clipboard and printing, through dibenc's packed DIB of the box.
void ClipboardCommand(HWND hwnd, Viewer& v);
void PrintCommand(HWND hwnd, Viewer& v, int depth);
void AboutCommand(HWND hwnd, const Viewer& v);
// The host side of the encoders: the box's pixels from the display image.
std::int16_t ENCODEGET(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                       BYTE FAR* bits);

} // namespace tesview
