// Frames, events and the clock run on static storage: counting every allocation the process
// makes while the main loop runs finds none, however many frames it draws.
#include "AppShell.h"
#include "FakeSdl.h"
#include "RecordedFrames.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <gtest/gtest.h>

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

static bool Counting;
static long Allocations;

extern "C" {
void* malloc(size_t size)
{
    Allocations += Counting;
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    Allocations += Counting;
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size)
{
    Allocations += Counting;
    return __libc_realloc(pointer, size);
}
}

static long AllocationsOverFrames(int frames)
{
    FakeSdl.log = false;
    FakeSdl.ticksStep = 17;
    // The keys that rebuild the lattice and a resize happen inside the counted run too.
    FakeSdl.events = { KeyDownEvent(43),  KeyDownEvent(45),  KeyDownEvent(45),
                       KeyDownEvent(119), KeyDownEvent(115), ResizeEvent(500, 400) };
    Allocations = 0;
    Counting = true;
    for (int frame = 0; frame < frames; frame++) {
        UpdateClock();
        DrawFrame();
        HandleEvents();
        ClearRecordedCalls();
    }
    Counting = false;
    return Allocations;
}

TEST(MainLoop, AllocatesNothingPerFrame)
{
    ResetFakeSdl();
    OpenRecordingGl();
    SetupView(640, 480);
    {
        // Sanity of the counter itself: an allocation made while counting is seen.
        Counting = true;
        void* volatile seen = ::operator new(16);
        Counting = false;
        ::operator delete(seen);
        ASSERT_GE(Allocations, 1);
    }
    EXPECT_EQ(AllocationsOverFrames(10), 0);
    EXPECT_EQ(AllocationsOverFrames(200), 0);
    GlBindingClose();
}
