// The frame worker starts only where a second processor can run it, keeps one processor for
// each thread only where there are exactly two, and however often it is started and stopped,
// every frame arrives whole and in the single-thread frame's order.
#include "FrameWorker.h"
#include "RecordedFrames.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>

#include <cstdlib>
#include <set>

class FrameWorker : public RecordingGlTest
{};

TEST_F(FrameWorker, StartsOnlyWhereASecondProcessorMayRunIt)
{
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
    const std::vector<GlCall> expected = SurfaceCalls(6660);
    ASSERT_GT(expected.size(), 0u);
    for (int run = 0; run < 200; run++) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        START_FRAME_WORKER_OR_SKIP();
        ExpectSameCalls(SurfaceCalls(6660), expected);
        if (run % 2 == 1)
            ExpectSameCalls(SurfaceCalls(6660), expected);
        StopFrameWorker();
    }
}

// The first `count` processors of `all`.
static cpu_set_t FirstProcessors(const cpu_set_t& all, int count)
{
    cpu_set_t first;
    CPU_ZERO(&first);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&first) < count; cpu++)
        if (CPU_ISSET(cpu, &all))
            CPU_SET(cpu, &first);
    return first;
}

static std::set<pid_t> ThreadIds()
{
    std::set<pid_t> ids;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ids.insert(static_cast<pid_t>(std::atoi(entry->d_name)));
        closedir(tasks);
    }
    return ids;
}

static cpu_set_t ProcessorsOf(pid_t thread)
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    EXPECT_EQ(sched_getaffinity(thread, sizeof cpus, &cpus), 0);
    return cpus;
}

static bool SameProcessors(const cpu_set_t& a, const cpu_set_t& b)
{
    return CPU_EQUAL(&a, &b);
}

// On two processors each thread keeps one of them, the GL thread lets go of its own around a
// new video mode, and a stop gives it both back; on three nothing is kept.
TEST_F(FrameWorker, KeepsAProcessorForEachThreadOnExactlyTwo)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const std::vector<GlCall> expected = SurfaceCalls(6660);
    for (int count : { 2, 3 }) {
        SCOPED_TRACE(testing::Message() << count << " processors");
        if (CPU_COUNT(&all) < count)
            GTEST_SKIP() << "this machine lets the process use fewer than " << count << " processors";
        const cpu_set_t usable = FirstProcessors(all, count);
        ASSERT_EQ(sched_setaffinity(0, sizeof usable, &usable), 0);
        const std::set<pid_t> before = ThreadIds();
        ASSERT_TRUE(StartFrameWorker());
        // A frame: the worker has run its start by the end of it.
        ExpectSameCalls(SurfaceCalls(6660), expected);
        const cpu_set_t gl = ProcessorsOf(0);
        // The threads started since, the worker and any of a sanitizer's: the processors they
        // may run on, of each.
        std::vector<cpu_set_t> started;
        for (pid_t id : ThreadIds())
            if (!before.count(id))
                started.push_back(ProcessorsOf(id));
        ASSERT_GE(started.size(), 1u);
        if (count == 2) {
            ASSERT_EQ(CPU_COUNT(&gl), 1);
            cpu_set_t other;
            CPU_XOR(&other, &usable, &gl);
            int onTheOther = 0;
            for (const cpu_set_t& cpus : started)
                onTheOther += SameProcessors(cpus, other);
            EXPECT_EQ(onTheOther, 1) << "the worker, alone on the other processor";
            FreeGlThreadProcessor();
            EXPECT_TRUE(SameProcessors(ProcessorsOf(0), usable));
            KeepGlThreadProcessor();
            EXPECT_TRUE(SameProcessors(ProcessorsOf(0), gl));
            ExpectSameCalls(SurfaceCalls(6660), expected);
        } else {
            EXPECT_TRUE(SameProcessors(gl, usable));
            for (const cpu_set_t& cpus : started)
                EXPECT_TRUE(SameProcessors(cpus, usable));
        }
        StopFrameWorker();
        EXPECT_TRUE(SameProcessors(ProcessorsOf(0), usable));
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    }
}
