// Preloaded by the display tests: the library named in HIDE_LIBRARY cannot be loaded, and the
// loader says so in its own words.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

extern "C" void* dlopen(const char* fileName, int flags)
{
    typedef void* (*DlopenProc)(const char*, int);
    static DlopenProc realDlopen = reinterpret_cast<DlopenProc>(dlsym(RTLD_NEXT, "dlopen"));
    const char* hidden = std::getenv("HIDE_LIBRARY");
    if (fileName && hidden && std::strcmp(fileName, hidden) == 0)
        return realDlopen("/nonexistent/hidden-by-test/library.so", flags);
    return realDlopen(fileName, flags);
}
