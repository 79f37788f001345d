// SDL 1.2, from the dependency's own header (classic SDL or sdl12-compat: the same interface).
#pragma once

#include <SDL/SDL.h>
