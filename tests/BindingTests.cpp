#include "FilledSlots.h"
#include "FloatingPointUnits.h"
#include "OpenGL12/OpenGL12.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fenv.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// RTLD_NOLOAD makes dlopen return a handle just when the library is already in the process, so the
// probe itself loads nothing.
static bool IsLoaded(const char* fileName)
{
    void* library = dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
    // A successful probe adds a reference; kept, it would hold the library in memory and spoil
    // later checks that it is gone.
    if (library)
        dlclose(library);
    return library != nullptr;
}

TEST(GlEntries, GroupsHoldTheirNamesInResolvingOrder)
{
    const GlEntry* entries;
    ASSERT_EQ(GlGroupEntries(Gl11Group, &entries), Gl11EntryCount);
    EXPECT_STREQ(entries[0].name, "glAccum");
    EXPECT_STREQ(entries[Gl11EntryCount - 1].name, "glViewport");
    for (int e = 1; e < Gl11EntryCount; e++)
        EXPECT_LT(std::strcmp(entries[e - 1].name, entries[e].name), 0) << entries[e].name;
    EXPECT_STREQ(entries[4].name, "glBegin");

    ASSERT_EQ(GlGroupEntries(WglGroup, &entries), 21);
    EXPECT_STREQ(entries[0].name, "wglGetProcAddress");
    EXPECT_STREQ(entries[18].name, "wglUseFontOutlinesW");
    EXPECT_STREQ(entries[19].name, "wglUseFontBitmapsA");
    EXPECT_STREQ(entries[20].name, "wglUseFontOutlinesA");

    ASSERT_EQ(GlGroupEntries(Gl12Group, &entries), 35);
    EXPECT_STREQ(entries[0].name, "glDrawRangeElements");
    EXPECT_STREQ(entries[34].name, "glGetMinmaxParameterfv");

    ASSERT_EQ(GlGroupEntries(GluGroup, &entries), GluEntryCount);
    EXPECT_STREQ(entries[0].name, "gluBeginCurve");
    EXPECT_STREQ(entries[GluEntryCount - 1].name, "gluUnProject");
    for (int e = 1; e < GluEntryCount; e++)
        EXPECT_LT(std::strcmp(entries[e - 1].name, entries[e].name), 0) << entries[e].name;
}

class Binding : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs after a failed assertion too, and after tests that have already closed the binding.
        GlBindingClose();
    }
};

TEST_F(Binding, OpensTheSystemLibrariesWithoutWindowSystemEntries)
{
    ASSERT_EQ(DefaultGlLibraryName, std::string("libGL.so.1"));
    ASSERT_TRUE(GlBindingOpen()) << GlBindingError();
    EXPECT_NE(GlLibrary, nullptr);
    EXPECT_NE(GluLibrary, nullptr);
    EXPECT_EQ(FilledSlots(Gl11Group), Gl11EntryCount);
    EXPECT_EQ(FilledSlots(GluGroup), GluEntryCount);
    EXPECT_EQ(FilledSlots(WglGroup), 0);
    EXPECT_STREQ(SlotHoldingAnotherEntry(), nullptr);
    EXPECT_STREQ(GlBindingError(), "");

    // Already open: nothing is loaded or resolved again.
    LibraryHandle gl = GlLibrary;
    glBegin = nullptr;
    EXPECT_TRUE(GlBindingOpen());
    EXPECT_EQ(GlLibrary, gl);
    EXPECT_EQ(glBegin, nullptr);
}

TEST_F(Binding, AMissingGluReleasesTheGlLibraryAndEmptiesEverySlot)
{
    // Without this precondition, the later check that the library is not loaded could not tell a
    // release from a copy held elsewhere.
    ASSERT_FALSE(IsLoaded(RECORDING_GL_PATH));
    EXPECT_FALSE(GlBindingOpenFrom(RECORDING_GL_PATH, "libNoSuchGLU.so.1"));
    EXPECT_EQ(GlLibrary, nullptr);
    EXPECT_EQ(GluLibrary, nullptr);
    EXPECT_FALSE(IsLoaded(RECORDING_GL_PATH));
    EXPECT_EQ(AllFilledSlots(), 0);
    const std::string error = GlBindingError();
    EXPECT_NE(error.find("GLU library \"libNoSuchGLU.so.1\""), std::string::npos) << error;
    // This is the dynamic loader's own wording, so the cause has to reach the message along with
    // the library's name.
    EXPECT_NE(error.find("cannot open shared object file"), std::string::npos) << error;

    // A failed open that follows a good one leaves nothing of the good one either.
    ASSERT_TRUE(GlBindingOpen());
    EXPECT_FALSE(GlBindingOpenFrom("libNoSuchGL.so.1", DefaultGluLibraryName));
    EXPECT_EQ(AllFilledSlots(), 0);
    EXPECT_EQ(GluLibrary, nullptr);
    EXPECT_NE(std::string(GlBindingError()).find("GL library \"libNoSuchGL.so.1\""), std::string::npos);
}

TEST_F(Binding, ALibraryWithFewEntriesLeavesTheRestEmpty)
{
    ASSERT_TRUE(GlBindingOpenFrom(RECORDING_GL_PATH, RECORDING_GLU_PATH)) << GlBindingError();
    EXPECT_TRUE(IsLoaded(RECORDING_GL_PATH));
    // The recorder has exactly the entries the program calls.
    int calledGl = 0, calledGlu = 0;
#define COUNT_GL(slot, params, args, a, b, c, d) calledGl++;
#define COUNT_GLU(slot, params, args, a, b, c, d) calledGlu++;
    CALLED_GL_ENTRIES(COUNT_GL)
    CALLED_GLU_ENTRIES(COUNT_GLU)
#undef COUNT_GL
#undef COUNT_GLU
    EXPECT_EQ(FilledSlots(Gl11Group), calledGl);
    EXPECT_EQ(FilledSlots(GluGroup), calledGlu);
    EXPECT_EQ(FilledSlots(WglGroup) + FilledSlots(Gl12Group), 0);
    EXPECT_NE(glVertex3fv, nullptr);
    EXPECT_EQ(glAccum, nullptr);
    bool fromGlu = true;
    EXPECT_EQ(MissingCalledEntry(&fromGlu), nullptr) << "the recorder has every entry the program calls";

    // Each slot the program calls, emptied alone, is the one reported, with its library.
    struct Missing
    {
        const char* name;
        bool fromGlu;
        void (*empty)();
    };
    const Missing cases[] = {
        { "glBegin", false, [] { glBegin = nullptr; } },
        { "glViewport", false, [] { glViewport = nullptr; } },
        { "gluPerspective", true, [] { gluPerspective = nullptr; } },
    };
    for (const Missing& m : cases) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(GlBindingOpenFrom(RECORDING_GL_PATH, RECORDING_GLU_PATH));
        m.empty();
        const char* missing = MissingCalledEntry(&fromGlu);
        ASSERT_NE(missing, nullptr);
        EXPECT_STREQ(missing, m.name);
        EXPECT_EQ(fromGlu, m.fromGlu);
    }

    GlBindingClose();
    EXPECT_FALSE(IsLoaded(RECORDING_GL_PATH));
    EXPECT_EQ(GlLibrary, nullptr);
    EXPECT_EQ(AllFilledSlots(), 0);
    GlBindingClose();
    EXPECT_EQ(GlLibrary, nullptr);
    EXPECT_EQ(GluLibrary, nullptr);
    EXPECT_EQ(AllFilledSlots(), 0);
}

// Linux starts a process with every exception masked, so a module start that forgot to mask
// would look right. A constructor with a priority runs before every C++ static initialiser,
// the binding's module start among them: it unmasks, for the module start to mask again.
static bool UnmaskedBeforeModuleStart;
__attribute__((constructor(101))) static void UnmaskBeforeModuleStart()
{
    UnmaskedBeforeModuleStart = feenableexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) != -1;
}

TEST(FloatingPoint, EveryExceptionIsMaskedWithRoundingToNearest)
{
    volatile double five = 5.0, zero = 0.0;
    if (!UnmaskedBeforeModuleStart)
        std::printf("this processor cannot trap: the module start's masking is not seen\n");
    EXPECT_EQ(fegetexcept(), 0) << "module start left exceptions unmasked";
    EXPECT_EQ(five / zero, HUGE_VAL);

    // Unmasked first, where the processor can trap at all: AArch64 need not, and under qemu
    // feenableexcept fails. Either way the rounding mode is set away from nearest.
    const bool canTrap = feenableexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) != -1;
    if (canTrap) {
        ASSERT_NE(fegetexcept(), 0);
    }
    fesetround(FE_UPWARD);
    ASSERT_EQ(fegetround(), FE_UPWARD);
    MaskFloatingPointExceptions();
    EXPECT_EQ(fegetexcept(), 0);
    EXPECT_EQ(fegetround(), FE_TONEAREST);
    // With a trap left on, this division would end the test with a signal instead.
    feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(five / zero, HUGE_VAL);
    EXPECT_TRUE(fetestexcept(FE_DIVBYZERO)) << "division by zero raised no flag";
    volatile float big = 3e38f;
    EXPECT_EQ(big * 10.0f, HUGE_VALF);
    ExpectUnitsMaskedToNearest();
#if defined(__x86_64__) || defined(__i386__)
    volatile long double longFive = 5.0L;
    EXPECT_EQ(longFive / zero, HUGE_VALL);
#endif
}
