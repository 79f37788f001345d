// The seam between the binding and the operating system: one implementation file per platform.
#pragma once

typedef void (*GlProc)();
typedef void* LibraryHandle;

LibraryHandle OpenSharedLibrary(const char* fileName);          // nullptr if it cannot be loaded
GlProc FindEntryPoint(LibraryHandle library, const char* name); // nullptr if absent
void CloseSharedLibrary(LibraryHandle library);
const char* LastLibraryError();                                 // after a failed OpenSharedLibrary
void MaskFloatingPointExceptions();                             // for the calling thread
int UsableProcessorCount();                                     // those this process may run on

// What a thread may run on, as SaveThreadProcessors found it; its processors are numbered from
// 0 in the system's order. Restoring it undoes KeepThreadOnProcessor.
struct ProcessorSet
{
    unsigned long long bits[16];
};
bool SaveThreadProcessors(ProcessorSet& set);                   // the calling thread's
bool KeepThreadOnProcessor(const ProcessorSet& set, int index); // the calling thread on that one
void RestoreThreadProcessors(const ProcessorSet& set);          // the calling thread's again
int ProcessorIndexNow(const ProcessorSet& set);                 // running the calling thread; 0 if unknown

// The file names GlBindingOpen loads.
extern const char* const DefaultGlLibraryName;
extern const char* const DefaultGluLibraryName;
