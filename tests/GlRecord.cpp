/*
 * Loads the recording GL, points the program's binding at it and hands its record to tests as
 * copied vectors. Its accessors are looked up by name on each use, so opening must come first:
 * while the library is not loaded, reading gives an empty list and clearing does nothing.
 */
#include "GlRecord.h"

#include "FrameWorker.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

static void* RecorderSymbol(const char* name)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so a lookup never
    // loads it by itself. The dlclose below drops just that extra reference; the symbol stays
    // valid while another handle is held.
    void* library = dlopen(RECORDING_GL_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    void* symbol = dlsym(library, name);
    dlclose(library);
    return symbol;
}

void OpenRecordingGl()
{
    // Held for the whole test run, so that the record outlives the binding's own close.
    static void* const keepLoaded = dlopen(RECORDING_GL_PATH, RTLD_NOW);
    ASSERT_NE(keepLoaded, nullptr) << dlerror();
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
    EXPECT_LE(count, 1 << 18) << "the recorder overflowed";
    return std::vector<GlCall>(calls, calls + std::min(count, 1 << 18));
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

void ComputeAndSendFrame(bool withWorker)
{
    if (withWorker) {
        StartFrameWork();
        SendFrameTriangles();
    } else {
        EvaluateField();
        DrawCells();
    }
}
