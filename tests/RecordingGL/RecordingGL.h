// The record kept by the recording GL and GLU libraries: one row per call, in call order.
#pragma once

struct GlCall
{
    const char* name;
    double args[4];
};

extern "C" {
typedef int (*RecordedGlCallsProc)(const GlCall** calls);
typedef void (*ClearRecordedGlCallsProc)();
}
