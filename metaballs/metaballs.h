// The shared types and the scene state of the metaballs program. All of it is static storage,
// allocated once for the life of the process and zero at start.
#pragma once

#include "LookUpTable/LookUpTable.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// Corners refer to points of Lattice by their byte offset from its start (LatticeRef), which
// the draw pass turns into an address without a multiply. Corners 0-3 form the face at the
// lower y in order around it, corner c+4 lies directly above corner c:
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
extern LatticePoint Lattice[LatticeAxis][LatticeAxis][LatticeAxis];
extern LatticeCell Cells[MaxLatticeSize][MaxLatticeSize][MaxLatticeSize];
extern int32_t LatticeSize;
extern bool SmoothColours;
extern bool Wireframe;
extern uint32_t ElapsedMs;

inline int32_t LatticeRef(int i, int j, int k)
{
    return static_cast<int32_t>(((i * LatticeAxis + j) * LatticeAxis + k) * sizeof(LatticePoint));
}

inline const LatticePoint& LatticeAt(int32_t ref)
{
    return *reinterpret_cast<const LatticePoint*>(reinterpret_cast<const char*>(Lattice) + ref);
}

// Balls, lattice and field (Scene.cpp).
void ResetScene();
void BuildLattice();
void AnimateBalls(double t);
void EvaluateField();

// Cell polygoniser (Polygoniser.cpp): triangles of the surface at IsoLevel, straight to GL.
Vec3f EdgeVertex(const LatticePoint& a, const LatticePoint& b);
void EmitVertexColour(const Vec3f& v);
void PolygoniseCutCell(const LatticeCell& cell, int cubeIndex);

// The case index of a cell: bit c set when corner c lies below IsoLevel. A value on the level
// and +infinity count as not below.
inline int CellCase(const LatticeCell& cell)
{
    const int32_t* c = cell.corner;
#if defined(__SSE2__)
    const __m128 level = _mm_set1_ps(IsoLevel);
    const __m128 low = _mm_setr_ps(LatticeAt(c[0]).value, LatticeAt(c[1]).value, LatticeAt(c[2]).value,
                                   LatticeAt(c[3]).value);
    const __m128 high = _mm_setr_ps(LatticeAt(c[4]).value, LatticeAt(c[5]).value, LatticeAt(c[6]).value,
                                    LatticeAt(c[7]).value);
    return _mm_movemask_ps(_mm_cmplt_ps(low, level)) | _mm_movemask_ps(_mm_cmplt_ps(high, level)) << 4;
#else
    int cubeIndex = 0;
    for (int corner = 0; corner < 8; corner++)
        cubeIndex |= (LatticeAt(c[corner]).value < IsoLevel) << corner;
    return cubeIndex;
#endif
}

// Called by the draw pass of DrawFrame for every cell, inside one glBegin(GL_TRIANGLES)
// bracket. Most cells lie wholly inside or outside the surface: one lookup and out.
inline void PolygoniseCell(const LatticeCell& cell)
{
    const int cubeIndex = CellCase(cell);
    if (EdgeTable[cubeIndex] != 0)
        PolygoniseCutCell(cell, cubeIndex);
}
