// The application shell: start-up dialogs, the SDL surface, the main loop and shutdown.
#pragma once

#include "sdl/sdl.h"

#include <cstdint>

extern uint32_t VideoFlags;
extern uint32_t StartTicks;
// True from SDL's word that the application is no longer active (minimized) until it is again.
extern bool Minimized;

const int StartWidth = 640;
const int StartHeight = 480;
const uint32_t WindowVideoFlags = SDL_OPENGL | SDL_RESIZABLE;
const uint32_t FullScreenVideoFlags = SDL_OPENGL | SDL_FULLSCREEN;
#ifndef __EMSCRIPTEN__
static_assert(WindowVideoFlags == 0x00000012 && FullScreenVideoFlags == 0x80000002, "SDL 1.2's video flags");
#else
// The web toolchain's SDL 1.2 numbers its flags as its SDL 1.3 base does, and reads them so.
static_assert(WindowVideoFlags == 0x05000000 && FullScreenVideoFlags == 0x04800000, "the web SDL's video flags");
#endif
static_assert(SDLK_ESCAPE == 27 && SDLK_s == 115 && SDLK_w == 119 && SDLK_MINUS == 45 && SDLK_PLUS == 43,
              "SDL 1.2's key symbols");

extern const char* const WindowCaption;
extern const char* const HelpText;

void RunProgram();
void SetGlAttributes();
void SetupView(int32_t width, int32_t height);
void DrawFrame();
void HandleDisplayKey(int32_t sym);
void ShutdownProgram();

// One turn of the main loop: the clock, the frame, the events, and while Minimized the wait.
// Returns true when the program is done.
bool LoopTurn();
// One pass of the main loop after the frame: drains the event queue, then looks at the held
// Escape key. Returns true when the program is done.
bool HandleEvents();
// Called after HandleEvents while Minimized: waits for events, handling each, until the window
// is restored or the program is done. Returns true when it is done.
bool WaitWhileMinimized();
// The smoothed clock: half way from ElapsedMs towards the ticks since StartTicks.
void UpdateClock();
// A camera angle in degrees, ms / divisor reduced to one turn before it becomes a float.
float CameraAngle(uint32_t ms, double divisor);
