// How many slots the last opening of the binding filled, for the binding tests on every
// platform.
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

// Every group's, so that a check after closing cannot leave one out.
inline int AllFilledSlots()
{
    int filled = 0;
    for (int group = 0; group < GlGroupCount; group++)
        filled += FilledSlots(static_cast<GlGroup>(group));
    return filled;
}
