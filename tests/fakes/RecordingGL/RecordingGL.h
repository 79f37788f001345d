// The record kept by the recording GL and GLU libraries: one row per call, in call order.
#pragma once

// Calls past this many are counted, not kept.
const int RecordedCallCapacity = 1 << 18;

// The name is copied: the GLU half that made a call may be unloaded before the record is read.
struct GlCall
{
    char name[24];
    double args[4];
};

extern "C" {
typedef int (*RecordedGlCallsProc)(const GlCall** calls);
typedef void (*ClearRecordedGlCallsProc)();
}
