// SDL 1.2, from the dependency's own header (classic SDL or sdl12-compat: the same interface).
#pragma once

#include <SDL/SDL.h>

#ifdef __EMSCRIPTEN__
// The web toolchain's SDL has SDL 1.2's SDL_GetKeyState but leaves it out of its header.
extern "C" Uint8* SDL_GetKeyState(int* numkeys);
#endif
