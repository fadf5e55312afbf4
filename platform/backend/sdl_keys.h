// Host keys to the system's virtual keys and scan codes.
#pragma once

#include <SDL.h>

namespace ts::backend {

// 0 for keys the system has no code for.
int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scan);
// The PC keyboard's scan code (set 1) of a host key, or 0.
int ScanCodeOf(SDL_Scancode scan);

} // namespace ts::backend
