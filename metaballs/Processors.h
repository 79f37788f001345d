// The processors a thread may run on, for the frame worker: how many the process may use, and
// keeping a thread on one of them. One implementation file per platform.
#pragma once

int UsableProcessorCount();  // those this process may run on

// What a thread may run on, as SaveThreadProcessors found it; its processors are numbered from
// 0 in the system's order. Restoring it undoes KeepThreadOnProcessor.
struct ProcessorSet
{
    unsigned long long bits[16];
};
bool SaveThreadProcessors(ProcessorSet& set);                    // the calling thread's
bool KeepThreadOnProcessor(const ProcessorSet& set, int index);  // the calling thread on that one
void RestoreThreadProcessors(const ProcessorSet& set);           // the calling thread's again
int ProcessorIndexNow(const ProcessorSet& set);                  // running the calling thread; 0 if unknown
