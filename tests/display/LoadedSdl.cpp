// Run by the display suite: the version of the SDL 1.2 library the loader finds here, in the
// library's own words. Classic SDL 1.2 says 1.2.15; sdl12-compat counts from 1.2.50.
#include <dlfcn.h>

#include <cstdio>

struct LinkedVersion
{
    unsigned char major, minor, patch;
};

int main()
{
    void* sdl = dlopen("libSDL-1.2.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    typedef const LinkedVersion* (*LinkedVersionProc)();
    const LinkedVersionProc linked = reinterpret_cast<LinkedVersionProc>(dlsym(sdl, "SDL_Linked_Version"));
    if (!linked) {
        std::fprintf(stderr, "libSDL-1.2.so.0 has no SDL_Linked_Version\n");
        return 1;
    }
    const LinkedVersion* version = linked();
    std::printf("%d.%d.%d\n", version->major, version->minor, version->patch);
    return 0;
}
