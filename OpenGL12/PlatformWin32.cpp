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

// The process's affinity mask, which start /affinity and job objects narrow.
int UsableProcessorCount()
{
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        return 1;
    int count = 0;
    for (; process != 0; process &= process - 1)
        count++;
    return count;
}

// A process in one processor group, as this one is, has at most 64 processors: the first word.
static DWORD_PTR MaskOf(const ProcessorSet& set)
{
    return static_cast<DWORD_PTR>(set.bits[0]);
}

// A thread's own mask cannot be read, only replaced; a new thread starts with the process's.
bool SaveThreadProcessors(ProcessorSet& set)
{
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        return false;
    set = ProcessorSet();
    set.bits[0] = process;
    return true;
}

bool KeepThreadOnProcessor(const ProcessorSet& set, int index)
{
    for (DWORD_PTR mask = MaskOf(set); mask != 0; mask &= mask - 1)
        if (index-- == 0)
            return SetThreadAffinityMask(GetCurrentThread(), mask & ~(mask - 1)) != 0;
    return false;
}

void RestoreThreadProcessors(const ProcessorSet& set)
{
    SetThreadAffinityMask(GetCurrentThread(), MaskOf(set));
}

int ProcessorIndexNow(const ProcessorSet& set)
{
    const DWORD now = GetCurrentProcessorNumber();
    const DWORD_PTR mask = MaskOf(set);
    if (now >= sizeof mask * 8 || !(mask >> now & 1))
        return 0;
    int index = 0;
    for (DWORD_PTR below = mask & ((static_cast<DWORD_PTR>(1) << now) - 1); below != 0; below &= below - 1)
        index++;
    return index;
}
