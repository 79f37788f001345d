// Preloaded into the real program by StartupTime.sh: notes how long each message box stood on
// the screen waiting for its answer, and at the first buffer swap prints the wall-clock time
// and that waiting, then ends the process. Start-up cost = first frame - launch - waiting.
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

static double Now()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static double BoxShownAt;
static double Waiting;

extern "C" int XMapRaised(Display* display, Window window)
{
    static auto real = reinterpret_cast<int (*)(Display*, Window)>(dlsym(RTLD_NEXT, "XMapRaised"));
    const int result = real(display, window);
    BoxShownAt = Now();
    return result;
}

extern "C" int XDestroyWindow(Display* display, Window window)
{
    static auto real = reinterpret_cast<int (*)(Display*, Window)>(dlsym(RTLD_NEXT, "XDestroyWindow"));
    if (BoxShownAt > 0) {
        Waiting += Now() - BoxShownAt;
        BoxShownAt = 0;
    }
    return real(display, window);
}

extern "C" void SDL_GL_SwapBuffers(void)
{
    static auto real = reinterpret_cast<void (*)(void)>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    real();
    std::fprintf(stderr, "first-frame %.6f waiting %.6f\n", Now(), Waiting);
    _exit(0);
}
