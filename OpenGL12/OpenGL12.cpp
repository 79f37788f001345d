#include "OpenGL12.h"

#include <cstdio>
#include <cstdlib>

#define DEFINE_SLOT(ret, slot, name, params) ret (APIENTRY *slot) params = nullptr;
GL11_ENTRIES(DEFINE_SLOT)
GL12_ENTRIES(DEFINE_SLOT)
GLU_ENTRIES(DEFINE_SLOT)
#undef DEFINE_SLOT
#define DEFINE_UNTYPED_SLOT(ret, slot, name, params) GlProc slot = nullptr;
WGL_ENTRIES(DEFINE_UNTYPED_SLOT)
#undef DEFINE_UNTYPED_SLOT

LibraryHandle GlLibrary = nullptr;
LibraryHandle GluLibrary = nullptr;

static char BindingError[1024];
static char GlLibraryName[512];
static char GluLibraryName[512];

// Every slot is a function pointer of its own type; the rows see them all as GlProc, which
// has the same size and representation on every platform the program builds for.
#define ENTRY_ROW(ret, slot, name, params) { name, reinterpret_cast<GlProc*>(&slot) },
static const GlEntry Gl11Entries[] = { GL11_ENTRIES(ENTRY_ROW) };
static const GlEntry WglEntries[] = { WGL_ENTRIES(ENTRY_ROW) };
static const GlEntry Gl12Entries[] = { GL12_ENTRIES(ENTRY_ROW) };
static const GlEntry GluEntries[] = { GLU_ENTRIES(ENTRY_ROW) };
#undef ENTRY_ROW

struct GroupRows
{
    const GlEntry* rows;
    int count;
};
static const GroupRows Groups[GlGroupCount] = {
    { Gl11Entries, sizeof Gl11Entries / sizeof Gl11Entries[0] },
    { WglEntries, sizeof WglEntries / sizeof WglEntries[0] },
    { Gl12Entries, sizeof Gl12Entries / sizeof Gl12Entries[0] },
    { GluEntries, sizeof GluEntries / sizeof GluEntries[0] },
};

int GlGroupEntries(GlGroup group, const GlEntry** entries)
{
    *entries = Groups[group].rows;
    return Groups[group].count;
}

static void ResolveGroup(GlGroup group, LibraryHandle library)
{
    for (int e = 0; e < Groups[group].count; e++)
        *Groups[group].rows[e].slot = FindEntryPoint(library, Groups[group].rows[e].name);
}

static void ResolveEntries()
{
    if (GlLibrary) {
        ResolveGroup(Gl11Group, GlLibrary);
        ResolveGroup(WglGroup, GlLibrary);
        ResolveGroup(Gl12Group, GlLibrary);
    }
    if (GluLibrary)
        ResolveGroup(GluGroup, GluLibrary);
}

static void NoteLoadFailure(const char* kind, const char* fileName)
{
    if (BindingError[0] == '\0')
        std::snprintf(BindingError, sizeof BindingError, "Could not load the %s library \"%s\" : %s",
                      kind, fileName, LastLibraryError());
}

bool GlBindingOpen()
{
    if (GlLibrary && GluLibrary)
        return true;
    return GlBindingOpenFrom(DefaultGlLibraryName, DefaultGluLibraryName);
}

bool GlBindingOpenFrom(const char* glName, const char* gluName)
{
    GlBindingClose();
    BindingError[0] = '\0';
    std::snprintf(GlLibraryName, sizeof GlLibraryName, "%s", glName);
    std::snprintf(GluLibraryName, sizeof GluLibraryName, "%s", gluName);
    GlLibrary = OpenSharedLibrary(glName);
    if (!GlLibrary)
        NoteLoadFailure("GL", glName);
    GluLibrary = OpenSharedLibrary(gluName);
    if (!GluLibrary)
        NoteLoadFailure("GLU", gluName);
    if (GlLibrary && GluLibrary) {
        ResolveEntries();
        return true;
    }
    if (GlLibrary)
        CloseSharedLibrary(GlLibrary);
    if (GluLibrary)
        CloseSharedLibrary(GluLibrary);
    GlLibrary = nullptr;
    GluLibrary = nullptr;
    return false;
}

void GlBindingClose()
{
    if (GlLibrary) {
        CloseSharedLibrary(GlLibrary);
        GlLibrary = nullptr;
    }
    if (GluLibrary) {
        CloseSharedLibrary(GluLibrary);
        GluLibrary = nullptr;
    }
    for (const GroupRows& group : Groups)
        for (int e = 0; e < group.count; e++)
            *group.rows[e].slot = nullptr;
}

const char* GlBindingError()
{
    return BindingError;
}

const char* GlBindingLibraryName(bool glu)
{
    return glu ? GluLibraryName : GlLibraryName;
}

// Module start: the field divides by zero at a ball centre and must get an infinity, not a trap,
// for the whole life of the process. Module end: nothing stays loaded.
static bool StartOpenGL12()
{
    MaskFloatingPointExceptions();
    std::atexit(GlBindingClose);
    return true;
}
static const bool OpenGL12Started = StartOpenGL12();
