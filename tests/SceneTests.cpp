/*
 * Drives the scene through its globals, LatticeSize, Balls, Lattice and Cells, and checks them
 * after each step. AnimateBalls places the balls, BuildLattice lays out points and cells for the
 * current LatticeSize, and EvaluateField then fills in the point values from both. These globals
 * outlive a test, so the tests that need known balls begin with ResetScene.
 */
#include "metaballs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

static LatticePoint Point(int i, int j, int k)
{
    return LatticeAt(LatticeIndex(i, j, k));
}

static void ExpectPos(const LatticePoint& p, float x, float y, float z)
{
    EXPECT_EQ(p.pos.x, x);
    EXPECT_EQ(p.pos.y, y);
    EXPECT_EQ(p.pos.z, z);
}

TEST(ResetScene, StartsTheSceneOver)
{
    LatticeSize = 12;
    SmoothColours = false;
    Wireframe = true;
    Balls[1].centre = { 0.7f, 0.7f, 0.7f };
    ResetScene();
    EXPECT_EQ(LatticeSize, 31);
    EXPECT_TRUE(SmoothColours);
    EXPECT_FALSE(Wireframe);
    EXPECT_EQ(Balls[0].radius, 0.3f);
    EXPECT_EQ(Balls[1].radius, 0.22f);
    EXPECT_EQ(Balls[2].radius, 0.25f);
    EXPECT_EQ(Balls[0].centre.x, 0.5f);
    EXPECT_EQ(Balls[1].centre.x, 0.0f);
    EXPECT_EQ(Balls[1].centre.z, 0.0f);
    ExpectPos(Point(0, 0, 0), -1, -1, 1);
    ExpectPos(Point(31, 31, 31), 1, 1, -1);
    EXPECT_EQ(Cells[0][0][0].corner[6], LatticeIndex(1, 1, 1));
    // A corner number is a flat offset from the first element, used on pos and value alike, so
    // both arrays must keep the same layout.
    EXPECT_EQ(&(&Lattice.pos[0][0][0])[Cells[0][0][0].corner[6]], &Lattice.pos[1][1][1]);
    EXPECT_EQ(&(&Lattice.value[0][0][0])[Cells[0][0][0].corner[6]], &Lattice.value[1][1][1]);
}

TEST(BuildLattice, EverySizeSpansTheCubeWithTheCornerNumbering)
{
    // corner c of cell (i, j, k) is point (i + di, j + dj, k + dk)
    const int offsets[8][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 }, { 0, 0, 1 },
                                { 0, 1, 0 }, { 1, 1, 0 }, { 1, 1, 1 }, { 0, 1, 1 } };
    for (int n = MinLatticeSize; n <= MaxLatticeSize; n++) {
        SCOPED_TRACE(n);
        LatticeSize = n;
        BuildLattice();
        ExpectPos(Point(0, 0, 0), -1, -1, 1);
        ExpectPos(Point(n, n, n), 1, 1, -1);
        for (int a = 0; a <= n; a++) {
            // Worked out in double and rounded to float once, which the lattice must match
            // exactly: with n = 8 and a = 6 it is 12 / 8 - 1 = 0.5.
            const float expected = static_cast<float>(2.0 * a / n - 1.0);
            ASSERT_EQ(Point(a, n, 0).pos.x, expected);
            ASSERT_EQ(Point(0, a, n).pos.y, expected);
            ASSERT_EQ(Point(n, 0, a).pos.z, -expected);
        }
        const int h = n - 1;
        const int samples[][3] = { { 0, 0, 0 }, { h, h, h }, { 1, 2, 3 }, { h, 0, h / 2 } };
        for (const auto& s : samples)
            for (int c = 0; c < 8; c++)
                ASSERT_EQ(Cells[s[0]][s[1]][s[2]].corner[c],
                          LatticeIndex(s[0] + offsets[c][0], s[1] + offsets[c][1], s[2] + offsets[c][2]));
    }
}

TEST(AnimateBalls, FollowsThePathsAndMovesNothingElse)
{
    ResetScene();
    // The last time is the largest 32-bit count. Divided by 400 it is about 10.7 million, where
    // neighbouring floats are 1 apart, so an angle held in float would miss the 1e-6 tolerance.
    const double times[] = { 0, 1, 37, 1000, 12345, 4294967295.0 };
    for (double t : times) {
        SCOPED_TRACE(t);
        AnimateBalls(t);
        const long double u = t;
        EXPECT_NEAR(Balls[1].centre.x, 0.4L * sinl(u / 400) - 0.25L * cosl(u / 600), 1e-6);
        EXPECT_NEAR(Balls[1].centre.y, 0.45L * cosl(u / 400) - 0.2L * cosl(u / 600), 1e-6);
        EXPECT_NEAR(Balls[2].centre.x, -0.4L * cosl(u / 500) - 0.2L * sinl(u / 600), 1e-6);
        EXPECT_NEAR(Balls[2].centre.z, 0.4L * sinl(u / 500) - 0.2L * sinl(u / 400), 1e-6);
        EXPECT_EQ(Balls[1].centre.z, 0.0f);
        EXPECT_EQ(Balls[2].centre.y, 0.0f);
        EXPECT_EQ(Balls[0].centre.x, 0.5f);
        EXPECT_EQ(Balls[0].centre.y, 0.0f);
        EXPECT_EQ(Balls[0].radius, 0.3f);
        EXPECT_EQ(Balls[1].radius, 0.22f);
        EXPECT_EQ(Balls[2].radius, 0.25f);
    }
    AnimateBalls(0);
    EXPECT_FLOAT_EQ(Balls[1].centre.x, -0.25f);
    EXPECT_FLOAT_EQ(Balls[1].centre.y, 0.25f);
    EXPECT_FLOAT_EQ(Balls[2].centre.x, -0.4f);
    EXPECT_FLOAT_EQ(Balls[2].centre.z, 0.0f);
}

TEST(EvaluateField, AtABallCentreTheValueIsInfinityAndItsNeighboursAreInside)
{
    ResetScene();
    AnimateBalls(0);
    for (int n = 8; n <= 48; n += 4) {
        SCOPED_TRACE(n);
        LatticeSize = n;
        BuildLattice();
        EvaluateField();
        // The sizes are multiples of 4, so a point falls exactly on the ball: n = 8 gives i = 6
        // and x = 0.5, j = 4 and y = 0. The squared distance is then 0 and the division gives
        // infinity.
        const int i = 3 * n / 4, j = n / 2, k = n / 2;
        ASSERT_EQ(Point(i, j, k).pos.x, 0.5f);
        EXPECT_EQ(Point(i, j, k).value, std::numeric_limits<float>::infinity());
        const int steps[6][3] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
        // The coarsest lattice is the tightest case: at n = 8 the spacing is 0.25 and the first
        // ball alone gives 0.09 / 0.0625 = 1.44, to which the other two add a little.
        for (const auto& d : steps)
            EXPECT_GT(Point(i + d[0], j + d[1], k + d[2]).value, 1.44f);
    }
}

TEST(EvaluateField, LoweringThenRaisingTheSizeRebuildsBeforeUse)
{
    ResetScene();
    AnimateBalls(5000);
    LatticeSize = 40;
    BuildLattice();
    EvaluateField();
    LatticeSize = 20;
    BuildLattice();
    EvaluateField();
    // Beyond the new block the old positions stay; nothing reads them at size 20.
    EXPECT_EQ(Point(40, 40, 40).pos.x, 1.0f);
    LatticeSize = 33;
    BuildLattice();
    EvaluateField();
    // Size 33 reuses points last laid out for size 40: index 30 held 0.5 and must now hold about
    // 0.818.
    for (int a = 0; a <= 33; a++)
        ASSERT_EQ(Point(a, a, a).pos.x, static_cast<float>(2.0 * a / 33 - 1.0));
    EXPECT_EQ(Cells[32][32][32].corner[6], LatticeIndex(33, 33, 33));
    // Every value in use is for this size: a lone sum of the three balls at each point.
    for (int i = 0; i <= 33; i += 11)
        for (int j = 0; j <= 33; j += 3)
            for (int k = 0; k <= 33; k++) {
                const Vec3f p = Point(i, j, k).pos;
                // No sum divides by zero: each ball has a centre coordinate of 0, and an odd size
                // has no point at coordinate 0.
                double sum = 0;
                for (const Metaball& b : Balls) {
                    const double dx = p.x - b.centre.x, dy = p.y - b.centre.y, dz = p.z - b.centre.z;
                    sum += double(b.radius) * b.radius / (dx * dx + dy * dy + dz * dz);
                }
                ASSERT_NEAR(Point(i, j, k).value, sum, 1e-5 * sum);
            }
}
