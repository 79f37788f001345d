// The scene from its start on a lattice of another size, as the tests and the benchmarks set it.
#pragma once

#include "metaballs.h"

inline void StartSceneAtSize(int n)
{
    ResetScene();
    LatticeSize = n;
    BuildLattice();
}
