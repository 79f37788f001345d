// The GL entry-point binding: GL and GLU are loaded by name at run time and every call the
// program makes goes through the slots declared here, under the function's standard name.
#pragma once

#include "CalledEntries.h"
#include "GlEntries.h"
#include "GlTypes.h"
#include "Platform.h"

// clang-format off
#define DECLARE_SLOT(ret, slot, name, params) extern ret (APIENTRY *slot) params;
GL11_ENTRIES(DECLARE_SLOT)
GL12_ENTRIES(DECLARE_SLOT)
GLU_ENTRIES(DECLARE_SLOT)
#undef DECLARE_SLOT
// The window-system slots are only ever filled, never called, so they keep an untyped address.
#define DECLARE_UNTYPED_SLOT(ret, slot, name, params) extern GlProc slot;
WGL_ENTRIES(DECLARE_UNTYPED_SLOT)
#undef DECLARE_UNTYPED_SLOT
// clang-format on

extern LibraryHandle GlLibrary;
extern LibraryHandle GluLibrary;

bool GlBindingOpen();
bool GlBindingOpenFrom(const char* glName, const char* gluName);
void GlBindingClose();

// Why the last open failed, with the loader's own words; empty after a successful open.
const char* GlBindingError();
// The files the slots were last resolved from: GLU's slots from the one, the rest from the other.
const char* GlLibraryFileName();
const char* GluLibraryFileName();

// The first of the entries the program calls (CalledEntries.h) that the last open left empty, or
// nullptr; *fromGlu tells whose it is.
const char* MissingCalledEntry(bool* fromGlu);

// One row per slot, in resolving order, so that callers can check groups without naming them.
struct GlEntry
{
    const char* name;
    const void* slot;  // the slot's own address
};
enum GlGroup { Gl11Group, WglGroup, Gl12Group, GluGroup, GlGroupCount };
int GlGroupEntries(GlGroup group, const GlEntry** entries);
// What the entry's slot holds now, nullptr if it is empty.
GlProc GlEntryAddress(const GlEntry& entry);
