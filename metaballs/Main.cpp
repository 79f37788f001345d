#include "AppShell.h"

#include "sdl/sdl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// SDL may rename main on some platforms, so it keeps SDL's own signature.
int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    RunProgram();
#ifdef __EMSCRIPTEN__
    // In a page, main returns here only where the program ended before its loop began, and
    // the return reaches nobody: the runtime ends, and the page hears of it, only through an exit.
    emscripten_force_exit(0);
#endif
    return 0;
}
