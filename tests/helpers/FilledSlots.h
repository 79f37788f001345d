// What the last opening of the binding filled, for the binding tests on every platform.
#pragma once

#include "OpenGL12/OpenGL12.h"

// How many entries the OpenGL 1.1 and GLU groups hold, every one of them in any system library.
const int Gl11EntryCount = 336;
const int GluEntryCount = 51;

inline int FilledSlots(GlGroup group)
{
    const GlEntry* entries;
    const int count = GlGroupEntries(group, &entries);
    int filled = 0;
    for (int e = 0; e < count; e++)
        filled += GlEntryAddress(entries[e]) != nullptr;
    return filled;
}

// The first slot that holds something else than its library's entry of the slot's own name, or
// nullptr when each holds its own. The name comes from the slot's identifier, not from the
// table's name column, so a row that looks a neighbour's name up is caught. Two window-system
// slots look an earlier name up again on purpose: that group is held to its name column.
inline const char* SlotHoldingAnotherEntry()
{
#define CHECK_SLOT(library, slot, name)                                  \
    if (reinterpret_cast<GlProc>(slot) != FindEntryPoint(library, name)) \
        return #slot;
#define CHECK_GL_SLOT(ret, slot, name, params) CHECK_SLOT(GlLibrary, slot, #slot)
#define CHECK_GLU_SLOT(ret, slot, name, params) CHECK_SLOT(GluLibrary, slot, #slot)
#define CHECK_WGL_SLOT(ret, slot, name, params) CHECK_SLOT(GlLibrary, slot, name)
    GL11_ENTRIES(CHECK_GL_SLOT)
    GL12_ENTRIES(CHECK_GL_SLOT)
    GLU_ENTRIES(CHECK_GLU_SLOT)
    WGL_ENTRIES(CHECK_WGL_SLOT)
#undef CHECK_SLOT
#undef CHECK_GL_SLOT
#undef CHECK_GLU_SLOT
#undef CHECK_WGL_SLOT
    return nullptr;
}

// Every group's, so that a check after closing cannot leave one out.
inline int AllFilledSlots()
{
    int filled = 0;
    for (int group = 0; group < GlGroupCount; group++)
        filled += FilledSlots(static_cast<GlGroup>(group));
    return filled;
}
