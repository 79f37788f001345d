#include "AppShell.h"

#include "sdl/sdl.h"

// SDL may rename main on some platforms, so it keeps SDL's own signature.
int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    RunProgram();
    return 0;
}
