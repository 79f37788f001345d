// The record kept by the recording GL and GLU libraries: one row per call (GlCall, in
// OpenGL12/CalledEntries.h), in call order.
#pragma once

#include "OpenGL12/CalledEntries.h"

extern "C" {
typedef int (*RecordedGlCallsProc)(const GlCall** calls);
typedef void (*ClearRecordedGlCallsProc)();
// Called by the GLU half too, so that one record holds both halves' calls in their order.
void RecordGlCall(const char* name, double a, double b, double c, double d);
}

// Each entry a function of its own name that records the call.
#define RECORDING_FUNCTION(slot, params, args, a, b, c, d) \
    void APIENTRY slot params                              \
    {                                                      \
        RecordGlCall(#slot, a, b, c, d);                   \
    }
