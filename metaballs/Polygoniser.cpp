#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <cmath>

// Each edge from its first corner to its second; crossing points interpolate in that direction.
static const int EdgeCorners[12][2] = {
    { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 },
    { 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 },
};

// Called by PolygoniseCell for each cut edge. Exact comparisons: a corner on the level is the
// crossing point itself.
Vec3f EdgeVertex(const LatticePoint& a, const LatticePoint& b)
{
    if (a.value == IsoLevel)
        return a.pos;
    if (b.value == IsoLevel)
        return b.pos;
    const float mu = (IsoLevel - a.value) / (b.value - a.value);
    Vec3f p;
    p.x = (b.pos.x - a.pos.x) * mu + a.pos.x;
    p.y = (b.pos.y - a.pos.y) * mu + a.pos.y;
    p.z = (b.pos.z - a.pos.z) * mu + a.pos.z;
    return p;
}

// Called by PolygoniseCell before a corner: brightness grows with the distance from the centre
// of the scene, with a tint of blue; GL clamps the components to 1.
void EmitVertexColour(const Vec3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const float blue = length + 0.1f;
    glColor3f(length, length, blue);
}

// Called by PolygoniseCell for a cell the surface cuts: only the cut edges are interpolated.
void PolygoniseCutCell(const LatticeCell& cell, int cubeIndex)
{
    const int edges = EdgeTable[cubeIndex];
    Vec3f crossing[12];
    for (int e = 0; e < 12; e++)
        if (edges & (1 << e))
            crossing[e] = EdgeVertex(LatticeAt(cell.corner[EdgeCorners[e][0]]),
                                     LatticeAt(cell.corner[EdgeCorners[e][1]]));

    const int32_t* row = TriTable[cubeIndex];
    for (int t = 0; row[t] != -1; t += 3) {
        EmitVertexColour(crossing[row[t]]);
        glVertex3fv(&crossing[row[t]].x);
        EmitVertexColour(crossing[row[t + 1]]);
        glVertex3fv(&crossing[row[t + 1]].x);
        if (SmoothColours)
            EmitVertexColour(crossing[row[t + 2]]);
        glVertex3fv(&crossing[row[t + 2]].x);
    }
}
