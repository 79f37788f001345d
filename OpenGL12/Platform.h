// The seam between the binding and the operating system: one implementation file per platform.
#pragma once

typedef void (*GlProc)();
typedef void* LibraryHandle;

LibraryHandle OpenSharedLibrary(const char* fileName);           // nullptr if it cannot be loaded
GlProc FindEntryPoint(LibraryHandle library, const char* name);  // nullptr if absent
void CloseSharedLibrary(LibraryHandle library);
const char* LastLibraryError();      // after a failed OpenSharedLibrary
void MaskFloatingPointExceptions();  // for the calling thread

// The file names GlBindingOpen loads.
extern const char* const DefaultGlLibraryName;
extern const char* const DefaultGluLibraryName;
