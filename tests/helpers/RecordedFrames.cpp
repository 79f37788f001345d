/*
 * Gives tests a copy of the calls kept by the recording library, which stays loaded through a
 * handle separate from the binding's. The readers and the clearing look up the library's exports
 * through that handle, so they work whether or not the binding is open.
 */
#include "RecordedFrames.h"

#include "FrameWorker.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"
#include "OpenGL12/Platform.h"

#include <gtest/gtest.h>

#include <cstring>

// Held for the whole test run, so that the record outlives the binding's own close.
static LibraryHandle Recorder;

static GlProc RecorderSymbol(const char* name)
{
    if (!Recorder)
        Recorder = OpenSharedLibrary(RECORDING_GL_PATH);
    return Recorder ? FindEntryPoint(Recorder, name) : nullptr;
}

void OpenRecordingGl()
{
    // A failed ASSERT returns from this function only; the caller carries on.
    ASSERT_NE(RecorderSymbol("RecordedGlCalls"), nullptr) << LastLibraryError();
    ASSERT_TRUE(GlBindingOpenFrom(RECORDING_GL_PATH, RECORDING_GLU_PATH)) << GlBindingError();
    ClearRecordedCalls();
}

std::vector<GlCall> RecordedCalls()
{
    auto recorded = reinterpret_cast<RecordedGlCallsProc>(RecorderSymbol("RecordedGlCalls"));
    if (!recorded)
        return {};
    const GlCall* calls = nullptr;
    const int count = recorded(&calls);
    EXPECT_LE(count, RecordedCallCapacity) << "the recorder overflowed";
    // Copied, so a later clear leaves the result intact; the clamp keeps an overflowed count from
    // reading past the record.
    return std::vector<GlCall>(calls, calls + std::min(count, RecordedCallCapacity));
}

std::vector<std::string> CallNames()
{
    std::vector<std::string> names;
    for (const GlCall& call : RecordedCalls())
        names.push_back(call.name);
    return names;
}

void ClearRecordedCalls()
{
    auto clear = reinterpret_cast<ClearRecordedGlCallsProc>(RecorderSymbol("ClearRecordedGlCalls"));
    if (clear)
        clear();
}

void ExpectSameCalls(const std::vector<GlCall>& actual, const std::vector<GlCall>& expected)
{
    // Equal sizes first, since the loop indexes both vectors by the actual one's length.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t c = 0; c < actual.size(); c++) {
        ASSERT_STREQ(actual[c].name, expected[c].name) << "call " << c;
        // Bytes, not values: 0.0 and -0.0 differ here.
        ASSERT_EQ(std::memcmp(actual[c].args, expected[c].args, sizeof actual[c].args), 0) << "call " << c;
    }
}

std::vector<GlCall> SurfaceCalls(double t)
{
    AnimateBalls(t);
    // Cleared after the animation step, so only the surface's two steps are returned.
    ClearRecordedCalls();
    StartFrameSurface();
    SendFrameSurface();
    return RecordedCalls();
}
