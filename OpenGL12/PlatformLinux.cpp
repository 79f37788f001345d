#include "Platform.h"

#include <dlfcn.h>
#include <fenv.h>

const char* const DefaultGlLibraryName = "libGL.so.1";
const char* const DefaultGluLibraryName = "libGLU.so.1";

static const char* LoaderError = "";

LibraryHandle OpenSharedLibrary(const char* fileName)
{
    LibraryHandle library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        LoaderError = error ? error : "unknown loader error";
    }
    return library;
}

GlProc FindEntryPoint(LibraryHandle library, const char* name)
{
    return reinterpret_cast<GlProc>(dlsym(library, name));
}

void CloseSharedLibrary(LibraryHandle library)
{
    dlclose(library);
}

const char* LastLibraryError()
{
    return LoaderError;
}

// x86-64 does its float arithmetic in SSE but keeps the x87 unit for long double, so both get
// the same masks: all six exceptions, round to nearest, 64-bit x87 significand.
void MaskFloatingPointExceptions()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned short x87 = 0x133F;
    __asm__ __volatile__("fldcw %0" : : "m"(x87));
#if defined(__SSE__)
    unsigned int mxcsr;
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr | 0x1F80u) & ~0x6000u;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
#endif
#else
    fedisableexcept(FE_ALL_EXCEPT);
    fesetround(FE_TONEAREST);
#endif
}
