// The frame worker starts only where a second processor can run it, and however often it is
// started and stopped, every frame arrives whole and in the single-thread frame's order.
#include "FrameWorker.h"
#include "GlRecord.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstring>

// The calls of the field step and the draw pass at clock t, with the worker or without.
static std::vector<GlCall> FrameCalls(double t, bool worker)
{
    AnimateBalls(t);
    ClearRecordedCalls();
    if (worker) {
        StartFrameWork();
        SendFrameTriangles();
    } else {
        EvaluateField();
        DrawCells();
    }
    return RecordedCalls();
}

static void ExpectSameCalls(const std::vector<GlCall>& actual, const std::vector<GlCall>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t c = 0; c < actual.size(); c++) {
        ASSERT_STREQ(actual[c].name, expected[c].name) << "call " << c;
        ASSERT_EQ(std::memcmp(actual[c].args, expected[c].args, sizeof actual[c].args), 0) << "call " << c;
    }
}

class FrameWorker : public testing::Test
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

TEST_F(FrameWorker, StartsOnlyWhereASecondProcessorMayRunIt)
{
    if (!FrameWorkerBuilt) {
        EXPECT_FALSE(StartFrameWorker()) << "built without the frame worker";
        EXPECT_FALSE(FrameWorkerRunning());
        return;
    }
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "this machine lets the process use one processor only";
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const bool startedOnOne = StartFrameWorker();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_FALSE(startedOnOne);
    EXPECT_FALSE(FrameWorkerRunning());

    EXPECT_TRUE(StartFrameWorker());
    EXPECT_TRUE(StartFrameWorker()) << "a second start keeps the one worker";
    EXPECT_TRUE(FrameWorkerRunning());
    StopFrameWorker();
    EXPECT_FALSE(FrameWorkerRunning());
    StopFrameWorker();
}

// A frame handed over the moment the worker is made, before its thread first runs, and a stop
// right after a frame: the hand-overs a start-up or a shutdown could lose.
TEST_F(FrameWorker, FramesRightAfterAStartAndBeforeAStopArriveWhole)
{
    if (!FrameWorkerBuilt)
        GTEST_SKIP() << "built without the frame worker";
    const std::vector<GlCall> expected = FrameCalls(6660, false);
    ASSERT_GT(expected.size(), 0u);
    for (int run = 0; run < 200; run++) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        ASSERT_TRUE(StartFrameWorker());
        ExpectSameCalls(FrameCalls(6660, true), expected);
        if (run % 2 == 1)
            ExpectSameCalls(FrameCalls(6660, true), expected);
        StopFrameWorker();
    }
}
