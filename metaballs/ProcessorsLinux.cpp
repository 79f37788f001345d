#include "Processors.h"

#include <sched.h>
#include <string.h>
#include <unistd.h>

// The affinity mask, not the machine's count: under taskset or a container's CPU set the
// process may use fewer processors than the machine has. A mask too large for cpu_set_t (over
// 1,024 processors) leaves the count of those online.
int UsableProcessorCount()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    return CPU_COUNT(&set);
}

static_assert(sizeof(ProcessorSet) == sizeof(cpu_set_t), "a ProcessorSet holds a cpu_set_t");

static cpu_set_t CpuSetOf(const ProcessorSet& set)
{
    cpu_set_t cpus;
    memcpy(&cpus, set.bits, sizeof cpus);
    return cpus;
}

// The system's number of processor `index` of the set, or -1.
static int CpuNumber(const cpu_set_t& cpus, int index)
{
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
        if (CPU_ISSET(cpu, &cpus) && index-- == 0)
            return cpu;
    return -1;
}

bool SaveThreadProcessors(ProcessorSet& set)
{
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return false;
    memcpy(set.bits, &cpus, sizeof cpus);
    return true;
}

bool KeepThreadOnProcessor(const ProcessorSet& set, int index)
{
    const int cpu = CpuNumber(CpuSetOf(set), index);
    if (cpu < 0)
        return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

void RestoreThreadProcessors(const ProcessorSet& set)
{
    const cpu_set_t cpus = CpuSetOf(set);
    sched_setaffinity(0, sizeof cpus, &cpus);
}

int ProcessorIndexNow(const ProcessorSet& set)
{
    const cpu_set_t cpus = CpuSetOf(set);
    const int now = sched_getcpu();
    int index = 0;
    for (int cpu = 0; cpu < now; cpu++)
        if (CPU_ISSET(cpu, &cpus))
            index++;
    return now >= 0 && CPU_ISSET(now, &cpus) ? index : 0;
}
