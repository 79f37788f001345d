#include "FrameWorker.h"

#include "Planes.h"
#include "Processors.h"
#include "TriangleRing.h"
#include "metaballs.h"

#include "OpenGL12/Platform.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

// What the two threads sleep on. Allocated once by StartFrameWorker and freed by StopFrameWorker:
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

// Each on a cache line of its own: a store by one thread then costs the other one miss, and
// no store to a neighbour disturbs the line the GL thread watches while it waits.
// GL thread to worker: frames started so far, and the end.
alignas(CacheLineBytes) static std::atomic<uint32_t> FramesStarted;
alignas(CacheLineBytes) static std::atomic<bool> Quit;
// Worker to GL thread: twice the triangles of this frame in the ring, plus 1 once the frame is
// finished. GL thread to worker: the triangles sent.
alignas(CacheLineBytes) static std::atomic<uint32_t> Progress;
alignas(CacheLineBytes) static std::atomic<int32_t> TrianglesSent;
// 1 while a thread sleeps on its condition variable (SleepUntil), so that the other takes the
// lock and wakes it only then.
alignas(CacheLineBytes) static std::atomic<int> WorkerAsleep;
alignas(CacheLineBytes) static std::atomic<int> GlAsleep;

// Both threads evaluate point planes, claimed in order: the worker as its cells need them, the
// GL thread while it has nothing to send. A plane is done for frame f when its entry holds f.
alignas(CacheLineBytes) static std::atomic<int32_t> PlanesClaimed;
alignas(CacheLineBytes) static std::atomic<uint32_t> PlaneDone[LatticeAxis];
static const int GlLane = 0;
static const int WorkerLane = 1;

// On exactly two processors the GL thread and the worker keep one each. Left free, the two
// trade places now and then, and at the swap the kernel then tends to wake both of a software
// GL's rasterizer threads onto the processor the worker has just left while the other idles:
// the frame takes up to a third longer. Kept in place, the rasterizer threads settle on one
// processor each. With a third processor the kernel finds an idle one for each, and nothing is
// kept. Set by StartFrameWorker before the worker starts, read by both.
static bool KeepsProcessors;
static ProcessorSet Processors;
static int GlThreadProcessor;

// The triangles of the frame, written by the worker a row of cells at a time and sent by the GL
// thread; Progress and TrianglesSent say which are which.
static TriangleRecord TriangleRing[RingTriangles];

// The worker's own: its last look at TrianglesSent in this frame.
alignas(CacheLineBytes) static int32_t SentSeen;

// A pause between two looks at shared memory, which lets the other thread's store arrive.
static inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// The one way either thread sleeps: under the lock, with its flag up, until `ready` holds.
// The sleeper raises its flag, then looks at what it waits for; the waker (Wake) stores that,
// then looks at the flag. Both touch the flag with a read-modify-write, so one of the two comes
// after the other and sees its side: the waker sees the flag up, or the sleeper sees the store.
// A sequentially consistent store and load would do as much by the language's rules, but
// qemu-user, running a weakly ordered processor's code on x86, lets a load pass the store
// before it, and both threads then slept for good.
template <typename Ready>
static void SleepUntil(std::atomic<int>& asleep, std::condition_variable& wake, Ready ready)
{
    std::unique_lock<std::mutex> hold(HandOver->lock);
    asleep.exchange(1);
    wake.wait(hold, ready);
    asleep.store(0);
}

// The other thread's side of SleepUntil, once it has stored what the sleeper waits for.
static void Wake(std::atomic<int>& asleep, std::condition_variable& wake)
{
    if (asleep.fetch_add(0) != 0) {
        const std::lock_guard<std::mutex> hold(HandOver->lock);
        wake.notify_one();
    }
}

// Called by either thread: evaluates the next plane nobody has claimed; false when none is left.
static bool EvaluateNextPlane(uint32_t frame, int lane)
{
    if (PlanesClaimed.load(std::memory_order_relaxed) > LatticeSize)
        return false;
    const int i = PlanesClaimed.fetch_add(1, std::memory_order_relaxed);
    if (i > LatticeSize)
        return false;
    EvaluatePlane(i, lane);
    PlaneDone[i].store(frame, std::memory_order_release);
    return true;
}

// Positions count from the frame's start and never wrap, so written - SentSeen triangles wait to
// be sent. SentSeen is the worker's last look at TrianglesSent, which only grows: a stale look
// errs on the side of waiting, never of overwriting.
static bool RingHasRoom(int32_t written, int32_t room)
{
    return written + room - SentSeen <= RingTriangles;
}

// Called by ComputeFrame before each row of cells.
static void MakeRingRoom(int32_t written, int32_t room)
{
    if (RingHasRoom(written, room))
        return;
    SentSeen = TrianglesSent.load(std::memory_order_acquire);
    if (RingHasRoom(written, room))
        return;
    // What the plane has so far goes to the GL thread first, so that the room is sure to come.
    Progress.store(static_cast<uint32_t>(written) * 2);
    Wake(GlAsleep, HandOver->glWake);
    SleepUntil(WorkerAsleep, HandOver->workerWake, [&] {
        SentSeen = TrianglesSent.load();
        return RingHasRoom(written, room);
    });
}

// One frame on the worker: plane i of cells once point planes i and i + 1 are done, whoever
// evaluated them; while the GL thread evaluates one, the worker goes on to the next.
static void ComputeFrame(uint32_t frame)
{
    const int n = LatticeSize;
    int32_t written = 0;
    SentSeen = 0;
    for (int i = 0; i < n; i++) {
        for (int p = i; p <= i + 1; p++)
            while (PlaneDone[p].load(std::memory_order_acquire) != frame)
                if (!EvaluateNextPlane(frame, WorkerLane))
                    CpuRelax();
        BeginCellPlane(i);
        for (int j = 0; j < n; j++) {
            MakeRingRoom(written, RowTriangles(n));
            written = RecordCellRow(i, j, TriangleRing, written);
        }
        Progress.store(static_cast<uint32_t>(written) * 2 + (i == n - 1 ? 1 : 0));
        Wake(GlAsleep, HandOver->glWake);
    }
}

// Runs from StartFrameWorker to StopFrameWorker; `frames` is FramesStarted as it stood before
// the thread was made, which the GL thread may advance before this one first runs.
static void RunFrameWorker(uint32_t frames)
{
    // The floating-point set-up is the thread's own: the same as the GL thread's, so that the
    // worker's results are the single-thread frame's to the bit, and no division traps.
    MaskFloatingPointExceptions();
    if (KeepsProcessors)
        KeepThreadOnProcessor(Processors, 1 - GlThreadProcessor);
    for (;;) {
        SleepUntil(WorkerAsleep, HandOver->workerWake, [&] { return Quit.load() || FramesStarted.load() != frames; });
        if (Quit.load())
            return;
        frames++;
        ComputeFrame(frames);
    }
}

bool StartFrameWorker()
{
    if (HandOver)
        return true;
    const int processors = UsableProcessorCount();
    if (processors < 2)
        return false;
    HandOver = new FrameHandOver;
    Quit.store(false);
    KeepsProcessors = processors == 2 && SaveThreadProcessors(Processors);
    GlThreadProcessor = KeepsProcessors ? ProcessorIndexNow(Processors) : 0;
    try {
        HandOver->thread = std::thread(RunFrameWorker, FramesStarted.load());
    } catch (const std::system_error&) {
        // No thread to be had: the frame runs on this one.
        delete HandOver;
        HandOver = nullptr;
        KeepsProcessors = false;
        return false;
    }
    KeepGlThreadProcessor();
    return true;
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
    FreeGlThreadProcessor();
    KeepsProcessors = false;
}

void FreeGlThreadProcessor()
{
    if (KeepsProcessors)
        RestoreThreadProcessors(Processors);
}

void KeepGlThreadProcessor()
{
    if (KeepsProcessors)
        KeepThreadOnProcessor(Processors, GlThreadProcessor);
}

bool FrameWorkerRunning()
{
    return HandOver != nullptr;
}

// Called by StartFrameSurface: the worker starts on the frame.
static void StartFrameWork()
{
    BeginField();
    // The worker wrote nothing since it finished the last frame, which SendFrameTriangles saw.
    Progress.store(0, std::memory_order_relaxed);
    TrianglesSent.store(0, std::memory_order_relaxed);
    PlanesClaimed.store(0, std::memory_order_relaxed);
    FramesStarted.fetch_add(1);
    Wake(WorkerAsleep, HandOver->workerWake);
}

// Called by SendFrameTriangles when the ring holds nothing more to send and no plane is left to
// evaluate: a spin of some tens of microseconds, then sleep.
static const int SpinLimit = 2048;
static uint32_t WaitForProgress(uint32_t seen)
{
    uint32_t progress;
    for (int spin = 0; spin < SpinLimit; spin++) {
        CpuRelax();
        progress = Progress.load(std::memory_order_acquire);
        if (progress != seen)
            return progress;
    }
    SleepUntil(GlAsleep, HandOver->glWake, [&] { return (progress = Progress.load()) != seen; });
    return progress;
}

// Called by SendFrameSurface: every triangle of the frame, as the worker finishes them.
static void SendFrameTriangles()
{
    const uint32_t frame = FramesStarted.load(std::memory_order_relaxed);
    int32_t sent = 0;
    for (;;) {
        const uint32_t seen = static_cast<uint32_t>(sent) * 2;
        uint32_t progress = Progress.load(std::memory_order_acquire);
        if (progress == seen) {
            if (EvaluateNextPlane(frame, GlLane))
                continue;
            progress = WaitForProgress(seen);
        }
        const int32_t ready = static_cast<int32_t>(progress >> 1);
        SendTriangles(TriangleRing, sent, ready);
        sent = ready;
        if (progress & 1)
            return;
        TrianglesSent.store(sent);
        Wake(WorkerAsleep, HandOver->workerWake);
    }
}

void StartFrameSurface()
{
    if (HandOver)
        StartFrameWork();
    else
        EvaluateField();
}

void SendFrameSurface()
{
    if (HandOver)
        SendFrameTriangles();
    else
        DrawCells();
}
