// What the clipboard peer (clip_peer_program.cpp) last read from or put on
// the clipboard, for the tests.
#pragma once

#include <vector>

#include "platform/kernel/types.h"

struct ClipPeerState {
    UINT format = 0; // CF_DIB or CF_BITMAP read, 0 when nothing was there
    int width = 0, height = 0;
    int bits = 0; // biBitCount of the DIB, bits per pixel of the bitmap
    int planes = 0; // of the bitmap
    bool palette = false;
    std::vector<DWORD> pixels; // COLORREF, top row first
    int reads = 0, puts = 0;
    COLORREF At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Commands the peer's window takes (WM_COMMAND): read what is there; put a
// 4 x 3 24-bit DIB of kPeerColour(x, y); put a DIB whose header claims a
// 64 x 64 picture in the block of the 4 x 3 one; put a 32-bit DIB; come to
// the front as the active program (as a click on its button in a task bar).
constexpr WPARAM kPeerRead = 1, kPeerPutDib = 2, kPeerPutBroken = 3, kPeerPutDib32 = 4, kPeerActivate = 5;
inline COLORREF PeerColour(int x, int y) { return COLORREF(RGB(40 * x + 10, 60 * y + 20, 200 - 30 * x)); }

ClipPeerState* ClipPeerStateOf();
