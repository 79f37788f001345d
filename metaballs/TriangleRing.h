// The triangles the draw pass records for the frame worker, and the ring the worker leaves them
// in for the GL thread, which sends them. Only the polygoniser, the worker and the tests that pin
// them include this.
#pragma once

#include "metaballs.h"

#include <cstdint>

// A triangle as the frame worker leaves it for the GL thread: each corner's colour and position.
struct VertexColour
{
    float length, blue;
};
struct CornerRecord
{
    VertexColour colour;
    Vec3f pos;
};
struct TriangleRecord
{
    CornerRecord corner[3];
};
// A ring of triangles counted from the start of each frame: triangle t in slot t & (RingTriangles - 1).
const int RingTriangles = 8192;
// A row of cells gives at most this many triangles.
inline int RowTriangles(int n)
{
    return 5 * n;
}
// The cut cells of row j of plane i into the ring from position `written` on; returns the
// position after them. The caller has made room for RowTriangles.
int32_t RecordCellRow(int i, int j, TriangleRecord* ring, int32_t written);
// Sends the ring's triangles [from, to) with glColor3f and glVertex3fv, as PolygoniseCell would.
void SendTriangles(const TriangleRecord* ring, int32_t from, int32_t to);
