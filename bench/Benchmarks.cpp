// Per-frame costs of the field step, the draw pass and a whole frame, each beside its floor:
// the divisions the field cannot avoid, and the GL calls a frame cannot avoid.
#include "AppShell.h"
#include "FrameWorker.h"
#include "Planes.h"
#include "metaballs.h"

#include "EmptyGl.h"
#include "OpenGL12/OpenGL12.h"
#include "SceneAtSize.h"
#include "sdl/sdl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

// The clock values every figure is taken over: 0 to 20 s in steps of 37 ms.
static const uint32_t SweepStep = 37;
static const uint32_t SweepEnd = 20000;

static uint32_t NextTime(uint32_t t)
{
    t += SweepStep;
    return t > SweepEnd ? 0 : t;
}

static void FieldStep(benchmark::State& state)
{
    StartSceneAtSize(static_cast<int>(state.range(0)));
    uint32_t t = 0;
    for (auto _ : state) {
        AnimateBalls(t);
        EvaluateField();
        benchmark::ClobberMemory();
        t = NextTime(t);
    }
}
BENCHMARK(FieldStep)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same 3 (N+1)^3 float divisions as the field step, and nothing else.
static void DivisionFloor(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int count = 3 * (n + 1) * (n + 1) * (n + 1);
    static float Denominators[3 * LatticeAxis * LatticeAxis * LatticeAxis];
    static float Quotients[3 * LatticeAxis * LatticeAxis * LatticeAxis];
    for (int d = 0; d < count; d++)
        Denominators[d] = 0.5f + (d % 97) * 0.01f;
    float numerator = 0.09f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(numerator);
        for (int d = 0; d < count; d++)
            Quotients[d] = numerator / Denominators[d];
        benchmark::DoNotOptimize(Quotients);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DivisionFloor)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);

// A GL slot holds an entry of the benchmarks' own while one of these is alive, and its own after.
template <typename Entry>
struct SlotHeld
{
    Entry& slot;
    const Entry own;
    SlotHeld(Entry& held, Entry entry) : slot(held), own(held)
    {
        slot = entry;
    }
    ~SlotHeld()
    {
        slot = own;
    }
};
// clang-format off
#define HOLD_SLOT(slot, entry) const SlotHeld<decltype(slot)> held_##slot{ slot, entry }
// clang-format on

// The polygoniser's two GL entries go to empty functions while one of these is alive.
struct EmptyGl
{
    HOLD_SLOT(glColor3f, EmptyColor3f);
    HOLD_SLOT(glVertex3fv, CountVertex3fv);
};

// Every cell through the polygoniser, with GL calls going to empty functions.
static void DrawPass(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    StartSceneAtSize(n);
    const EmptyGl empty;
    EmptyVertices = 0;
    uint32_t t = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AnimateBalls(t);
        EvaluateField();
        state.ResumeTiming();
        DrawCells();
        t = NextTime(t);
        frames++;
    }
    state.counters["triangles"] = benchmark::Counter(double(EmptyVertices) / 3 / frames);
}
BENCHMARK(DrawPass)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);

// The draw pass over a lattice the surface does not touch: with the balls far away, every point
// lies below the level and every cell takes the one-lookup path.
static void UncutDrawPass(benchmark::State& state)
{
    StartSceneAtSize(static_cast<int>(state.range(0)));
    for (Metaball& ball : Balls)
        ball.centre = { 100, 100, 100 };
    EvaluateField();
    const EmptyGl empty;
    EmptyVertices = 0;
    for (auto _ : state) {
        DrawCells();
        benchmark::ClobberMemory();
    }
    if (EmptyVertices != 0)
        state.SkipWithError("a cell the surface does not touch drew triangles");
}
BENCHMARK(UncutDrawPass)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);

// The figures of a frame's work take the lattice size and, second, 1 for the frame worker or 0
// for the single-thread frame. The worker runs only while such a benchmark does.
struct FrameSetUp
{
    bool worker;
    explicit FrameSetUp(benchmark::State& state) : worker(state.range(1) != 0)
    {
        StartSceneAtSize(static_cast<int>(state.range(0)));
        if (worker && !StartFrameWorker())
            state.SkipWithError("no second processor for the frame worker");
    }
    ~FrameSetUp()
    {
        StopFrameWorker();
    }
};

// Field step and draw pass together: the program's share of a frame, with empty GL, on one
// thread or on two with the worker.
static void FieldAndDrawPass(benchmark::State& state)
{
    const FrameSetUp setUp(state);
    const EmptyGl empty;
    uint32_t t = 0;
    for (auto _ : state) {
        AnimateBalls(t);
        StartFrameSurface();
        SendFrameSurface();
        t = NextTime(t);
    }
}
BENCHMARK(FieldAndDrawPass)->ArgsProduct({ { 31, 50 }, { 0, 1 } })->Unit(benchmark::kMicrosecond);

// A whole frame with real GL on a 640 x 480 double-buffered SDL surface, and its floor: the
// same frames' GL calls, recorded once from DrawFrame itself, replayed with no computation.
enum GlOp : uint8_t { OpClear, OpLoadIdentity, OpTranslate, OpRotate, OpBegin, OpEnd, OpColor, OpVertex };
struct GlOpRecord
{
    GlOp op;
    float a, b, c, d;
};
static const int RecordedFrames = 64;
static std::vector<GlOpRecord> Streams[2][RecordedFrames];
static std::vector<GlOpRecord>* Capture;

// clang-format off
static void APIENTRY CaptureClear(GLbitfield) { Capture->push_back({ OpClear, 0, 0, 0, 0 }); }
static void APIENTRY CaptureLoadIdentity() { Capture->push_back({ OpLoadIdentity, 0, 0, 0, 0 }); }
static void APIENTRY CaptureTranslatef(GLfloat x, GLfloat y, GLfloat z) { Capture->push_back({ OpTranslate, x, y, z, 0 }); }
static void APIENTRY CaptureRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) { Capture->push_back({ OpRotate, a, x, y, z }); }
static void APIENTRY CaptureBegin(GLenum) { Capture->push_back({ OpBegin, 0, 0, 0, 0 }); }
static void APIENTRY CaptureEnd() { Capture->push_back({ OpEnd, 0, 0, 0, 0 }); }
static void APIENTRY CaptureColor3f(GLfloat r, GLfloat g, GLfloat b) { Capture->push_back({ OpColor, r, g, b, 0 }); }
static void APIENTRY CaptureVertex3fv(const GLfloat* v) { Capture->push_back({ OpVertex, v[0], v[1], v[2], 0 }); }
// clang-format on

static uint32_t FrameTime(int frame)
{
    return static_cast<uint32_t>(frame) * SweepStep * 8;
}

// The program's own frame number `frame` of the recorded ones.
static void ProgramFrame(int frame)
{
    ElapsedMs = FrameTime(frame);
    DrawFrame();
}

// The recorded frames of lattice size n (31 or 50).
static const std::vector<GlOpRecord>* StreamsFor(int n)
{
    return Streams[n == 31 ? 0 : 1];
}

// The GL slots a frame calls go to the capturing entries while the streams are recorded.
static void RecordStreams()
{
    HOLD_SLOT(glClear, CaptureClear);
    HOLD_SLOT(glLoadIdentity, CaptureLoadIdentity);
    HOLD_SLOT(glTranslatef, CaptureTranslatef);
    HOLD_SLOT(glRotatef, CaptureRotatef);
    HOLD_SLOT(glBegin, CaptureBegin);
    HOLD_SLOT(glEnd, CaptureEnd);
    HOLD_SLOT(glColor3f, CaptureColor3f);
    HOLD_SLOT(glVertex3fv, CaptureVertex3fv);
    for (int size = 0; size < 2; size++) {
        StartSceneAtSize(size == 0 ? 31 : 50);
        for (int frame = 0; frame < RecordedFrames; frame++) {
            Capture = &Streams[size][frame];
            ProgramFrame(frame);
        }
    }
}

static void WholeFrame(benchmark::State& state)
{
    const FrameSetUp setUp(state);
    int frame = 0;
    for (auto _ : state) {
        ProgramFrame(frame);
        frame = (frame + 1) % RecordedFrames;
    }
}

static void ReplayFrame(const std::vector<GlOpRecord>& stream)
{
    for (const GlOpRecord& r : stream) {
        // clang-format off
        switch (r.op) {
        case OpClear: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
        case OpLoadIdentity: glLoadIdentity(); break;
        case OpTranslate: glTranslatef(r.a, r.b, r.c); break;
        case OpRotate: glRotatef(r.a, r.b, r.c, r.d); break;
        case OpBegin: glBegin(GL_TRIANGLES); break;
        case OpEnd: glEnd(); break;
        case OpColor: glColor3f(r.a, r.b, r.c); break;
        case OpVertex: glVertex3fv(&r.a); break;
        }
        // clang-format on
    }
    SDL_GL_SwapBuffers();
}

static void GlFloor(benchmark::State& state)
{
    const std::vector<GlOpRecord>* streams = StreamsFor(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        ReplayFrame(streams[frame]);
        frame = (frame + 1) % RecordedFrames;
    }
}

static double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using Clock = std::chrono::steady_clock;

// The ratio of the two above taken block by block: half the recorded frames from the program,
// then the same frames replayed, then the other way round, and so on. The host's speed drifts
// over seconds; neighbouring blocks meet the same drift, so the median of their ratios is
// steadier than the ratio of two separately measured medians. Each side's first frames after
// a switch find the caches full of the other's data, so the blocks are kept long.
static void FrameOverFloor(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<GlOpRecord>* streams = StreamsFor(n);
    const int block = RecordedFrames / 2;
    const FrameSetUp setUp(state);
    std::vector<double> ratios, programTimes, floorTimes;
    int first = 0;
    bool programFirst = true;
    for (auto _ : state) {
        double programTime = 0, floorTime = 0;
        for (int half = 0; half < 2; half++) {
            const bool program = (half == 0) == programFirst;
            const Clock::time_point start = Clock::now();
            for (int frame = first; frame < first + block; frame++) {
                if (program)
                    ProgramFrame(frame);
                else
                    ReplayFrame(streams[frame]);
            }
            (program ? programTime : floorTime) = std::chrono::duration<double>(Clock::now() - start).count();
        }
        ratios.push_back(programTime / floorTime);
        programTimes.push_back(programTime * 1e3 / block);
        floorTimes.push_back(floorTime * 1e3 / block);
        programFirst = !programFirst;
        first = (first + block) % RecordedFrames;
    }
    state.counters["frame_ms"] = Median(programTimes);
    state.counters["floor_ms"] = Median(floorTimes);
    state.counters["ratio"] = Median(ratios);
}

// Where the time of a frame goes: up to glBegin (in the program's frame, the field step), inside
// the glBegin ... glEnd bracket (the draw pass with its GL calls), and the swap, for the
// program's frame and for the same frame replayed. glBegin and glEnd are timed through their
// slots, so the frame is DrawFrame itself.
static decltype(glBegin) UntimedBegin;
static decltype(glEnd) UntimedEnd;
static Clock::time_point BeginAt, EndAt;
static void APIENTRY TimedBegin(GLenum mode)
{
    BeginAt = Clock::now();
    UntimedBegin(mode);
}
static void APIENTRY TimedEnd()
{
    UntimedEnd();
    EndAt = Clock::now();
}

static double Microseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count() * 1e6;
}

static void FramePhases(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<GlOpRecord>* streams = StreamsFor(n);
    const FrameSetUp setUp(state);
    UntimedBegin = glBegin;
    UntimedEnd = glEnd;
    HOLD_SLOT(glBegin, TimedBegin);
    HOLD_SLOT(glEnd, TimedEnd);
    std::vector<double> phases[2][3];
    int frame = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; side++) {
            const Clock::time_point start = Clock::now();
            if (side == 0)
                ProgramFrame(frame);
            else
                ReplayFrame(streams[frame]);
            const Clock::time_point end = Clock::now();
            phases[side][0].push_back(Microseconds(start, BeginAt));
            phases[side][1].push_back(Microseconds(BeginAt, EndAt));
            phases[side][2].push_back(Microseconds(EndAt, end));
        }
        frame = (frame + 1) % RecordedFrames;
    }
    static const char* const names[2][3] = { { "before_us", "draw_us", "swap_us" },
                                             { "floor_before_us", "floor_draw_us", "floor_swap_us" } };
    for (int side = 0; side < 2; side++)
        for (int phase = 0; phase < 3; phase++)
            state.counters[names[side][phase]] = Median(phases[side][phase]);
}

static bool OpenSurface()
{
    if (!GlBindingOpen() || SDL_Init(SDL_INIT_VIDEO) < 0)
        return false;
    SetGlAttributes();
    if (!SDL_SetVideoMode(StartWidth, StartHeight, 0, WindowVideoFlags))
        return false;
    SetupView(StartWidth, StartHeight);
    return true;
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (OpenSurface()) {
        RecordStreams();
        for (int n : { 31, 50 }) {
            benchmark::RegisterBenchmark("GlFloor", GlFloor)->Arg(n)->Unit(benchmark::kMillisecond);
            for (int worker : { 0, 1 }) {
                benchmark::RegisterBenchmark("WholeFrame", WholeFrame)
                    ->Args({ n, worker })
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark("FrameOverFloor", FrameOverFloor)
                    ->Args({ n, worker })
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark("FramePhases", FramePhases)
                    ->Args({ n, worker })
                    ->Unit(benchmark::kMillisecond);
            }
        }
    } else
        std::fprintf(stderr, "no GL surface (%s): whole-frame figures skipped\n", SDL_GetError());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    GlBindingClose();
    return 0;
}
