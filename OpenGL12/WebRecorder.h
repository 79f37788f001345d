// The page's record of the program's GL calls (WebRecorder.cpp), which the page's test sets
// beside the native program's.
#pragma once

#include "Platform.h"

// Called as GL is opened: asks the page whether it records (Module.recordCalls), and only then
// takes the record's memory.
void StartRecordingIfAsked();
// The entry to hand out for one the program calls: wrapped in its recorder while the page
// records, else the entry itself.
GlProc RecordedEntry(const char* name, GlProc entry);
