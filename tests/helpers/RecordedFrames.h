// The recording GL as the tests use it: opened through the binding, its record read, compared
// and cleared; a frame's surface recorded; the frame worker started or the test skipped.
#pragma once

#include "FrameWorker.h"
#include "Processors.h"
#include "RecordingGL/RecordingGL.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

void OpenRecordingGl();
std::vector<GlCall> RecordedCalls();
std::vector<std::string> CallNames();
void ClearRecordedCalls();
// The same calls with the same arguments, to the bit, in the same order.
void ExpectSameCalls(const std::vector<GlCall>& actual, const std::vector<GlCall>& expected);

// The frame's surface at clock t, recorded: the field step and the draw pass, by the frame
// worker where one runs.
std::vector<GlCall> SurfaceCalls(double t);

// The fixture of the tests that draw through the recording GL: that opened and the scene at its
// start; after each test the frame worker stopped and GL closed.
class RecordingGlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OpenRecordingGl();
        ResetScene();
    }
    void TearDown() override
    {
        StopFrameWorker();
        GlBindingClose();
    }
};

// Starts the frame worker, or skips the test where the process may use one processor only (the
// suite run so covers the single-thread frame wherever a test of the worker's would run).
#define START_FRAME_WORKER_OR_SKIP()                                                \
    do {                                                                            \
        if (UsableProcessorCount() < 2)                                             \
            GTEST_SKIP() << "this machine lets the process use one processor only"; \
        ASSERT_TRUE(StartFrameWorker());                                            \
    } while (0)
