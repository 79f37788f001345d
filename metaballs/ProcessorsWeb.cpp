// The processors in a web page: the page runs on the browser's one thread for it, so the frame
// worker never starts and the frame is computed on that thread, as on a one-processor machine.
#include "Processors.h"

int UsableProcessorCount()
{
    return 1;
}

bool SaveThreadProcessors(ProcessorSet&)
{
    return false;
}

bool KeepThreadOnProcessor(const ProcessorSet&, int)
{
    return false;
}

void RestoreThreadProcessors(const ProcessorSet&)
{}

int ProcessorIndexNow(const ProcessorSet&)
{
    return 0;
}
