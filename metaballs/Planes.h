// The program's inside of a frame's surface: the plane and row procedures that the field step,
// the cell cases, the draw pass and the frame worker share. Only those and the tests that pin
// them include this; the rest of the program sees metaballs.h.
#pragma once

#include "metaballs.h"

#include <cstdint>

// The one switch between the SSE2 code of the field step, the cases and the draw pass and their
// portable code, which other processors run; METABALLS_SCALAR (a CMake option) asks for the
// portable code on x86 too, so that it is built and tested there.
#if defined(__SSE2__) && !defined(METABALLS_SCALAR)
#define METABALLS_SSE2 1
#else
#define METABALLS_SSE2 0
#endif

// The field step (Scene.cpp). BeginField once per frame, then EvaluatePlane for each plane of
// points 0 to N, in any order and from any thread, each lane by one thread at a time: the GL
// thread's lane 0, the frame worker's lane 1.
const int FieldLanes = 2;
void BeginField();
void EvaluatePlane(int i, int lane);

// The cases of the cells are CellCases.h's, which the field step and the draw pass include.

// The draw pass (Polygoniser.cpp), straight to GL: DrawCells. For the frame worker, a plane of
// cells at a time and in it a row at a time, in j order: BeginCellPlane(i), then RecordCellRow
// for each row j into a ring of triangle records. Point planes i and i + 1 must be evaluated.
void DrawCells();
void BeginCellPlane(int i);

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
