// A cell's case, the index into the marching-cubes tables: bit c set when corner c of the cell
// (numbered as LookUpTable.h describes) has a field value below IsoLevel. A value on the level,
// and +infinity, count as not below.
//
// CellCaseIndex below is that definition, eight comparisons. The field step and the draw pass
// get the same bytes in three steps, each a few shifts and masks, so that the draw pass reads
// one byte per cell and a cell's own record only where the surface cuts it:
//
// 1. Point flags: while a plane of points is evaluated, each point's flag is BelowFlag (3) when
//    its value is below the level, else 0: one bit for each of the two corners it will be.
// 2. CornerBits, a byte per lattice point p, from the flags of p and of its neighbours at k+1,
//    j+1 and j+1 k+1: bits 0, 1 from p, bits 2, 3 from k+1, bits 4 to 7 the same for the row
//    above. Read with the mask 0x99 these are the corners 0, 3, 4, 7 of the cell that has p as
//    corner 0; read with 0x66, the corners 1, 2, 5, 6 of the cell that has p as corner 1.
// 3. CellCases, a byte per cell at its place in Cells: (CornerBits of corner 0 & 0x99) |
//    (CornerBits of corner 1 & 0x66), corner 1 lying in the next plane of points.
//
// Both steps have an SSE2 form, sixteen bytes at a time, and a portable one, side by side.
#pragma once

#include "Planes.h"

#include <cstdint>

#if METABALLS_SSE2
#include <emmintrin.h>
#endif

inline uint8_t CornerBits[LatticeAxis][LatticeAxis][LatticeAxis];
// The spare bytes let a row be written in whole groups of sixteen.
inline uint8_t CellCases[MaxLatticeSize * MaxLatticeSize * MaxLatticeSize + 16];

// Where row (i, j) of cells starts, in Cells seen as one flat array and so in CellCases.
inline int CellRow(int i, int j)
{
    return (i * MaxLatticeSize + j) * MaxLatticeSize;
}

const uint8_t BelowFlag = 3;
const uint8_t LowCornersOfCell = 0x99;   // corners 0, 3, 4, 7
const uint8_t HighCornersOfCell = 0x66;  // corners 1, 2, 5, 6

// Called by PolygoniseCell: the definition itself.
inline int CellCaseIndex(const LatticeCell& cell)
{
    int index = 0;
    for (int c = 0; c < 8; c++)
        if (LatticeAt(cell.corner[c]).value < IsoLevel)
            index |= 1 << c;
    return index;
}

// Called by the field step a row behind the divisions: CornerBits of row j of plane i from the
// flags of the plane's rows j and j + 1 (planeFlags[j * LatticeAxis + k]).
inline void ClassifyCornerRow(int i, int j, const uint8_t* planeFlags)
{
    const uint8_t* flags = planeFlags + j * LatticeAxis;
#if METABALLS_SSE2
    uint8_t* cases = &CornerBits[0][0][0] + (i * LatticeAxis + j) * LatticeAxis;
    // Flags are at most 3 and pairs at most 15, so shifting 16-bit lanes moves no bit across
    // bytes. The last group of sixteen runs on into the next row, which is classified later
    // or belongs to no cell.
    for (int k = 0; k < LatticeSize; k += 16) {
        const __m128i low =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + k)),
                         _mm_slli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + k + 1)), 2));
        const __m128i high = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + LatticeAxis + k)),
            _mm_slli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + LatticeAxis + k + 1)), 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cases + k), _mm_or_si128(low, _mm_slli_epi16(high, 4)));
    }
#else
    // The row itself, not an offset from the first byte: once inlined, GCC's bounds check
    // could not tell how far the offset reaches and warned of an overflow that is not there.
    uint8_t* cases = CornerBits[i][j];
    for (int k = 0; k < LatticeSize; k++) {
        const int low = flags[k] | flags[k + 1] << 2;
        const int high = flags[LatticeAxis + k] | flags[LatticeAxis + k + 1] << 2;
        cases[k] = static_cast<uint8_t>(low | high << 4);
    }
#endif
}

// Called by the draw pass a row ahead of drawing row (i, j) of cells. The last group of sixteen
// runs on into the next row, which is gathered before it is drawn.
inline void ClassifyCellRow(int i, int j)
{
    const uint8_t* low = &CornerBits[0][0][0] + (i * LatticeAxis + j) * LatticeAxis;
    const uint8_t* high = low + LatticeAxis * LatticeAxis;
    uint8_t* cases = &CellCases[CellRow(i, j)];
#if METABALLS_SSE2
    const __m128i asCorner0 = _mm_set1_epi8(static_cast<char>(LowCornersOfCell));
    const __m128i asCorner1 = _mm_set1_epi8(HighCornersOfCell);
    for (int k = 0; k < LatticeSize; k += 16) {
        const __m128i corner0 = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low + k)), asCorner0);
        const __m128i corner1 = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(high + k)), asCorner1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cases + k), _mm_or_si128(corner0, corner1));
    }
#else
    for (int k = 0; k < LatticeSize; k++)
        cases[k] = static_cast<uint8_t>((low[k] & LowCornersOfCell) | (high[k] & HighCornersOfCell));
#endif
}
