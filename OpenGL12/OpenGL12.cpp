/*
 * Keeps one function pointer per GL, window-system and GLU entry and fills them from two libraries
 * loaded at run time. The entry lists are expanded again and again with different macros, so the
 * slot definitions, name tables, resolving and emptying all cover the same entries. An open closes
 * what was loaded, loads both libraries and only then resolves the slots; if either load fails,
 * neither library stays loaded and the slots stay null. The handles, slots, error text and file
 * names are globals shared by these functions, with no locking.
 */
#include "OpenGL12.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// clang-format off
#define DEFINE_SLOT(ret, slot, name, params) ret (APIENTRY *slot) params = nullptr;
GL11_ENTRIES(DEFINE_SLOT)
GL12_ENTRIES(DEFINE_SLOT)
GLU_ENTRIES(DEFINE_SLOT)
#undef DEFINE_SLOT
#define DEFINE_UNTYPED_SLOT(ret, slot, name, params) GlProc slot = nullptr;
WGL_ENTRIES(DEFINE_UNTYPED_SLOT)
#undef DEFINE_UNTYPED_SLOT
// clang-format on

LibraryHandle GlLibrary = nullptr;
LibraryHandle GluLibrary = nullptr;

static char BindingError[1024];
static char GlLibraryName[512];
static char GluLibraryName[512];

// A row holds the slot's address, not its value, so the tables stay right when slots are resolved
// again or emptied.
#define ENTRY_ROW(ret, slot, name, params) { name, &slot },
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
// Indexed by GlGroup, so the rows must keep that enum's order: GL 1.1, WGL, GL 1.2, GLU.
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

GlProc GlEntryAddress(const GlEntry& entry)
{
    // Every slot is a function pointer of GlProc's size, typed or not.
    GlProc address;
    std::memcpy(&address, entry.slot, sizeof address);
    return address;
}

// Each slot from its own name, cast to its own type.
// clang-format off
#define RESOLVE_SLOT(ret, slot, name, params) \
    slot = reinterpret_cast<ret (APIENTRY *) params>(FindEntryPoint(library, name));
#define RESOLVE_UNTYPED_SLOT(ret, slot, name, params) slot = FindEntryPoint(library, name);
// clang-format on
static void ResolveGlEntries(LibraryHandle library)
{
    GL11_ENTRIES(RESOLVE_SLOT)
    WGL_ENTRIES(RESOLVE_UNTYPED_SLOT)
    GL12_ENTRIES(RESOLVE_SLOT)
}

static void ResolveGluEntries(LibraryHandle library)
{
    GLU_ENTRIES(RESOLVE_SLOT)
}
#undef RESOLVE_SLOT
#undef RESOLVE_UNTYPED_SLOT

// Once a library is unloaded its addresses dangle; null slots let MissingCalledEntry and
// GlEntryAddress report them as empty.
static void EmptySlots()
{
#define EMPTY_SLOT(ret, slot, name, params) slot = nullptr;
    GL11_ENTRIES(EMPTY_SLOT)
    WGL_ENTRIES(EMPTY_SLOT)
    GL12_ENTRIES(EMPTY_SLOT)
    GLU_ENTRIES(EMPTY_SLOT)
#undef EMPTY_SLOT
}

static void ResolveEntries()
{
    if (GlLibrary)
        ResolveGlEntries(GlLibrary);
    if (GluLibrary)
        ResolveGluEntries(GluLibrary);
}

// Tests the GL entries before the GLU one and returns the slot's own spelling as a string literal.
// When nothing is missing, *fromGlu is left unwritten.
const char* MissingCalledEntry(bool* fromGlu)
{
#define CHECK_CALLED(slot, glu) \
    if (!slot) {                \
        *fromGlu = glu;         \
        return #slot;           \
    }
#define CHECK_CALLED_GL(slot, params, args, a, b, c, d) CHECK_CALLED(slot, false)
#define CHECK_CALLED_GLU(slot, params, args, a, b, c, d) CHECK_CALLED(slot, true)
    CALLED_GL_ENTRIES(CHECK_CALLED_GL)
    CALLED_GLU_ENTRIES(CHECK_CALLED_GLU)
#undef CHECK_CALLED
#undef CHECK_CALLED_GL
#undef CHECK_CALLED_GLU
    return nullptr;
}

static void NoteLoadFailure(const char* kind, const char* fileName)
{
    // Only the first failure is kept: if both libraries fail, the text names GL.
    if (BindingError[0] == '\0')
        std::snprintf(BindingError, sizeof BindingError, "Could not load the %s library \"%s\" : %s", kind, fileName,
                      LastLibraryError());
}

bool GlBindingOpen()
{
    // An open pair is kept as it is, even if GlBindingOpenFrom loaded it under other names.
    if (GlLibrary && GluLibrary)
        return true;
    return GlBindingOpenFrom(DefaultGlLibraryName, DefaultGluLibraryName);
}

bool GlBindingOpenFrom(const char* glName, const char* gluName)
{
    GlBindingClose();
    BindingError[0] = '\0';
    // Noted before loading, so after a failed open these are the names that were tried.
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
        // True means both libraries loaded; an entry they lack just leaves its slot null, which
        // MissingCalledEntry reveals.
        return true;
    }
    // Releases the one that did load. The slots need no emptying here, since the close above did
    // that and nothing was resolved since.
    if (GlLibrary)
        CloseSharedLibrary(GlLibrary);
    if (GluLibrary)
        CloseSharedLibrary(GluLibrary);
    GlLibrary = nullptr;
    GluLibrary = nullptr;
    return false;
}

// Can be called repeatedly: nulled handles keep the call at exit from closing a library twice.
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
    EmptySlots();
}

const char* GlBindingError()
{
    return BindingError;
}

const char* GlLibraryFileName()
{
    return GlLibraryName;
}

const char* GluLibraryFileName()
{
    return GluLibraryName;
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
