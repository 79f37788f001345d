// A GL library that draws nothing: every entry the program calls records its name and
// arguments. Tests open it by file name through the real binding, so loading is tested too.
#include "RecordingGL.h"

static GlCall Calls[RecordedCallCapacity];
static int CallCount;

extern "C" {

void RecordGlCall(const char* name, double a, double b, double c, double d)
{
    KeepCall(Calls, CallCount, name, a, b, c, d);
}

int RecordedGlCalls(const GlCall** calls)
{
    *calls = Calls;
    return CallCount;
}

void ClearRecordedGlCalls()
{
    CallCount = 0;
}

CALLED_GL_ENTRIES(RECORDING_FUNCTION)
}
