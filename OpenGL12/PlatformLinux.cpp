#include "Platform.h"

#if defined(__x86_64__) || defined(__i386__)
#include "MaskX86.h"
#endif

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

// x86-64 does its float arithmetic in SSE but keeps the x87 unit for long double: both get the
// masks. Elsewhere the floating-point environment does the same.
void MaskFloatingPointExceptions()
{
#if defined(__x86_64__) || defined(__i386__)
    MaskX86FloatingPoint();
#else
    fedisableexcept(FE_ALL_EXCEPT);
    fesetround(FE_TONEAREST);
#endif
}
