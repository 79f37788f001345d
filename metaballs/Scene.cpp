#include "CellCases.h"
#include "Planes.h"
#include "metaballs.h"

#include <cmath>
#include <cstring>

#if METABALLS_SSE2
#include <emmintrin.h>
#endif

Metaball Balls[3];
LatticeArrays Lattice;
LatticeCell Cells[MaxLatticeSize][MaxLatticeSize][MaxLatticeSize];
int32_t LatticeSize;
bool SmoothColours;
bool Wireframe;
uint32_t ElapsedMs;
float LatticeCoordinate[LatticeAxis];
float LatticeDepth[LatticeAxis];

// Called by SetupView at start and on every resize: the scene starts over with the window.
void ResetScene()
{
    Balls[0] = { 0.3f, { 0.5f, 0.0f, 0.0f } };
    Balls[1] = { 0.22f, { 0.0f, 0.0f, 0.0f } };
    Balls[2] = { 0.25f, { 0.0f, 0.0f, 0.0f } };
    SmoothColours = true;
    Wireframe = false;
    LatticeSize = StartLatticeSize;
    BuildLattice();
}

// Called by ResetScene and the + and - keys. Points and cells beyond the new size keep what
// they held: nothing reads them while this size is current.
void BuildLattice()
{
    const int n = LatticeSize;
    for (int a = 0; a <= n; a++) {
        LatticeCoordinate[a] = static_cast<float>(2.0 * a / n - 1.0);
        LatticeDepth[a] = static_cast<float>(1.0 - 2.0 * a / n);
    }
    for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++)
            for (int k = 0; k <= n; k++)
                Lattice.pos[i][j][k] = { LatticeCoordinate[i], LatticeCoordinate[j], LatticeDepth[k] };
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            for (int k = 0; k < n; k++) {
                int32_t* corner = Cells[i][j][k].corner;
                corner[0] = LatticeIndex(i, j, k);
                corner[1] = LatticeIndex(i + 1, j, k);
                corner[2] = LatticeIndex(i + 1, j, k + 1);
                corner[3] = LatticeIndex(i, j, k + 1);
                corner[4] = LatticeIndex(i, j + 1, k);
                corner[5] = LatticeIndex(i + 1, j + 1, k);
                corner[6] = LatticeIndex(i + 1, j + 1, k + 1);
                corner[7] = LatticeIndex(i, j + 1, k + 1);
            }
}

// Called once per frame by DrawFrame with the clock in milliseconds. t stays a double: as a
// float it would lose the fractions of the angles within hours.
void AnimateBalls(double t)
{
    Balls[1].centre.x = static_cast<float>(0.4 * std::sin(t / 400) - 0.25 * std::cos(t / 600));
    Balls[1].centre.y = static_cast<float>(0.45 * std::cos(t / 400) - 0.2 * std::cos(t / 600));
    Balls[2].centre.x = static_cast<float>(-0.4 * std::cos(t / 500) - 0.2 * std::sin(t / 600));
    Balls[2].centre.z = static_cast<float>(0.4 * std::sin(t / 500) - 0.2 * std::sin(t / 400));
}

// Below-level flags of the points of the plane being evaluated (PlaneFlags[lane][j * LatticeAxis
// + k]), as CellCases.h describes them. One plane for each thread that may evaluate planes at
// once. The spare bytes let the field step write whole groups of four and ClassifyCornerRow read
// groups of sixteen.
static uint8_t PlaneFlags[FieldLanes][LatticeAxis * LatticeAxis + 64];

// Squared distances along each axis, ball by ball. AxisZ runs on to whole groups of four
// points; its spare entries hold 1 so that what is computed from them stays finite.
constexpr int AxisGroups = (LatticeAxis + 3) / 4 * 4;
static float AxisX[3][LatticeAxis], AxisY[3][LatticeAxis];
alignas(16) static float AxisZ[3][AxisGroups];

#if METABALLS_SSE2
// FlagBytes.of[m]: the flags of four points as one store, BelowFlag in byte b (little-endian, as
// x86 is) where bit b of the comparison mask m is set.
struct FlagBytesTable
{
    uint32_t of[16];
};
static constexpr FlagBytesTable MakeFlagBytes()
{
    FlagBytesTable table = {};
    for (int mask = 0; mask < 16; mask++)
        for (int b = 0; b < 4; b++)
            if (mask >> b & 1)
                table.of[mask] |= uint32_t(BelowFlag) << 8 * b;
    return table;
}
#endif

// Called by EvaluatePlane for each row of points: their values into the lattice, their flags
// into flags[0..N].
static void EvaluateRow(float* values, uint8_t* flags, const float xy[3], const float radius2[3])
{
    const int n = LatticeSize;
#if METABALLS_SSE2
    // Four points at a time, written straight into the row of values: a row buffer between the
    // divisions and the lattice costs more than the divisions themselves. A last group that runs
    // past k = N writes flags that the next row overwrites, and no values: beyond N lie points
    // out of use, or the end of the array. z + xy is xy + z: float addition commutes exactly.
    static constexpr FlagBytesTable FlagBytes = MakeFlagBytes();
    const __m128 level = _mm_set1_ps(IsoLevel);
    const __m128 r0 = _mm_set1_ps(radius2[0]), r1 = _mm_set1_ps(radius2[1]), r2 = _mm_set1_ps(radius2[2]);
    const __m128 d0 = _mm_set1_ps(xy[0]), d1 = _mm_set1_ps(xy[1]), d2 = _mm_set1_ps(xy[2]);
    auto fourPoints = [&](int k) {
        __m128 value = _mm_div_ps(r0, _mm_add_ps(_mm_load_ps(&AxisZ[0][k]), d0));
        value = _mm_add_ps(value, _mm_div_ps(r1, _mm_add_ps(_mm_load_ps(&AxisZ[1][k]), d1)));
        value = _mm_add_ps(value, _mm_div_ps(r2, _mm_add_ps(_mm_load_ps(&AxisZ[2][k]), d2)));
        std::memcpy(flags + k, &FlagBytes.of[_mm_movemask_ps(_mm_cmplt_ps(value, level))], 4);
        return value;
    };
    int k = 0;
    for (; k + 4 <= n + 1; k += 4)
        _mm_storeu_ps(values + k, fourPoints(k));
    if (k <= n) {
        // One to three points, stored one by one: as a loop GCC 12 makes them a call to memcpy
        // (objdump -dr of Scene.cpp.o shows it).
        const __m128 value = fourPoints(k);
        _mm_store_ss(values + k, value);
        if (k + 1 <= n)
            _mm_store_ss(values + k + 1, _mm_shuffle_ps(value, value, 1));
        if (k + 2 <= n)
            _mm_store_ss(values + k + 2, _mm_shuffle_ps(value, value, 2));
    }
#else
    for (int k = 0; k <= n; k++) {
        float value = radius2[0] / (xy[0] + AxisZ[0][k]);
        value = value + radius2[1] / (xy[1] + AxisZ[1][k]);
        value = value + radius2[2] / (xy[2] + AxisZ[2][k]);
        values[k] = value;
        flags[k] = value < IsoLevel ? BelowFlag : 0;
    }
#endif
}

// Called by EvaluatePlane for row j of plane i: the values of the row in the next plane, and the
// row's classification. The GL work between two frames pushes them out of the caches, and the
// divisions of a plane give the lines of the next one time to arrive.
static void PrefetchForNextPlane(int i, int j)
{
    const char* values = reinterpret_cast<const char*>(Lattice.value[i + 1][j]);
    for (int b = 0; b < LatticeAxis * static_cast<int>(sizeof(float)); b += CacheLineBytes)
        __builtin_prefetch(values + b, 1);
    __builtin_prefetch(CornerBits[i][j], 1);
}

// Each ball's radius squared, the numerator of its term at every point of this frame.
static float Radius2[3];

// Called at the start of every field step. A point's x depends on i alone, y on j and z on k,
// so each ball's squared distance is the sum of three per-axis squares computed once per axis;
// the sums keep the order x, y, z, and so does every float result.
void BeginField()
{
    const int n = LatticeSize;
    for (int b = 0; b < 3; b++) {
        const Metaball& ball = Balls[b];
        Radius2[b] = ball.radius * ball.radius;
        for (int a = 0; a <= n; a++) {
            const float dx = LatticeCoordinate[a] - ball.centre.x;
            const float dy = LatticeCoordinate[a] - ball.centre.y;
            const float dz = LatticeDepth[a] - ball.centre.z;
            AxisX[b][a] = dx * dx;
            AxisY[b][a] = dy * dy;
            AxisZ[b][a] = dz * dz;
        }
        for (int a = n + 1; a < AxisGroups; a++)
            AxisZ[b][a] = 1;
    }
}

// Called for each plane 0 to N after BeginField, in any order and from any thread, each lane by
// one thread at a time. Each point is compared with the level here, once, and its bits placed
// for the cells around it, so that the draw pass only gathers two bytes for each cell; each row
// is classified while the divisions of the row above it run.
void EvaluatePlane(int i, int lane)
{
    const int n = LatticeSize;
    uint8_t* flags = PlaneFlags[lane];
    for (int j = 0; j <= n; j++) {
        const float xy[3] = { AxisX[0][i] + AxisY[0][j], AxisX[1][i] + AxisY[1][j], AxisX[2][i] + AxisY[2][j] };
        EvaluateRow(Lattice.value[i][j], flags + j * LatticeAxis, xy, Radius2);
        if (j > 0)
            ClassifyCornerRow(i, j - 1, flags);
        if (i < n)
            PrefetchForNextPlane(i, j);
    }
}

// Called once per frame where no frame worker computes the frame, before the draw pass.
void EvaluateField()
{
    BeginField();
    for (int i = 0; i <= LatticeSize; i++)
        EvaluatePlane(i, 0);
}
