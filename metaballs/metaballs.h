// The shared types and the scene state of the metaballs program, and the procedures of the
// balls, the lattice, the field and the polygoniser. All of the state is static storage,
// allocated once for the life of the process and zero at start.
#pragma once

#include "LookUpTable/LookUpTable.h"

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

// Corners are indices into the two arrays of Lattice, each seen as one flat array (LatticeIndex),
// numbered as LookUpTable.h describes.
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

// The three balls: ResetScene puts them at their start, AnimateBalls moves the first two.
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
// The cells of the N x N x N block in use, their corners set by BuildLattice.
extern LatticeCell Cells[MaxLatticeSize][MaxLatticeSize][MaxLatticeSize];
// N, the cells along each side: the + and - keys change it, a resize sets it back.
extern int32_t LatticeSize;
// Whether each triangle's third corner gets its own colour (S), read by the polygoniser.
extern bool SmoothColours;
// Whether the shell has GL draw lines (W); the shell alone reads it.
extern bool Wireframe;
// The smoothed clock of the shell's main loop, in milliseconds: the time of the animation and
// the camera.
extern uint32_t ElapsedMs;

constexpr int32_t LatticeIndex(int i, int j, int k)
{
    return (i * LatticeAxis + j) * LatticeAxis + k;
}

inline LatticePoint LatticeAt(int32_t index)
{
    return { (&Lattice.pos[0][0][0])[index], (&Lattice.value[0][0][0])[index] };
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
