// A whole frame of the real scene, polygonised cell by cell in the draw order, must be one
// consistently wound surface without holes around every ball centre.
#include "RecordedFrames.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"
#include "SceneAtSize.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <tuple>

// A mesh vertex named by the lattice edge it lies on: the axis it moves along (3 for a vertex
// on a lattice point) and the indices of the edge's lower end.
typedef std::array<int, 4> VertexKey;

// Reads a coordinate back into a lattice index. On a plane it gives that plane's index and sets
// exact; strictly between two planes it gives the lower index of the pair and clears exact; beyond
// the lattice it gives -1.
static int AxisIndex(int axis, float coordinate, int n, bool* exact)
{
    // x and y rise with their index, z falls.
    for (int a = 0; a <= n; a++) {
        // One diagonal point serves all three axes, which relies on each coordinate depending on
        // its own index alone.
        const Vec3f& p = Lattice.pos[a][a][a];
        const float at = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        // There is no tolerance here: a coordinate one rounding step off its plane counts as lying
        // between planes, and so as free in KeyOf.
        if (coordinate == at) {
            *exact = true;
            return a;
        }
    }
    *exact = false;
    // This stops at n - 1 because the upper plane is a + 1.
    for (int a = 0; a < n; a++) {
        const Vec3f& p = Lattice.pos[a][a][a];
        const Vec3f& q = Lattice.pos[a + 1][a + 1][a + 1];
        const float lo = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        const float hi = axis == 0 ? q.x : axis == 1 ? q.y : q.z;
        if ((coordinate > lo && coordinate < hi) || (coordinate < lo && coordinate > hi))
            return a;
    }
    return -1;
}

// Corners are compared by lattice edge rather than by position, so triangles from neighbouring
// cells match without comparing interpolated floats. A vertex between x planes 4 and 5, on y plane
// 7 and z plane 2, gets { 0, 4, 7, 2 }; one on the lattice point itself gets { 3, 4, 7, 2 }.
static VertexKey KeyOf(const GlCall& vertex, int n)
{
    VertexKey key = { 3, 0, 0, 0 };
    int free = 0;
    for (int axis = 0; axis < 3; axis++) {
        bool exact;
        key[1 + axis] = AxisIndex(axis, static_cast<float>(vertex.args[axis]), n, &exact);
        EXPECT_GE(key[1 + axis], 0) << "vertex outside the lattice";
        if (!exact) {
            key[0] = axis;
            free++;
        }
    }
    EXPECT_LE(free, 1) << "vertex off every lattice edge";
    return key;
}

// Both ends must lie on the same boundary plane. A vertex free along the axis is ruled out, since
// its index 0 means between planes 0 and 1, not on the face.
static bool OnOuterFace(const VertexKey& a, const VertexKey& b, int n)
{
    for (int axis = 0; axis < 3; axis++)
        for (int bound : { 0, n })
            if (a[0] != axis && b[0] != axis && a[1 + axis] == bound && b[1 + axis] == bound)
                return true;
    return false;
}

// Ray from the point along a direction no lattice plane holds; an odd count of crossings means
// the point is enclosed.
static int RayCrossings(const Vec3f& o, const std::vector<std::array<Vec3f, 3>>& triangles)
{
    const double d[3] = { 0.9, 0.31, 0.17 };
    int crossings = 0;
    for (const auto& t : triangles) {
        const double e1[3] = { t[1].x - t[0].x, t[1].y - t[0].y, t[1].z - t[0].z };
        const double e2[3] = { t[2].x - t[0].x, t[2].y - t[0].y, t[2].z - t[0].z };
        const double p[3] = { d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0] };
        const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        // A zero determinant means that the ray runs parallel to the triangle or that the triangle
        // has no area; dividing by it would give no usable u, v or distance.
        if (det == 0)
            continue;
        const double s[3] = { o.x - t[0].x, o.y - t[0].y, o.z - t[0].z };
        const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
        const double q[3] = { s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0] };
        const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
        const double dist = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        // u and v place the hit inside the triangle, and a positive distance keeps only hits ahead
        // of the point.
        if (u >= 0 && v >= 0 && u + v <= 1 && dist > 0)
            crossings++;
    }
    return crossings;
}

TEST(Mesh, EveryFrameIsClosedAndConsistentlyWoundAroundTheBalls)
{
    ASSERT_TRUE(GlBindingOpenFrom(RECORDING_GL_PATH, RECORDING_GLU_PATH)) << GlBindingError();
    for (int n : { 31, 50, 8, 17 })
        for (double t : { 0.0, 2500.0, 7777.0, 15000.0 }) {
            SCOPED_TRACE(testing::Message() << "N = " << n << ", t = " << t);
            StartSceneAtSize(n);
            std::vector<GlCall> vertices;
            for (const GlCall& call : SurfaceCalls(t))
                if (std::string(call.name) == "glVertex3fv")
                    vertices.push_back(call);
            // The loop below reads three vertices at a time, so a remainder would send it past the
            // end.
            ASSERT_EQ(vertices.size() % 3, 0u);
            ASSERT_GT(vertices.size(), 0u);

            // Counts directed sides. Triangle A, B, C adds AB, BC and CA; a neighbour wound the
            // same way runs their shared side as BA, so each side inside the lattice needs its
            // reverse.
            std::map<std::pair<VertexKey, VertexKey>, int> sides;
            std::vector<std::array<Vec3f, 3>> triangles;
            for (size_t v = 0; v < vertices.size(); v += 3) {
                VertexKey keys[3];
                std::array<Vec3f, 3> triangle;
                for (int c = 0; c < 3; c++) {
                    keys[c] = KeyOf(vertices[v + c], n);
                    triangle[c] = { float(vertices[v + c].args[0]), float(vertices[v + c].args[1]),
                                    float(vertices[v + c].args[2]) };
                }
                triangles.push_back(triangle);
                for (int c = 0; c < 3; c++)
                    sides[{ keys[c], keys[(c + 1) % 3] }]++;
            }
            int unmatched = 0;
            for (const auto& side : sides) {
                ASSERT_EQ(side.second, 1) << "a side is used twice in one direction";
                // On an outer face the cells end, so a surface cut off there has no neighbour to
                // supply the reverse side.
                if (!sides.count({ side.first.second, side.first.first }) &&
                    !OnOuterFace(side.first.first, side.first.second, n))
                    unmatched++;
            }
            EXPECT_EQ(unmatched, 0) << "sides without a partner: a hole or a winding fault";
            // From inside, the ray leaves once more than it enters: one crossing, or three if it
            // passes through another part of the surface.
            for (const Metaball& ball : Balls)
                EXPECT_EQ(RayCrossings(ball.centre, triangles) % 2, 1) << "a ball centre lies outside";
            if (n >= 31)
                std::printf("N = %d, t = %5.0f ms: %zu triangles\n", n, t, triangles.size());
        }
    GlBindingClose();
}
