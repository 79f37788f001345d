#include "Processors.h"

#include <windows.h>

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
