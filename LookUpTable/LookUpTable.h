// The marching-cubes case tables, and the numbering of a cell's corners and edges they are
// written for.
//
// Corners: for the cell whose corner 0 is lattice point (i, j, k), corner 1 is (i+1, j, k),
// 2 is (i+1, j, k+1), 3 is (i, j, k+1), and corners 4-7 are 0-3 one step up in j. Corners 0-3
// go round the face at the lower y, and corner c+4 lies directly above corner c.
//
// Case index: bit c set when corner c lies below the iso level.
#pragma once

#include <cstdint>

extern const int EdgeCorners[12][2];     // edge e runs from corner [e][0] to corner [e][1]
extern const int32_t EdgeTable[256];     // bit e set when edge e is cut
extern const int32_t TriTable[256][16];  // edge numbers, three per triangle, then -1 to the end
