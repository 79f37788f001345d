// The program's inside of a frame's surface: the plane and row procedures that the field step,
// the cell cases, the draw pass and the frame worker share. Only those and the tests that pin
// them include this; the rest of the program sees metaballs.h.
#pragma once

#include "metaballs.h"

#include <cstdint>

// Cache lines, which the field step prefetches and on which the frame worker keeps its shared
// counters apart.
const int CacheLineBytes = 64;

// The one switch between the SSE2 code of the field step, the cases and the draw pass and their
// portable code, which other processors run; METABALLS_SCALAR (a CMake option) asks for the
// portable code on x86 too, so that it is built and tested there.
#if defined(__SSE2__) && !defined(METABALLS_SCALAR)
#define METABALLS_SSE2 1
#else
#define METABALLS_SSE2 0
#endif

// Whether the draw pass prefetches what its cut cells read: its SSE2 code does, but WebAssembly,
// which runs that code in a page, has no prefetch.
#if METABALLS_SSE2 && !defined(__wasm__)
#define METABALLS_PREFETCH 1
#else
#define METABALLS_PREFETCH 0
#endif

// The field step (Scene.cpp). BeginField once per frame, then EvaluatePlane for each plane of
// points 0 to N, in any order and from any thread, each lane by one thread at a time: the GL
// thread's lane 0, the frame worker's lane 1.
const int FieldLanes = 2;
void BeginField();
void EvaluatePlane(int i, int lane);

// The lattice's axes, set by BuildLattice: point (i, j, k) lies at (LatticeCoordinate[i],
// LatticeCoordinate[j], LatticeDepth[k]), which is what Lattice.pos holds for it.
extern float LatticeCoordinate[LatticeAxis];
extern float LatticeDepth[LatticeAxis];

// The cases of the cells are CellCases.h's, which the field step and the draw pass include.

// The draw pass (Polygoniser.cpp), straight to GL: DrawCells. For the frame worker, a plane of
// cells at a time and in it a row at a time, in j order: BeginCellPlane(i), then RecordCellRow
// for each row j into a ring of triangle records (TriangleRing.h). Point planes i and i + 1 must
// be evaluated.
void DrawCells();
void BeginCellPlane(int i);
