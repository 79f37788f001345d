/*
 * Takes the place of SDL's functions, with all their state in the one FakeSdl script: a test fills
 * it, runs the shell, then reads the calls logged there. Polling and waiting consume the same
 * event queue from the front, so an event taken by one is gone for the other, and reading the
 * clock can itself advance it.
 */
#include "FakeSdl.h"

SdlScript FakeSdl;

static SDL_Surface Surface;

void ResetFakeSdl()
{
    // Assigning a fresh script puts every field back to its default, so a field added with an
    // initializer is reset too.
    FakeSdl = SdlScript();
}

std::vector<std::string> SdlCallNames()
{
    std::vector<std::string> names;
    for (const SdlCall& call : FakeSdl.calls)
        names.push_back(call.name);
    return names;
}

SDL_Event KeyDownEvent(int sym)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    return event;
}

SDL_Event ResizeEvent(int w, int h)
{
    SDL_Event event = {};
    event.type = SDL_VIDEORESIZE;
    event.resize.w = w;
    event.resize.h = h;
    return event;
}

SDL_Event QuitEvent()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    return event;
}

SDL_Event ActiveEvent(int gain, int state)
{
    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = static_cast<Uint8>(gain);
    event.active.state = static_cast<Uint8>(state);
    return event;
}

SDL_Event SysWmEvent()
{
    SDL_Event event = {};
    event.type = SDL_SYSWMEVENT;
    return event;
}

SDL_Event PassEnd()
{
    SDL_Event event = {};
    event.type = SDL_NOEVENT;
    return event;
}

static void Log(const char* name, std::initializer_list<long long> args = {}, const char* text = nullptr)
{
    if (FakeSdl.log)
        FakeSdl.calls.push_back({ name, std::vector<long long>(args), text ? text : "" });
}

extern "C" {

int SDL_Init(Uint32 flags)
{
    Log("SDL_Init", { flags });
    return FakeSdl.initResult;
}

void SDL_Quit(void)
{
    Log("SDL_Quit");
}

char* SDL_GetError(void)
{
    // Points into the script's own string, so it holds only until error is next changed or reset.
    return const_cast<char*>(FakeSdl.error.c_str());
}

int SDL_GL_SetAttribute(SDL_GLattr attr, int value)
{
    Log("SDL_GL_SetAttribute", { attr, value });
    return 0;
}

void SDL_WM_SetCaption(const char* title, const char* icon)
{
    // The logged argument is 1 when no icon name was given, 0 otherwise.
    Log("SDL_WM_SetCaption", { icon == nullptr }, title);
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    Log("SDL_SetVideoMode", { width, height, bpp, flags });
    bool ok = true;
    if (!FakeSdl.videoModeResults.empty()) {
        ok = FakeSdl.videoModeResults.front();
        FakeSdl.videoModeResults.pop_front();
    }
    return ok ? &Surface : nullptr;
}

Uint32 SDL_GetTicks(void)
{
    Log("SDL_GetTicks");
    // The step shows from the next call on: with ticks 100 and ticksStep 16, calls return 100,
    // 116, 132.
    const Uint32 now = FakeSdl.ticks;
    FakeSdl.ticks += FakeSdl.ticksStep;
    return now;
}

int SDL_PollEvent(SDL_Event* event)
{
    if (FakeSdl.events.empty())
        return 0;
    *event = FakeSdl.events.front();
    FakeSdl.events.pop_front();
    // The marker is already off the queue here, so polling can resume after it: key, PassEnd, quit
    // gives 1, 0, 1, then 0.
    return event->type == SDL_NOEVENT ? 0 : 1;
}

// With nothing left in the script the wait fails, as SDL's does on an error, rather than block.
int SDL_WaitEvent(SDL_Event* event)
{
    Log("SDL_WaitEvent");
    // Markers go before the check for emptiness, so a queue holding only markers fails the wait
    // and leaves the clock alone.
    while (!FakeSdl.events.empty() && FakeSdl.events.front().type == SDL_NOEVENT)
        FakeSdl.events.pop_front();
    if (FakeSdl.events.empty())
        return 0;
    FakeSdl.ticks += FakeSdl.ticksPerWait;
    *event = FakeSdl.events.front();
    FakeSdl.events.pop_front();
    return 1;
}

Uint8* SDL_GetKeyState(int* numkeys)
{
    if (numkeys)
        *numkeys = SDLK_LAST;
    return FakeSdl.keyState;
}

void SDL_GL_SwapBuffers(void)
{
    Log("SDL_GL_SwapBuffers");
}
}
