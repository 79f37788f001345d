// How many slots of a group the last opening of the binding filled, for the binding tests on
// every platform.
#pragma once

#include "OpenGL12/OpenGL12.h"

inline int FilledSlots(GlGroup group)
{
    const GlEntry* entries;
    const int count = GlGroupEntries(group, &entries);
    int filled = 0;
    for (int e = 0; e < count; e++)
        filled += entries[e].filled();
    return filled;
}
