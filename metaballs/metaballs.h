// The shared types and the scene state of the metaballs program. All of it is static storage,
// allocated once for the life of the process and zero at start.
#pragma once

#include <cstdint>

struct Vec3f
{
    float x, y, z;
};

struct LatticePoint
{
    Vec3f pos;
    float value;
};

// Corners are indices into Lattice seen as one flat array (LatticeIndex). Corners 0-3 form the
// face at the lower y in order around it, corner c+4 lies directly above corner c:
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

inline int32_t LatticeIndex(int i, int j, int k)
{
    return (i * LatticeAxis + j) * LatticeAxis + k;
}

inline const LatticePoint& LatticeAt(int32_t index)
{
    return (&Lattice[0][0][0])[index];
}

// Balls, lattice and field (Scene.cpp).
void ResetScene();
void BuildLattice();
void AnimateBalls(double t);
void EvaluateField();

// Cell polygoniser (Polygoniser.cpp): triangles of the surface at IsoLevel, straight to GL.
void PolygoniseCell(const LatticeCell& cell);
Vec3f EdgeVertex(const LatticePoint& a, const LatticePoint& b);
void EmitVertexColour(const Vec3f& v);
