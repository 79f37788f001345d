// The program's field step and draw pass give exactly what the plain formulas give: the same
// 32-bit values, the same crossing points, the same colours, in the same order.
#include "GlRecord.h"
#include "PlainReference.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <gtest/gtest.h>

#include <cstring>

// Gives the float's representation, so that comparisons are stricter than ==: 0.0 and -0.0 differ,
// while a NaN matches a NaN of the same bits.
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
    // Fills the whole array as one flat run, whatever the size in use.
    float* values = &Lattice.value[0][0][0];
    for (int p = 0; p < LatticeAxis * LatticeAxis * LatticeAxis; p++)
        values[p] = Untouched;
}

// A lattice of n cells uses points 0 to n on each axis, so a point is outside as soon as one index
// exceeds n. With n = 8, plane 8 is still in use and plane 9 must keep its mark.
static void ExpectUntouchedBeyond(int n)
{
    for (int i = 0; i < LatticeAxis; i++)
        for (int j = 0; j < LatticeAxis; j++)
            for (int k = 0; k < LatticeAxis; k++)
                if (i > n || j > n || k > n) {
                    ASSERT_EQ(Lattice.value[i][j][k], Untouched) << "point " << i << ", " << j << ", " << k;
                }
}

TEST(Pinning, FieldAndDrawPassMatchThePlainFormulasForEverySize)
{
    OpenRecordingGl();
    const double times[] = { 0, 37, 1517, 6660, 12321, 19980 };
    std::vector<PlainCall> expected;
    for (int n = MinLatticeSize; n <= MaxLatticeSize; n++) {
        ResetScene();
        // The size has to be set before BuildLattice, which lays the lattice out for it.
        LatticeSize = n;
        BuildLattice();
        MarkAllValues();
        for (double t : times) {
            SCOPED_TRACE(testing::Message() << "N = " << n << ", t = " << t);
            // Even times draw with smooth colours and odd ones with flat, so each size covers both
            // modes: 0, 6660 and 19980 against 37, 1517 and 12321.
            SmoothColours = static_cast<int>(t) % 2 == 0;
            AnimateBalls(t);
            EvaluateField();
            // The marks are written once per size and checked after the first field step only.
            if (t == times[0])
                ExpectUntouchedBeyond(n);
            for (int i = 0; i <= n; i++)
                for (int j = 0; j <= n; j++)
                    for (int k = 0; k <= n; k++)
                        ASSERT_EQ(Bits(Lattice.value[i][j][k]), Bits(PlainFieldValue(i, j, k)))
                            << "point " << i << ", " << j << ", " << k;

            // Drops the previous frame's calls, so that the record holds this draw pass alone and
            // can be matched call by call.
            ClearRecordedCalls();
            DrawCells();
            expected.clear();
            for (int i = 0; i < n; i++)
                for (int j = 0; j < n; j++)
                    for (int k = 0; k < n; k++)
                        PlainPolygoniseCell(i, j, k, expected);
            const std::vector<GlCall> calls = RecordedCalls();
            // Equal lengths must be settled first, since the loop indexes both lists with one
            // counter.
            ASSERT_EQ(calls.size(), expected.size());
            for (size_t c = 0; c < calls.size(); c++) {
                ASSERT_STREQ(calls[c].name, expected[c].vertex ? "glVertex3fv" : "glColor3f") << "call " << c;
                for (int a = 0; a < 3; a++)
                    ASSERT_EQ(Bits(static_cast<float>(calls[c].args[a])), Bits(expected[c].args[a]))
                        << "call " << c << " argument " << a;
            }
        }
    }
    GlBindingClose();
}
