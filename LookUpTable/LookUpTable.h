// The marching-cubes case tables. Case index: bit c set when corner c of a cell lies below the
// iso level; corner and edge numbering as the lattice cells of metaballs.h define them.
#pragma once

#include <cstdint>

extern const int32_t EdgeTable[256];     // bit e set when edge e is cut
extern const int32_t TriTable[256][16];  // edge numbers, three per triangle, then -1 to the end
