// The program's field step and draw pass give exactly what the plain formulas give: the same
// 32-bit values, the same crossing points, the same colours, in the same order.
#include "CellCases.h"
#include "FrameWorker.h"
#include "PlainReference.h"
#include "Planes.h"
#include "RecordedFrames.h"
#include "TriangleRing.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"
#include "SceneAtSize.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

static uint32_t Bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Marks every value of the lattice, so that a write beyond the block in use shows.
static const float Untouched = -7.0f;
static void MarkAllValues()
{
    float* values = &Lattice.value[0][0][0];
    for (int p = 0; p < LatticeAxis * LatticeAxis * LatticeAxis; p++)
        values[p] = Untouched;
}

static void ExpectUntouchedBeyond(int n)
{
    for (int i = 0; i < LatticeAxis; i++)
        for (int j = 0; j < LatticeAxis; j++)
            for (int k = 0; k < LatticeAxis; k++)
                if (i > n || j > n || k > n) {
                    ASSERT_EQ(Lattice.value[i][j][k], Untouched) << "point " << i << ", " << j << ", " << k;
                }
}

// The recorded calls against the plain polygoniser's calls for every cell in use.
static void ExpectPlainCalls(int n)
{
    std::vector<PlainCall> expected;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            for (int k = 0; k < n; k++)
                PlainPolygoniseCell(i, j, k, expected);
    const std::vector<GlCall> calls = RecordedCalls();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t c = 0; c < calls.size(); c++) {
        ASSERT_STREQ(calls[c].name, expected[c].vertex ? "glVertex3fv" : "glColor3f") << "call " << c;
        for (int a = 0; a < 3; a++)
            ASSERT_EQ(Bits(static_cast<float>(calls[c].args[a])), Bits(expected[c].args[a]))
                << "call " << c << " argument " << a;
    }
}

static void ExpectPlainField(int n)
{
    for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++)
            for (int k = 0; k <= n; k++)
                ASSERT_EQ(Bits(Lattice.value[i][j][k]), Bits(PlainFieldValue(i, j, k)))
                    << "point " << i << ", " << j << ", " << k;
}

// Every cell's case byte against the eight comparisons that define it.
static void ExpectPlainCases(int n)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            for (int k = 0; k < n; k++)
                ASSERT_EQ(CellCases[CellRow(i, j) + k], CellCaseIndex(Cells[i][j][k]))
                    << "cell " << i << ", " << j << ", " << k;
}

class PlainFormulas : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        OpenRecordingGl();
        if (GetParam())
            START_FRAME_WORKER_OR_SKIP();
    }
    void TearDown() override
    {
        StopFrameWorker();
        GlBindingClose();
    }
};

TEST_P(PlainFormulas, FieldAndDrawPassMatchThePlainFormulasForEverySize)
{
    const double times[] = { 0, 37, 1517, 6660, 12321, 19980 };
    for (int n = MinLatticeSize; n <= MaxLatticeSize; n++) {
        StartSceneAtSize(n);
        MarkAllValues();
        for (double t : times) {
            SCOPED_TRACE(testing::Message() << "N = " << n << ", t = " << t);
            SmoothColours = static_cast<int>(t) % 2 == 0;
            SurfaceCalls(t);
            if (t == times[0])
                ExpectUntouchedBeyond(n);
            ExpectPlainField(n);
            ExpectPlainCases(n);
            ExpectPlainCalls(n);
        }
    }
}

// A value exactly on the level is not below it, in the field step's flags as in the definition.
// One ball of radius 0.5 at the origin puts six points of the size-8 lattice exactly at 1.0; the
// other two, of radius 0, add nothing.
TEST_P(PlainFormulas, AValueExactlyOnTheLevelCountsAsNotBelow)
{
    const int n = 8;
    StartSceneAtSize(n);
    Balls[0] = { 0.5f, { 0, 0, 0 } };
    Balls[1] = { 0, { 0.3f, 0.1f, -0.2f } };
    Balls[2] = { 0, { -0.6f, 0.7f, 0.4f } };
    ClearRecordedCalls();
    StartFrameSurface();
    SendFrameSurface();
    int onLevel = 0;
    for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++)
            for (int k = 0; k <= n; k++)
                onLevel += Lattice.value[i][j][k] == IsoLevel;
    ASSERT_EQ(onLevel, 6);
    ExpectPlainField(n);
    ExpectPlainCases(n);
    ExpectPlainCalls(n);
}

// Balls far larger than the program's give frames of more triangles than the ring holds. With
// the GL thread late to start sending, the worker fills the ring and waits for room, plane after
// plane; nothing may be lost, repeated or reordered.
TEST_P(PlainFormulas, AFrameLargerThanTheRingArrivesWhole)
{
    StartSceneAtSize(MaxLatticeSize);
    Balls[0] = { 0.7f, { 0.6f, 0.1f, 0.2f } };
    Balls[1] = { 0.65f, { -0.5f, -0.3f, 0.1f } };
    Balls[2] = { 0.6f, { 0.0f, 0.5f, -0.6f } };
    for (bool smooth : { true, false }) {
        SCOPED_TRACE(smooth ? "smooth colours" : "two colours a triangle");
        SmoothColours = smooth;
        ClearRecordedCalls();
        StartFrameSurface();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SendFrameSurface();
        ExpectPlainCalls(MaxLatticeSize);
        const size_t perTriangle = smooth ? 6 : 5;
        EXPECT_GT(RecordedCalls().size() / perTriangle, 2u * RingTriangles);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PlainFormulas, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithWorker" : "OnOneThread";
                         });
