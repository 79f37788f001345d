// The shared types and the scene state of the metaballs program. All of it is static storage,
// allocated once for the life of the process and zero at start.
#pragma once

#include "LookUpTable/LookUpTable.h"

#include <cstdint>

// The one switch between the field step's and the draw pass's SSE2 code and their portable
// code, which other processors run; METABALLS_SCALAR (a CMake option) asks for the portable
// code on x86 too, so that it is built and tested there.
#if defined(__SSE2__) && !defined(METABALLS_SCALAR)
#define METABALLS_SSE2 1
#else
#define METABALLS_SSE2 0
#endif

struct Vec3f
{
    float x, y, z;
};

struct LatticePoint
{
    Vec3f pos;
    float value;
};

// Corners are indices into the two arrays of Lattice, each seen as one flat array (LatticeIndex).
// Corners 0-3 form the face at the lower y in order around it, corner c+4 lies directly above
// corner c:
//   0 (i,j,k)   1 (i+1,j,k)   2 (i+1,j,k+1)   3 (i,j,k+1)   and 4-7 the same at j+1.
struct LatticeCell
{
    int32_t corner[8];
};

struct Metaball
{
    float radius;
    Vec3f centre;
};

const int MinLatticeSize = 5;
const int MaxLatticeSize = 50;
const int StartLatticeSize = 31;
const int LatticeAxis = MaxLatticeSize + 1;
const float IsoLevel = 1.0f;

extern Metaball Balls[3];
// The lattice as two arrays of one shape: positions, set by BuildLattice, and field values,
// rewritten by every EvaluateField. Kept apart, the field step streams through 530 KB of values
// each frame rather than through 2.1 MB of points; a LatticePoint is put together where read.
struct LatticeArrays
{
    Vec3f pos[LatticeAxis][LatticeAxis][LatticeAxis];
    float value[LatticeAxis][LatticeAxis][LatticeAxis];
};
extern LatticeArrays Lattice;
extern LatticeCell Cells[MaxLatticeSize][MaxLatticeSize][MaxLatticeSize];
extern int32_t LatticeSize;
extern bool SmoothColours;
extern bool Wireframe;
extern uint32_t ElapsedMs;

inline int32_t LatticeIndex(int i, int j, int k)
{
    return (i * LatticeAxis + j) * LatticeAxis + k;
}

inline LatticePoint LatticeAt(int32_t index)
{
    return { (&Lattice.pos[0][0][0])[index], (&Lattice.value[0][0][0])[index] };
}

// The corner classification, written for every point in use by EvaluateField (or by
// ClassifyLattice) from the field values. For point p it holds the below-level bits of p and of
// its neighbours at k+1, j+1 and j+1 k+1 twice over: as the corners 0, 3, 4, 7 of the cell that
// has p as corner 0 (the bits 0x99), and as the corners 1, 2, 5, 6 of the cell that has p as
// corner 1 (the bits 0x66). A value on the level and +infinity count as not below.
extern uint8_t CornerCases[LatticeAxis][LatticeAxis][LatticeAxis];

// The case index of each cell, at the cell's place in Cells, gathered from CornerCases a row of
// cells at a time by DrawCells just before it draws the row (and for all cells by
// ClassifyLattice). The spare bytes let a row be written in whole groups of sixteen.
extern uint8_t CellCases[MaxLatticeSize * MaxLatticeSize * MaxLatticeSize + 16];

// Balls, lattice and field (Scene.cpp).
void ResetScene();
void BuildLattice();
void AnimateBalls(double t);
void EvaluateField();
void BeginField();
// The threads that may evaluate planes at once: the GL thread's lane 0, the worker's lane 1.
const int FieldLanes = 2;
void EvaluatePlane(int i, int lane);
void ClassifyLattice();

// Cell polygoniser (Polygoniser.cpp): triangles of the surface at IsoLevel, straight to GL.
Vec3f EdgeVertex(const LatticePoint& a, const LatticePoint& b);
void EmitVertexColour(const Vec3f& v);
void PolygoniseCutCell(const LatticeCell& cell);
void ClassifyCellRow(int i, int j);
void DrawCells();

// The ring of triangles between the frame worker and the GL thread (Polygoniser.cpp): counted
// from the start of each frame, triangle t in slot t & (RingTriangles - 1).
const int RingTriangles = 8192;

// The cut cells of plane i of cells, in j, k order, into the ring from position `written` on;
// returns the position after them. Before each row of cells it makes sure that the GL thread
// has left room for the row's worst case.
int32_t RecordCellPlane(int i, int32_t written);
// The frame worker's side of that: room in the ring for `room` more triangles after `written`.
void MakeRingRoom(int32_t written, int32_t room);
// Sends the ring's triangles [from, to) with glColor3f and glVertex3fv, as PolygoniseCell would.
void SendTriangles(int32_t from, int32_t to);

// The case index of a cell of Cells: one byte, so that the draw pass reads a cell's own record
// only where the surface cuts the cell.
inline int CellCase(const LatticeCell& cell)
{
    return CellCases[&cell - &Cells[0][0][0]];
}

// Called by DrawCells for every cell, inside one glBegin(GL_TRIANGLES) bracket. Most cells lie
// wholly inside or outside the surface: one lookup and out. The cut path finds the case again
// rather than take it along, which would cost every cell an instruction.
inline void PolygoniseCell(const LatticeCell& cell)
{
    if (EdgeTable[CellCase(cell)] != 0)
        PolygoniseCutCell(cell);
}
