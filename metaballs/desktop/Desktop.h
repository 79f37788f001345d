// The desktop the program's window lives on, one implementation file per platform.
#pragma once

#include "sdl/sdl.h"

#include <cstddef>
#include <cstdint>

// Called before SDL starts: true, with why in text, where no desktop display can be reached (on
// X11: DISPLAY unset, or naming a display that cannot be opened), so that SDL is never left to
// fall back to a terminal, a framebuffer or an off-screen surface nobody sees.
bool DesktopUnreachable(char* text, size_t size);

// Called once SDL's window exists: gives it the packaged icon where the platform takes one
// from the program rather than from its executable.
void SetWindowIcon();

// Called once SDL's window exists: where the window system tells more of the window's state than
// SDL does, SDL is asked to hand those words on as SDL_SYSWMEVENT.
void WatchWindowState();
// For an SDL_SYSWMEVENT: 1 when it says the window is now minimized, 0 when shown again, -1 when
// it says neither.
int MinimizedByWindowSystem(const SDL_Event& event);

// The icon at several sizes, each as width, height and ARGB pixels (the layout of _NET_WM_ICON).
extern const uint32_t WindowIconData[];
extern const int WindowIconLength;
