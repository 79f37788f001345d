// A scripted SDL for the shell's tests: every call is logged, results and events come from
// the script.
#pragma once

#include "sdl/sdl.h"

#include <deque>
#include <string>
#include <vector>

struct SdlCall
{
    std::string name;
    std::vector<long long> args;
    std::string text;
};

struct SdlScript
{
    int initResult = 0;
    std::deque<bool> videoModeResults;  // empty: every mode succeeds
    Uint32 ticks = 0;
    Uint32 ticksStep = 0;  // added after every SDL_GetTicks
    // Polled between frames, waited for while minimized. A PassEnd() marker ends one pass's
    // polling (the queue looks empty once); a wait passes over it.
    std::deque<SDL_Event> events;
    Uint32 ticksPerWait = 0;  // added before every event SDL_WaitEvent returns
    Uint8 keyState[SDLK_LAST] = {};
    std::string error = "no error";
    bool log = true;  // off: calls are not logged, so the fake allocates nothing
    std::vector<SdlCall> calls;
};

extern SdlScript FakeSdl;

void ResetFakeSdl();
std::vector<std::string> SdlCallNames();
SDL_Event KeyDownEvent(int sym);
SDL_Event ResizeEvent(int w, int h);
SDL_Event QuitEvent();
SDL_Event ActiveEvent(int gain, int state);
SDL_Event PassEnd();
SDL_Event SysWmEvent();
