#include "CellCases.h"
#include "Planes.h"
#include "TriangleRing.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <cmath>

#if METABALLS_SSE2
#include <emmintrin.h>
#endif

// Called by FindCrossings for each cut edge. Exact comparisons: a corner on the level is the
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

// A corner's colour: brightness grows with the distance from the centre of the scene, with a
// tint of blue; GL clamps the components to 1. Formed once, for a corner sent straight to GL
// and for one the frame worker records alike.
static inline VertexColour ColourOf(const Vec3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return { length, length + 0.1f };
}
static inline void SendColour(const VertexColour& colour)
{
    glColor3f(colour.length, colour.length, colour.blue);
}

// Called before each corner sent straight to GL.
void EmitVertexColour(const Vec3f& v)
{
    SendColour(ColourOf(v));
}

// The set bits of each EdgeTable mask in ascending order: a loop over a cell's cut edges alone
// costs less than testing all twelve, and mispredicts once where the tests would several times.
struct CutEdgeList
{
    uint8_t count;
    uint8_t edge[12];
};
static CutEdgeList CutEdges[256];

// EdgeTable is constant data, set before any code runs, so the lists can be drawn from it at
// start-up.
static const bool CutEdgesListed = [] {
    for (int c = 0; c < 256; c++)
        for (int e = 0; e < 12; e++)
            if (EdgeTable[c] & (1 << e))
                CutEdges[c].edge[CutEdges[c].count++] = static_cast<uint8_t>(e);
    return true;
}();

// Called by both forms of a cut cell: the crossing point of each cut edge, and only of those, its
// ends given by endOf(e, end). Returns the cell's row of TriTable.
template <typename EndOf>
static inline const int32_t* FindCrossings(int cubeIndex, Vec3f crossing[12], EndOf endOf)
{
    const CutEdgeList& cut = CutEdges[cubeIndex];
    for (int c = 0; c < cut.count; c++) {
        const int e = cut.edge[c];
        crossing[e] = EdgeVertex(endOf(e, 0), endOf(e, 1));
    }
    return TriTable[cubeIndex];
}

// The draw pass finds a cut cell's corners from where the cell lies, not from its record: on the
// lattice BuildLattice lays out, corner c of cell (i, j, k) is point (i, j, k) + CornerSteps[c],
// at the cell's LatticeIndex + that step's index. The cells' records lie scattered over megabytes
// that the rest of the frame pushes out of the caches; a page's frame, which cannot prefetch
// them, took a seventh longer with them at size 31 and a fifth at 50 (two builds side by side in
// headless Chromium).
// clang-format off
static constexpr int8_t CornerSteps[8][3] = {
    { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 }, { 0, 0, 1 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 1, 1 }, { 0, 1, 1 },
};
// clang-format on
// Each edge's two corners, drawn from EdgeCorners at start-up: as offsets from the cell's index,
// in a table of their own (eight bytes an edge, which one instruction indexes), and as steps.
static int32_t EdgeOffsets[12][2];
static int8_t EdgeSteps[12][2][3];
static const bool EdgeCornersListed = [] {
    for (int e = 0; e < 12; e++)
        for (int end = 0; end < 2; end++) {
            const int8_t* step = CornerSteps[EdgeCorners[e][end]];
            EdgeOffsets[e][end] = LatticeIndex(step[0], step[1], step[2]);
            for (int axis = 0; axis < 3; axis++)
                EdgeSteps[e][end][axis] = step[axis];
        }
    return true;
}();

// Where a cut cell lies: its LatticeIndex and, where the draw pass reads positions off the axes,
// its (i, j, k). Where it prefetches the lattice's points, their positions are read there: the
// SSE2 code was an eighth slower off the axes. A page's frame, which has no prefetch, took a
// sixth less at size 31 and a fifth less at 50 off the axes and without the prefetching loop.
struct CellPlace
{
    int32_t index;
#if !METABALLS_PREFETCH
    int i, j, k;
#endif
};

static inline CellPlace PlaceOf(int i, int j, int k, int32_t index)
{
#if METABALLS_PREFETCH
    (void)i, (void)j, (void)k;
    return { index };
#else
    return { index, i, j, k };
#endif
}

// End `end` of edge e of the cell at `place`: the same point, position and value, as the
// lattice's.
static inline LatticePoint EdgeEnd(const CellPlace& place, int e, int end)
{
#if METABALLS_PREFETCH
    return LatticeAt(place.index + EdgeOffsets[e][end]);
#else
    const int8_t* step = EdgeSteps[e][end];
    return { { LatticeCoordinate[place.i + step[0]], LatticeCoordinate[place.j + step[1]],
               LatticeDepth[place.k + step[2]] },
             (&Lattice.value[0][0][0])[place.index + EdgeOffsets[e][end]] };
#endif
}

// Called by both forms of the draw pass: FindCrossings for the cell at `place`.
static inline const int32_t* FindCrossingsAt(const CellPlace& place, int cubeIndex, Vec3f crossing[12])
{
    return FindCrossings(cubeIndex, crossing, [&](int e, int end) { return EdgeEnd(place, e, end); });
}

// Called for a cut cell sent straight to GL: its row of TriTable over its crossing points.
static inline void SendCrossingTriangles(const int32_t* row, const Vec3f crossing[12])
{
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

// The draw pass's cut cell, straight to GL. Kept out of the row's loop: inlined there, it cost
// 68,434 instructions more a frame at size 31 (bench/CountInstructions.sh).
__attribute__((noinline)) static void SendCutCell(CellPlace place, int cubeIndex)
{
    Vec3f crossing[12];
    SendCrossingTriangles(FindCrossingsAt(place, cubeIndex, crossing), crossing);
}

// One cell by the book: the case from its eight corners, and nothing more for a cell the
// surface does not cut.
void PolygoniseCell(const LatticeCell& cell)
{
    const int cubeIndex = CellCaseIndex(cell);
    if (EdgeTable[cubeIndex] == 0)
        return;
    Vec3f crossing[12];
    const int32_t* row =
        FindCrossings(cubeIndex, crossing, [&](int e, int end) { return LatticeAt(cell.corner[EdgeCorners[e][end]]); });
    SendCrossingTriangles(row, crossing);
}

// The frame worker's form of the draw pass's cut cell: the same triangles into the ring, each
// corner with its colour, which the GL thread sends or, for a third corner, leaves out.
static inline int32_t RecordCutCell(CellPlace place, int cubeIndex, TriangleRecord* ring, int32_t written)
{
    Vec3f crossing[12];
    const int32_t* row = FindCrossingsAt(place, cubeIndex, crossing);
    for (int t = 0; row[t] != -1; t += 3) {
        TriangleRecord& triangle = ring[written++ & (RingTriangles - 1)];
        for (int c = 0; c < 3; c++) {
            const Vec3f& v = crossing[row[t + c]];
            triangle.corner[c] = { ColourOf(v), v };
        }
    }
    return written;
}

void SendTriangles(const TriangleRecord* ring, int32_t from, int32_t to)
{
    const bool smooth = SmoothColours;
    for (int32_t t = from; t < to; t++) {
        const TriangleRecord& triangle = ring[t & (RingTriangles - 1)];
        const CornerRecord* corner = triangle.corner;
        SendColour(corner[0].colour);
        glVertex3fv(&corner[0].pos.x);
        SendColour(corner[1].colour);
        glVertex3fv(&corner[1].pos.x);
        if (smooth)
            SendColour(corner[2].colour);
        glVertex3fv(&corner[2].pos.x);
    }
}

#if METABALLS_PREFETCH
// Called by the draw pass for row (i, j) while it draws row j - 1: the corner points of the
// row's cut cells are scattered over megabytes that the rest of the frame pushes out of the
// caches, and the draw pass would wait for each in turn. The cases 0 and 255, all corners on one
// side, are the ones the edge table gives no edges; the hint needs no more. The portable code
// and a page do without. Inlined by force: a procedure that only prefetches looks free of
// effects to the compiler, which drops its calls (bench/CountInstructions.sh counts a frame at
// size 31: 1,001,446 instructions with it, 88,942 fewer without, the prefetches gone).
__attribute__((always_inline)) static inline void PrefetchCutCells(int i, int j)
{
    const int n = LatticeSize;
    const uint8_t* cases = &CellCases[CellRow(i, j)];
    const __m128i none = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi8(-1);
    for (int group = 0; group < n; group += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cases + group));
        const int uncut = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(c, none), _mm_cmpeq_epi8(c, all)));
        for (unsigned cut = ~static_cast<unsigned>(uncut) & 0xFFFF; cut != 0; cut &= cut - 1) {
            const int k = group + __builtin_ctz(cut);
            if (k >= n)
                break;
            // The cell's corners lie in four lattice rows, k and k + 1 side by side in each.
            for (int di = 0; di < 2; di++)
                for (int dj = 0; dj < 2; dj++) {
                    __builtin_prefetch(&Lattice.pos[i + di][j + dj][k]);
                    __builtin_prefetch(&Lattice.value[i + di][j + dj][k]);
                }
        }
    }
}
#endif

// One row of cells in k order, each cut cell straight to GL or into the ring. Each row is
// classified a row ahead of its drawing, so that what its cut cells read is on its way while the
// row before it is drawn.
template <bool IntoRing>
static inline int32_t PolygoniseRow(int i, int j, TriangleRecord* ring, int32_t written)
{
    const int n = LatticeSize;
    if (j + 1 < n) {
        ClassifyCellRow(i, j + 1);
#if METABALLS_PREFETCH
        PrefetchCutCells(i, j + 1);
#endif
    }
    // Indexed from the start of CellCases, laid out as Cells is: the compiler then finds each
    // cell's case from one running offset instead of from the distance between two addresses
    // (2,883 instructions more a frame at size 31 for Cells[i][j][k]), as it finds its first point.
    const int row = CellRow(i, j);
    const int32_t firstPoint = LatticeIndex(i, j, 0);
    // Four cells a turn: 48,274 instructions fewer a frame at size 31 than one.
#pragma GCC unroll 4
    for (int k = 0; k < n; k++) {
        // Most cells lie wholly inside or outside the surface: one lookup and out.
        const int cubeIndex = CellCases[row + k];
        if (EdgeTable[cubeIndex] == 0)
            continue;
        if constexpr (IntoRing)
            written = RecordCutCell(PlaceOf(i, j, k, firstPoint + k), cubeIndex, ring, written);
        else
            SendCutCell(PlaceOf(i, j, k, firstPoint + k), cubeIndex);
    }
    return written;
}

void BeginCellPlane(int i)
{
    ClassifyCellRow(i, 0);
}

static void DrawCellRow(int i, int j)
{
    PolygoniseRow<false>(i, j, nullptr, 0);
}

int32_t RecordCellRow(int i, int j, TriangleRecord* ring, int32_t written)
{
    return PolygoniseRow<true>(i, j, ring, written);
}

// The draw pass where no frame worker computes the frame, inside DrawFrame's
// glBegin(GL_TRIANGLES) bracket: every cell the surface cuts, in i, j, k order.
void DrawCells()
{
    const int n = LatticeSize;
    for (int i = 0; i < n; i++) {
        BeginCellPlane(i);
        for (int j = 0; j < n; j++)
            DrawCellRow(i, j);
    }
}
