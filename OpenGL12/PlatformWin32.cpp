#include "Platform.h"

#include "MaskX86.h"

#include <windows.h>

#include <cstdio>

const char* const DefaultGlLibraryName = "OpenGL32.dll";
const char* const DefaultGluLibraryName = "GLU32.dll";

static char LoaderError[512] = "";

LibraryHandle OpenSharedLibrary(const char* fileName)
{
    HMODULE library = LoadLibraryA(fileName);
    if (!library) {
        const DWORD code = GetLastError();
        char message[400] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, message,
                       sizeof message, nullptr);
        std::snprintf(LoaderError, sizeof LoaderError, "error %lu %s", static_cast<unsigned long>(code), message);
    }
    return reinterpret_cast<LibraryHandle>(library);
}

GlProc FindEntryPoint(LibraryHandle library, const char* name)
{
    return reinterpret_cast<GlProc>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseSharedLibrary(LibraryHandle library)
{
    FreeLibrary(static_cast<HMODULE>(library));
}

const char* LastLibraryError()
{
    return LoaderError;
}

// All six exceptions masked, round to nearest, 64-bit x87 significand: the x87 control word
// 0x133F, and on x64 the SSE control register too.
void MaskFloatingPointExceptions()
{
    MaskX86FloatingPoint();
}
