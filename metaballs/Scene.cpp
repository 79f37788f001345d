#include "metaballs.h"

#include <cmath>

Metaball Balls[3];
LatticePoint Lattice[LatticeAxis][LatticeAxis][LatticeAxis];
LatticeCell Cells[MaxLatticeSize][MaxLatticeSize][MaxLatticeSize];
int32_t LatticeSize;
bool SmoothColours;
bool Wireframe;
uint32_t ElapsedMs;
uint8_t CasesAsCorner0[LatticeAxis][LatticeAxis][LatticeAxis];
uint8_t CasesAsCorner1[LatticeAxis][LatticeAxis][LatticeAxis];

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
    for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++)
            for (int k = 0; k <= n; k++) {
                Vec3f& pos = Lattice[i][j][k].pos;
                pos.x = static_cast<float>(2.0 * i / n - 1.0);
                pos.y = static_cast<float>(2.0 * j / n - 1.0);
                pos.z = static_cast<float>(1.0 - 2.0 * k / n);
            }
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            for (int k = 0; k < n; k++) {
                int32_t* corner = Cells[i][j][k].corner;
                corner[0] = LatticeRef(i, j, k);
                corner[1] = LatticeRef(i + 1, j, k);
                corner[2] = LatticeRef(i + 1, j, k + 1);
                corner[3] = LatticeRef(i, j, k + 1);
                corner[4] = LatticeRef(i, j + 1, k);
                corner[5] = LatticeRef(i + 1, j + 1, k);
                corner[6] = LatticeRef(i + 1, j + 1, k + 1);
                corner[7] = LatticeRef(i, j + 1, k + 1);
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

// The classification of one plane i from the below-level flags of its points, below[j][k].
static void ClassifyPlane(int i, const uint8_t (*below)[LatticeAxis])
{
    const int n = LatticeSize;
    for (int j = 0; j < n; j++) {
        const uint8_t* low = below[j];
        const uint8_t* high = below[j + 1];
        uint8_t* asCorner0 = CasesAsCorner0[i][j];
        uint8_t* asCorner1 = CasesAsCorner1[i][j];
        for (int k = 0; k < n; k++) {
            asCorner0[k] = static_cast<uint8_t>(low[k] | low[k + 1] << 3 | high[k] << 4 | high[k + 1] << 7);
            asCorner1[k] = static_cast<uint8_t>(low[k] << 1 | low[k + 1] << 2 | high[k] << 5 | high[k + 1] << 6);
        }
    }
}

// Called once per frame by DrawFrame, before the draw pass. A point's x depends on i alone, y on
// j and z on k, so each ball's squared distance is the sum of three per-axis squares computed
// once per axis; the sums keep the order x, y, z, and so does every float result. Each point
// is compared with the level here, once, so that the draw pass reads two bytes per cell.
void EvaluateField()
{
    const int n = LatticeSize;
    static float AxisX[3][LatticeAxis], AxisY[3][LatticeAxis], AxisZ[3][LatticeAxis];
    float radius2[3];
    for (int b = 0; b < 3; b++) {
        const Metaball& ball = Balls[b];
        radius2[b] = ball.radius * ball.radius;
        for (int a = 0; a <= n; a++) {
            const float dx = Lattice[a][0][0].pos.x - ball.centre.x;
            const float dy = Lattice[0][a][0].pos.y - ball.centre.y;
            const float dz = Lattice[0][0][a].pos.z - ball.centre.z;
            AxisX[b][a] = dx * dx;
            AxisY[b][a] = dy * dy;
            AxisZ[b][a] = dz * dz;
        }
    }
    uint8_t below[LatticeAxis][LatticeAxis];
    for (int i = 0; i <= n; i++) {
        for (int j = 0; j <= n; j++) {
            const float xy0 = AxisX[0][i] + AxisY[0][j];
            const float xy1 = AxisX[1][i] + AxisY[1][j];
            const float xy2 = AxisX[2][i] + AxisY[2][j];
            float row[LatticeAxis];
            for (int k = 0; k <= n; k++) {
                float value = radius2[0] / (xy0 + AxisZ[0][k]);
                value = value + radius2[1] / (xy1 + AxisZ[1][k]);
                value = value + radius2[2] / (xy2 + AxisZ[2][k]);
                row[k] = value;
            }
            LatticePoint* points = Lattice[i][j];
            for (int k = 0; k <= n; k++) {
                points[k].value = row[k];
                below[j][k] = row[k] < IsoLevel;
            }
        }
        ClassifyPlane(i, below);
    }
}

// The same classification from the values as they stand, for values written by other hands.
void ClassifyLattice()
{
    const int n = LatticeSize;
    uint8_t below[LatticeAxis][LatticeAxis];
    for (int i = 0; i <= n; i++) {
        for (int j = 0; j <= n; j++)
            for (int k = 0; k <= n; k++)
                below[j][k] = Lattice[i][j][k].value < IsoLevel;
        ClassifyPlane(i, below);
    }
}
