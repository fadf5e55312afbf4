// The viewer's window: sizing to the picture, the title, scrolling, paints,
// size changes and the album messages.
#pragma once

#include "platform/win16.h"

namespace tesview {

constexpr const char* kViewerClass = "imgTesView";
constexpr const char* kAlbumClass = "manTesView";
constexpr const char* kListClass = "lstTesView";

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

struct Viewer;
struct PictureState;
struct DisplayState;
struct Box;

// Sends (or posts) WM_COMMAND id with lParam to the album window, when /C
// was given (the flags) and the album runs.
void NotifyAlbum(WORD flags, WPARAM id, LPARAM lParam, bool send);
// Sizes the window so its client is w x h (three tries), then the title.
void SizeWindowTo(HWND hwnd, Viewer& v, int w, int h);
// The first sizing (and after a turn): scroll bars for a picture larger
// than the screen, the window sized to the display size.
void InitialSizing(HWND hwnd, Viewer& v);
void UpdateTitle(HWND hwnd, const PictureState& picture, const DisplayState& display, const Box& box);
// The crop frame in the window (the DC's origin is the scroll position),
// grey with the dark-frame flag.
void DrawBoxFrame(HDC dc, const Box& box, WORD flags);

} // namespace tesview
