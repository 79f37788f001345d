#include "FilledSlots.h"
#include "FloatingPointUnits.h"
#include "OpenGL12/OpenGL12.h"
#include "Processors.h"

#include <gtest/gtest.h>

// Without its GDI part, whose wgl declarations would meet the binding's slots of those names.
#define NOGDI
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>

TEST(WindowsBinding, OpensOpenGL32AndGlu32)
{
    ASSERT_STREQ(DefaultGlLibraryName, "OpenGL32.dll");
    ASSERT_STREQ(DefaultGluLibraryName, "GLU32.dll");
    ASSERT_TRUE(GlBindingOpen()) << GlBindingError();
    EXPECT_EQ(FilledSlots(Gl11Group), Gl11EntryCount);
    EXPECT_EQ(FilledSlots(GluGroup), GluEntryCount);
    // Every slot, the window system's too, holds what GetProcAddress gives for its own name.
    EXPECT_STREQ(SlotHoldingAnotherEntry(), nullptr);
    std::printf("filled: OpenGL 1.1 %d of %d, window system %d of 21, OpenGL 1.2 %d of 35, GLU %d of %d\n",
                FilledSlots(Gl11Group), Gl11EntryCount, FilledSlots(WglGroup), FilledSlots(Gl12Group),
                FilledSlots(GluGroup), GluEntryCount);
    GlBindingClose();
    EXPECT_EQ(GlLibrary, nullptr);
    EXPECT_EQ(AllFilledSlots(), 0);
}

TEST(WindowsBinding, ABadNameFailsCleanly)
{
    EXPECT_FALSE(GlBindingOpenFrom("OpenGL32.dll", "NoSuchGLU.dll"));
    EXPECT_EQ(GlLibrary, nullptr);
    EXPECT_EQ(GluLibrary, nullptr);
    EXPECT_EQ(AllFilledSlots(), 0);
    EXPECT_NE(std::strstr(GlBindingError(), "NoSuchGLU.dll"), nullptr) << GlBindingError();
}

// Division by zero unmasked in both units.
static void UnmaskDivisionByZero()
{
    unsigned short x87 = 0x133F & ~0x0004;
    __asm__ __volatile__("fldcw %0" : : "m"(x87));
    unsigned int mxcsr = SseControlStatus() & ~0x0200u;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
}

// A process starts with everything masked, on Windows as under wine, so a module start that
// forgot to mask would look right. A constructor with a priority runs before every C++ static
// initialiser, the binding's module start among them: it unmasks, for the module start to mask
// again.
__attribute__((constructor(101))) static void UnmaskBeforeModuleStart()
{
    UnmaskDivisionByZero();
}

TEST(WindowsFloatingPoint, TheModuleStartMasksWhatWasUnmaskedBeforeIt)
{
    ExpectUnitsMaskedToNearest();
}

TEST(WindowsFloatingPoint, MaskingTurnsTrapsIntoInfinities)
{
    // Unmasked first, or the division proves nothing.
    UnmaskDivisionByZero();
    MaskFloatingPointExceptions();
    ExpectUnitsMaskedToNearest();
    volatile double five = 5.0, zero = 0.0;
    EXPECT_EQ(five / zero, HUGE_VAL);
    volatile long double longFive = 5.0L;
    EXPECT_EQ(longFive / zero, HUGE_VALL);
}

// Kept on the last usable processor, the thread runs there and may run nowhere else; restored,
// it may run on all of them again.
TEST(WindowsProcessors, AThreadKeptOnOneRunsThereUntilRestored)
{
    ProcessorSet set;
    ASSERT_TRUE(SaveThreadProcessors(set));
    const int count = UsableProcessorCount();
    ASSERT_GE(count, 1);
    const DWORD_PTR all = static_cast<DWORD_PTR>(set.bits[0]);
    EXPECT_EQ(__builtin_popcountll(all), count);
    EXPECT_FALSE(KeepThreadOnProcessor(set, count)) << "there is no such processor";

    ASSERT_TRUE(KeepThreadOnProcessor(set, count - 1));
    EXPECT_EQ(ProcessorIndexNow(set), count - 1);
    // The mask can only be read by replacing it: put it back at once.
    const DWORD_PTR kept = SetThreadAffinityMask(GetCurrentThread(), all);
    DWORD_PTR last = all;
    while (last & (last - 1))
        last &= last - 1;
    EXPECT_EQ(kept, last);
    SetThreadAffinityMask(GetCurrentThread(), kept);

    RestoreThreadProcessors(set);
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), all), all);
}
