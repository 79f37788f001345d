#include "CellCases.h"
#include "LookUpTable/LookUpTable.h"
#include "RecordedFrames.h"
#include "SceneAtSize.h"
#include "TriangleRing.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

typedef std::vector<std::string> Names;

// Cell (0, 0, 0) of the lattice at the starting size, with chosen corner values.
static const LatticeCell& CellWithValues(std::vector<float> values)
{
    // The corner entries are flat indices into the value array, so this writes into the shared
    // lattice itself. The next call overwrites the same cell, and the list must hold at least
    // eight values.
    const LatticeCell& cell = Cells[0][0][0];
    for (int c = 0; c < 8; c++)
        (&Lattice.value[0][0][0])[cell.corner[c]] = values[c];
    return cell;
}

static Vec3f CornerPos(int c)
{
    return LatticeAt(Cells[0][0][0].corner[c]).pos;
}

// The crossing point from corner a towards corner b, straight from the interpolation rule.
static Vec3f Crossing(int a, int b)
{
    const LatticePoint p = LatticeAt(Cells[0][0][0].corner[a]);
    const LatticePoint q = LatticeAt(Cells[0][0][0].corner[b]);
    // The level is 1. From 0.5 towards 2, mu is 0.5 / 1.5, a third of the way. Swapping the
    // corners gives two thirds from the other end, the same point but perhaps other rounding, so
    // callers pass the corners in the edge's own direction.
    const float mu = (1.0f - p.value) / (q.value - p.value);
    return { (q.pos.x - p.pos.x) * mu + p.pos.x, (q.pos.y - p.pos.y) * mu + p.pos.y,
             (q.pos.z - p.pos.z) * mu + p.pos.z };
}

// Compares exactly: the record's doubles hold a float without loss, so no tolerance is needed.
static void ExpectVertex(const GlCall& call, const Vec3f& v)
{
    EXPECT_STREQ(call.name, "glVertex3fv");
    EXPECT_EQ(call.args[0], v.x);
    EXPECT_EQ(call.args[1], v.y);
    EXPECT_EQ(call.args[2], v.z);
}

// Red and green are the vertex's distance from the origin, and blue is that plus 0.1.
static void ExpectColourFor(const GlCall& call, const Vec3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    EXPECT_STREQ(call.name, "glColor3f");
    EXPECT_EQ(call.args[0], length);
    EXPECT_EQ(call.args[1], length);
    EXPECT_EQ(call.args[2], length + 0.1f);
}

class Polygoniser : public RecordingGlTest
{};

// Only corner 0 is below the level, so just the three edges that meet there are cut. Each of the
// triangle's corners sends a colour and then a vertex, which makes six calls in a fixed order.
TEST_F(Polygoniser, OnlyCornerZeroBelowGivesOneTriangleThroughEdges0_8_3)
{
    PolygoniseCell(CellWithValues({ 0.5f, 2, 3, 2, 4, 2, 2, 2 }));
    const std::vector<GlCall> calls = RecordedCalls();
    ASSERT_EQ(calls.size(), 6u);
    const Vec3f edge0 = Crossing(0, 1), edge8 = Crossing(0, 4), edge3 = Crossing(3, 0);
    ExpectColourFor(calls[0], edge0);
    ExpectVertex(calls[1], edge0);
    ExpectColourFor(calls[2], edge8);
    ExpectVertex(calls[3], edge8);
    ExpectColourFor(calls[4], edge3);
    ExpectVertex(calls[5], edge3);
    // Edge 3 runs from corner 3 to corner 0: the rule is not symmetric in its last bit.
    EXPECT_NEAR(calls[5].args[2], CornerPos(0).z - (1.0f / 3) * (CornerPos(0).z - CornerPos(3).z), 1e-6);
}

// Corners 0 and 1 below set bits 1 and 2, hence case 3. Flat colouring sends five calls a
// triangle, ten in all, because the third vertex reuses the current colour; smooth colouring sends
// six, twelve in all.
TEST_F(Polygoniser, FlatColoursLeaveTheThirdCornerWithTheSecondColour)
{
    SmoothColours = false;
    PolygoniseCell(CellWithValues({ 0.5f, 0.25f, 2, 2, 2, 2, 2, 2 }));  // case 3: two triangles
    EXPECT_EQ(CallNames(), (Names{ "glColor3f", "glVertex3fv", "glColor3f", "glVertex3fv", "glVertex3fv", "glColor3f",
                                   "glVertex3fv", "glColor3f", "glVertex3fv", "glVertex3fv" }));
    ClearRecordedCalls();
    SmoothColours = true;
    PolygoniseCell(CellWithValues({ 0.5f, 0.25f, 2, 2, 2, 2, 2, 2 }));
    EXPECT_EQ(CallNames().size(), 12u);
}

TEST_F(Polygoniser, ACornerExactlyOnTheLevelIsTheCrossingPointOfItsEdges)
{
    struct Case
    {
        std::vector<float> values;
        int onLevel;
        std::vector<std::pair<int, int>> edgesTouchingIt;  // cut edges that end at that corner
    };
    const Case cases[] = {
        { { 1.0f, 0.5f, 2, 2, 2, 2, 2, 2 }, 0, { { 0, 1 } } },     // corner 0 first on edge 0
        { { 0.5f, 1.0f, 2, 2, 2, 2, 2, 2 }, 1, { { 0, 1 } } },     // corner 1 second on edge 0
        { { 0.5f, 2, 2, 1.0f, 0.5f, 2, 2, 2 }, 3, { { 3, 0 } } },  // corner 3 first on edge 3
        { { 2, 2, 2, 2, 2, 2, 1.0f, 0.5f }, 6, { { 6, 7 } } },     // corner 6 first on edge 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onLevel);
        ClearRecordedCalls();
        PolygoniseCell(CellWithValues(c.values));
        const Vec3f& corner = CornerPos(c.onLevel);
        int found = 0;
        for (const GlCall& call : RecordedCalls())
            if (std::string(call.name) == "glVertex3fv" && call.args[0] == corner.x && call.args[1] == corner.y &&
                call.args[2] == corner.z)
                found++;
        EXPECT_GT(found, 0) << "no vertex at the corner on the level";
        // All three components: along some edges one or two of them never change.
        const Vec3f crossing = EdgeVertex(LatticeAt(Cells[0][0][0].corner[c.edgesTouchingIt[0].first]),
                                          LatticeAt(Cells[0][0][0].corner[c.edgesTouchingIt[0].second]));
        EXPECT_EQ(crossing.x, corner.x);
        EXPECT_EQ(crossing.y, corner.y);
        EXPECT_EQ(crossing.z, corner.z);
    }
}

// A corner counts as below only when its value is strictly under 1: 0.999999 is below, 1 is not.
// Cells with all corners on one side cut no edge, so the infinite values never reach the
// interpolation.
TEST_F(Polygoniser, CellsTheSurfaceMissesEmitNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> cells[] = {
        { 0, 0.5f, 0.9f, 0.99f, 0.1f, 0.2f, 0.3f, 0.999999f },  // all below
        { 1, 1, 1, 1, 1, 1, 1, 1 },                             // all on the level
        { 2, 1, inf, 5, 1.0001f, 3, 7, inf },                   // all at or above
    };
    for (const auto& values : cells)
        PolygoniseCell(CellWithValues(values));
    EXPECT_TRUE(RecordedCalls().empty());
}

TEST_F(Polygoniser, ColourGrowsWithDistanceAndSaturatesBlue)
{
    const Vec3f corners[] = { { 0, 0, 0 }, { 0.3f, 0.4f, 0 }, { 0.9f, 0, 0 }, { 0, -0.6f, 0.72f }, { 1, 1, 1 } };
    for (const Vec3f& v : corners)
        EmitVertexColour(v);
    const std::vector<GlCall> calls = RecordedCalls();
    ASSERT_EQ(calls.size(), 5u);
    for (int c = 0; c < 5; c++)
        ExpectColourFor(calls[c], corners[c]);
    // Fixed numbers back up the formula above: the origin gives blue 0.1, and (0.3, 0.4, 0) has
    // length 0.5. From a distance of about 0.9 blue reaches 1, where GL clamps it for display; the
    // record keeps the unclamped value.
    EXPECT_FLOAT_EQ(calls[0].args[2], 0.1f);
    EXPECT_FLOAT_EQ(calls[1].args[0], 0.5f);
    EXPECT_GE(calls[2].args[2], 1.0);
    EXPECT_GE(calls[3].args[2], 1.0);
}

// The frame worker makes room in the ring for RowTriangles before each row; the busiest row a
// field can give must fit it. Row (0, 0) at the largest size, its corners below and above the
// level in a pattern that repeats every two points along k, so that each cell and its mirror
// image, the next cell, both have cases with the table's most triangles.
TEST(TriangleRing, TheBusiestRowFitsTheRoomMadeForARow)
{
    const int n = MaxLatticeSize;
    StartSceneAtSize(n);
    const bool below[2][2][2] = { { { false, true }, { true, false } },
                                  { { false, true }, { true, true } } };  // [i][j][k % 2]
    static uint8_t flags[LatticeAxis * LatticeAxis];
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 2; j++)
            for (int k = 0; k <= n; k++) {
                Lattice.value[i][j][k] = below[i][j][k % 2] ? 0.5f : 2.0f;
                flags[j * LatticeAxis + k] = below[i][j][k % 2] ? BelowFlag : 0;
            }
        ClassifyCornerRow(i, 0, flags);
    }
    int most = 0;
    for (const int32_t* row : TriTable) {
        int t = 0;
        while (t < 15 && row[t] != -1)
            t += 3;
        most = std::max(most, t / 3);
    }
    static TriangleRecord ring[RingTriangles];
    BeginCellPlane(0);
    const int32_t written = RecordCellRow(0, 0, ring, 0);
    ASSERT_EQ(written, n * most) << "not every cell of the row has a case of the most triangles";
    EXPECT_LE(written, RowTriangles(n));
}
