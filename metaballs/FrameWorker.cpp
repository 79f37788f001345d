#include "FrameWorker.h"

#include "metaballs.h"

#include "OpenGL12/Platform.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

// What the two threads wait on. Allocated once by StartFrameWorker and freed by StopFrameWorker:
// a process that ends on another path (Xlib's handler of a lost display calls exit) must not
// run the destructor of a condition variable the worker is blocked on, which waits for it.
struct FrameHandOver
{
    std::mutex lock;
    std::condition_variable workerWake;
    std::condition_variable glWake;
    std::thread thread;
};
static FrameHandOver* HandOver;

// GL thread to worker: frames started so far, and the end.
static std::atomic<uint32_t> FramesStarted;
static std::atomic<bool> Quit;
// Worker to GL thread: twice the triangles of this frame in the ring, plus 1 once the frame is
// finished. GL thread to worker: the triangles sent.
static std::atomic<uint32_t> Progress;
static std::atomic<int32_t> TrianglesSent;
// Set by each thread while it sleeps on its condition variable, so that the other takes the
// lock and wakes it only then.
static std::atomic<bool> WorkerAsleep;
static std::atomic<bool> GlAsleep;

// The worker's last look at TrianglesSent in this frame: the ring is free up to it plus
// RingTriangles.
static int32_t SentSeen;

static void Wake(const std::atomic<bool>& asleep, std::condition_variable& wake)
{
    if (asleep.load()) {
        const std::lock_guard<std::mutex> hold(HandOver->lock);
        wake.notify_one();
    }
}

static void Publish(uint32_t progress)
{
    Progress.store(progress);
    Wake(GlAsleep, HandOver->glWake);
}

// Called by RecordCellPlane before each row of cells.
void WaitForRingRoom(int32_t written, int32_t count)
{
    if (written + count - SentSeen <= RingTriangles)
        return;
    SentSeen = TrianglesSent.load(std::memory_order_acquire);
    if (written + count - SentSeen <= RingTriangles)
        return;
    // Everything written can go to GL, so the room is sure to come.
    Publish(static_cast<uint32_t>(written) * 2);
    std::unique_lock<std::mutex> hold(HandOver->lock);
    WorkerAsleep.store(true);
    while (written + count - (SentSeen = TrianglesSent.load()) > RingTriangles)
        HandOver->workerWake.wait(hold);
    WorkerAsleep.store(false);
}

// One frame on the worker: point plane i + 2 is evaluated before plane i of cells, whose cases
// need the classification of point planes i and i + 1, and that of plane i + 1 is written
// while the divisions of plane i + 2 run (or, at the end, by EndField).
static void ComputeFrame()
{
    const int n = LatticeSize;
    int32_t written = 0;
    SentSeen = 0;
    BeginField();
    EvaluatePlane(0);
    EvaluatePlane(1);
    for (int i = 0; i < n; i++) {
        if (i + 2 <= n)
            EvaluatePlane(i + 2);
        else
            EndField();
        written = RecordCellPlane(i, written);
        Publish(static_cast<uint32_t>(written) * 2 + (i == n - 1 ? 1 : 0));
    }
}

static void RunFrameWorker()
{
    // The floating-point set-up is the thread's own: the same as the GL thread's, so that the
    // worker's results are the single-thread frame's to the bit, and no division traps.
    MaskFloatingPointExceptions();
    uint32_t frames = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(HandOver->lock);
            WorkerAsleep.store(true);
            while (!Quit.load() && FramesStarted.load() == frames)
                HandOver->workerWake.wait(hold);
            WorkerAsleep.store(false);
            if (Quit.load())
                return;
        }
        frames++;
        ComputeFrame();
    }
}

bool StartFrameWorker()
{
#ifdef METABALLS_SINGLE_THREAD
    return false;
#else
    if (HandOver)
        return true;
    if (UsableProcessorCount() < 2)
        return false;
    HandOver = new FrameHandOver;
    Quit.store(false);
    FramesStarted.store(0);
    try {
        HandOver->thread = std::thread(RunFrameWorker);
    } catch (const std::system_error&) {
        // No thread to be had: the frame runs on this one.
        delete HandOver;
        HandOver = nullptr;
        return false;
    }
    return true;
#endif
}

void StopFrameWorker()
{
    if (!HandOver)
        return;
    {
        const std::lock_guard<std::mutex> hold(HandOver->lock);
        Quit.store(true);
    }
    HandOver->workerWake.notify_one();
    HandOver->thread.join();
    delete HandOver;
    HandOver = nullptr;
}

bool FrameWorkerRunning()
{
    return HandOver != nullptr;
}

void StartFrameWork()
{
    // The worker wrote nothing since it finished the last frame, which SendFrameTriangles saw.
    Progress.store(0, std::memory_order_relaxed);
    TrianglesSent.store(0, std::memory_order_relaxed);
    FramesStarted.fetch_add(1);
    Wake(WorkerAsleep, HandOver->workerWake);
}

// A pause between two looks at shared memory, which lets the other thread's store arrive.
static inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Called by SendFrameTriangles when the ring holds nothing more to send. The worker is mostly
// ahead, and a wait is short: a spin of some tens of microseconds before sleeping.
static const int SpinLimit = 4096;
__attribute__((noinline)) static uint32_t WaitForProgress(uint32_t seen)
{
    for (int spin = 0; spin < SpinLimit; spin++) {
        CpuRelax();
        const uint32_t progress = Progress.load(std::memory_order_acquire);
        if (progress != seen)
            return progress;
    }
    std::unique_lock<std::mutex> hold(HandOver->lock);
    GlAsleep.store(true);
    uint32_t progress;
    while ((progress = Progress.load()) == seen)
        HandOver->glWake.wait(hold);
    GlAsleep.store(false);
    return progress;
}

void SendFrameTriangles()
{
    int32_t sent = 0;
    for (;;) {
        const uint32_t seen = static_cast<uint32_t>(sent) * 2;
        uint32_t progress = Progress.load(std::memory_order_acquire);
        if (progress == seen)
            progress = WaitForProgress(seen);
        const int32_t ready = static_cast<int32_t>(progress >> 1);
        SendTriangles(sent, ready);
        sent = ready;
        if (progress & 1)
            return;
        TrianglesSent.store(sent);
        Wake(WorkerAsleep, HandOver->workerWake);
    }
}
