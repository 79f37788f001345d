/*
 * One function sums the balls' field at a lattice point; the other turns a cell into triangles by
 * marching cubes and appends the resulting colour and vertex calls to a list. The second reads the
 * values stored in the lattice, so these must be filled in beforehand.
 */
#include "PlainReference.h"

#include <cmath>

float PlainFieldValue(int i, int j, int k)
{
    const Vec3f p = Lattice.pos[i][j][k];
    float value = 0;
    for (int b = 0; b < 3; b++) {
        const Metaball& ball = Balls[b];
        const float dx = p.x - ball.centre.x;
        const float dy = p.y - ball.centre.y;
        const float dz = p.z - ball.centre.z;
        // A ball of radius 1 at distance 2 adds 0.25.
        value = value + ball.radius * ball.radius / (dx * dx + dy * dy + dz * dz);
    }
    return value;
}

static LatticePoint Corner(int i, int j, int k, int c)
{
    // Bits of cubeIndex and edgeCorners both rely on this corner order. Corner 6 of cell (2, 3, 4)
    // is point (3, 4, 5), so a cell needs a lattice point past it on each axis.
    static const int offsets[8][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 }, { 0, 0, 1 },
                                       { 0, 1, 0 }, { 1, 1, 0 }, { 1, 1, 1 }, { 0, 1, 1 } };
    const int pi = i + offsets[c][0], pj = j + offsets[c][1], pk = k + offsets[c][2];
    return { Lattice.pos[pi][pj][pk], Lattice.value[pi][pj][pk] };
}

static Vec3f PlainEdgeVertex(const LatticePoint& a, const LatticePoint& b)
{
    // An end exactly on the surface is returned unrounded, and two such ends never reach the
    // division, which would be 0 / 0.
    if (a.value == 1.0f)
        return a.pos;
    if (b.value == 1.0f)
        return b.pos;
    // Values 0.5 and 3 give mu 0.2, a fifth of the way from a to b.
    const float mu = (1.0f - a.value) / (b.value - a.value);
    return { (b.pos.x - a.pos.x) * mu + a.pos.x, (b.pos.y - a.pos.y) * mu + a.pos.y,
             (b.pos.z - a.pos.z) * mu + a.pos.z };
}

static void PlainColour(const Vec3f& v, std::vector<PlainCall>& calls)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    calls.push_back({ false, { length, length, length + 0.1f } });
}

void PlainPolygoniseCell(int i, int j, int k, std::vector<PlainCall>& calls)
{
    static const int edgeCorners[12][2] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 },
                                            { 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } };
    // Corners 0 and 3 below the threshold give 1 + 8 = 9; a value of exactly 1 sets no bit.
    int cubeIndex = 0;
    for (int c = 0; c < 8; c++)
        if (Corner(i, j, k, c).value < 1.0f)
            cubeIndex |= 1 << c;
    if (EdgeTable[cubeIndex] == 0)
        return;
    // Only the edges flagged in EdgeTable are filled in, so TriTable may name no others.
    Vec3f crossing[12];
    for (int e = 0; e < 12; e++)
        if (EdgeTable[cubeIndex] & (1 << e))
            crossing[e] = PlainEdgeVertex(Corner(i, j, k, edgeCorners[e][0]), Corner(i, j, k, edgeCorners[e][1]));
    for (int t = 0; TriTable[cubeIndex][t] != -1; t += 3)
        for (int c = 0; c < 3; c++) {
            const Vec3f& v = crossing[TriTable[cubeIndex][t + c]];
            // Without SmoothColours the third vertex sends no colour and keeps the second's.
            if (c < 2 || SmoothColours)
                PlainColour(v, calls);
            calls.push_back({ true, { v.x, v.y, v.z } });
        }
}
