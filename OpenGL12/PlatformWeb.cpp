// The binding's seam in a web page. The browser's GL is no file: its entries come by name from
// the GL emulation of the C library the page is built with, which draws immediate mode through
// WebGL. Where the emulation knows a name only as an empty stub, or under no name at all, the
// entry is filled from a function of our own below, and the lists say which and why.
#include "CalledEntries.h"
#include "Platform.h"

#include <emscripten.h>

#include <cstring>

const char* const DefaultGlLibraryName = "the browser's WebGL";
const char* const DefaultGluLibraryName = "the browser's GLU";

// The two "libraries" are the emulation's halves; any other name is no library in a page.
static int GlHalf, GluHalf;
static const char* LoaderError = "";

extern "C" void* emscripten_GetProcAddress(const char* name);
// clang-format off
EM_JS(int, PageRecordsCalls, (), { return Module.recordCalls ? 1 : 0; });
// The emulation's own gluPerspective (web/Library.js).
extern "C" void EmulationPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
// clang-format on

static void FindEmulatedEntries();
// Whether the entries the program calls are recorded, asked of the page as GL is opened.
static bool RecordsCalls;

LibraryHandle OpenSharedLibrary(const char* fileName)
{
    if (std::strcmp(fileName, DefaultGlLibraryName) == 0) {
        FindEmulatedEntries();
        RecordsCalls = PageRecordsCalls();
        return &GlHalf;
    }
    if (std::strcmp(fileName, DefaultGluLibraryName) == 0)
        return &GluHalf;
    LoaderError = "a web page loads no library but the browser's GL";
    return nullptr;
}

void CloseSharedLibrary(LibraryHandle)
{}

const char* LastLibraryError()
{
    return LoaderError;
}

// WebAssembly has no floating-point traps: every exception is masked, rounding is to nearest.
void MaskFloatingPointExceptions()
{}

template <typename Proc>
static Proc Emulated(const char* name)
{
    return reinterpret_cast<Proc>(emscripten_GetProcAddress(name));
}

// W: the emulation's glPolygonMode is an empty stub, so the lines are drawn here. While both
// faces are set to lines (the program sets them alike), a glBegin(GL_TRIANGLES) bracket becomes
// a GL_LINES one: each triangle its three sides, each end in its corner's colour, as GL fills a
// polygon's outline. Culling stays off, so no side of a triangle is hidden by its facing.
static bool FrontLines, BackLines, TrianglesAsLines;
static int CornersHeld;
static GLfloat CurrentColour[3], HeldColour[3][3], HeldCorner[3][3];
static void(APIENTRY* EmulatedBegin)(GLenum);
static void(APIENTRY* EmulatedColour)(GLfloat, GLfloat, GLfloat);
static void(APIENTRY* EmulatedVertex)(const GLfloat*);

static void APIENTRY PolygonModeDrawn(GLenum face, GLenum mode)
{
    if (face == GL_FRONT || face == 0x0408 /* GL_FRONT_AND_BACK */)
        FrontLines = mode == GL_LINE;
    if (face == GL_BACK || face == 0x0408)
        BackLines = mode == GL_LINE;
}

static void APIENTRY BeginDrawn(GLenum mode)
{
    TrianglesAsLines = mode == GL_TRIANGLES && FrontLines && BackLines;
    CornersHeld = 0;
    EmulatedBegin(TrianglesAsLines ? 0x0001 /* GL_LINES */ : mode);
}

// S: a vertex takes the current colour, which a triangle of two colours leaves unchanged for its
// third corner. The emulation gives every vertex of a bracket the attributes its first vertex
// had, and a vertex without a colour of its own would shift the rest: each gets its colour here.
static void APIENTRY ColourDrawn(GLfloat r, GLfloat g, GLfloat b)
{
    CurrentColour[0] = r;
    CurrentColour[1] = g;
    CurrentColour[2] = b;
}

static void APIENTRY VertexDrawn(const GLfloat* v)
{
    if (!TrianglesAsLines) {
        EmulatedColour(CurrentColour[0], CurrentColour[1], CurrentColour[2]);
        EmulatedVertex(v);
        return;
    }
    std::memcpy(HeldColour[CornersHeld], CurrentColour, sizeof CurrentColour);
    std::memcpy(HeldCorner[CornersHeld], v, sizeof HeldCorner[0]);
    if (++CornersHeld < 3)
        return;
    CornersHeld = 0;
    for (int side = 0; side < 3; side++)
        for (int end = side; end <= side + 1; end++) {
            const int c = end % 3;
            EmulatedColour(HeldColour[c][0], HeldColour[c][1], HeldColour[c][2]);
            EmulatedVertex(HeldCorner[c]);
        }
}

// WebGL always interpolates with perspective and knows no such hint: the emulation would pass
// it on and WebGL would answer with an error.
static void(APIENTRY* EmulatedHint)(GLenum, GLenum);
static void APIENTRY HintPassed(GLenum target, GLenum mode)
{
    if (target != GL_PERSPECTIVE_CORRECTION_HINT)
        EmulatedHint(target, mode);
}

// The emulation has glClearDepth under no name; WebGL's own takes a float.
static void(APIENTRY* WebGlClearDepth)(GLclampf);
static void APIENTRY ClearDepthPassed(GLclampd depth)
{
    WebGlClearDepth(static_cast<GLclampf>(depth));
}

struct OwnEntry
{
    const char* name;
    GlProc entry;
};
// clang-format off
static const OwnEntry OwnGlEntries[] = {
    { "glPolygonMode", reinterpret_cast<GlProc>(PolygonModeDrawn) },
    { "glBegin", reinterpret_cast<GlProc>(BeginDrawn) },
    { "glColor3f", reinterpret_cast<GlProc>(ColourDrawn) },
    { "glVertex3fv", reinterpret_cast<GlProc>(VertexDrawn) },
    { "glHint", reinterpret_cast<GlProc>(HintPassed) },
    { "glClearDepth", reinterpret_cast<GlProc>(ClearDepthPassed) },
};
// clang-format on

// What our own entries pass on to.
static void FindEmulatedEntries()
{
    EmulatedBegin = Emulated<decltype(EmulatedBegin)>("glBegin");
    EmulatedColour = Emulated<decltype(EmulatedColour)>("glColor3f");
    EmulatedVertex = Emulated<decltype(EmulatedVertex)>("glVertex3fv");
    EmulatedHint = Emulated<decltype(EmulatedHint)>("glHint");
    WebGlClearDepth = Emulated<decltype(WebGlClearDepth)>("glClearDepthf");
}

static GlProc ResolvedEntry(LibraryHandle library, const char* name)
{
    // No GLU name resolves in a page. The emulation's gluPerspective sets the matrix rather than
    // multiplying it by the perspective, which is GLU's result wherever the matrix is the
    // identity, as it is where the program calls it.
    if (library == &GluHalf)
        return std::strcmp(name, "gluPerspective") == 0 ? reinterpret_cast<GlProc>(EmulationPerspective) : nullptr;
    for (const OwnEntry& own : OwnGlEntries)
        if (std::strcmp(name, own.name) == 0)
            return own.entry;
    return reinterpret_cast<GlProc>(emscripten_GetProcAddress(name));
}

// The page's record (Module.recordCalls, set by the page's test): every call the program makes
// through the entries it calls, as the native tests' recording GL keeps it, so that the page's
// stream can be set beside the native program's.
static GlCall Record[RecordedCallCapacity];
static int RecordCount;

extern "C" EMSCRIPTEN_KEEPALIVE const GlCall* PageRecord()
{
    return Record;
}

extern "C" EMSCRIPTEN_KEEPALIVE int PageRecordCount()
{
    return RecordCount;
}

// Each entry the program calls, recorded and passed on.
#define RECORDING_ENTRY(slot, params, args, a, b, c, d)   \
    static void(APIENTRY * Forward_##slot) params;        \
    static void APIENTRY Record_##slot params             \
    {                                                     \
        KeepCall(Record, RecordCount, #slot, a, b, c, d); \
        Forward_##slot args;                              \
    }
CALLED_GL_ENTRIES(RECORDING_ENTRY)
CALLED_GLU_ENTRIES(RECORDING_ENTRY)
#undef RECORDING_ENTRY

static GlProc RecordingEntry(const char* name, GlProc entry)
{
#define WRAP_ENTRY(slot, params, args, a, b, c, d)                          \
    if (entry && std::strcmp(name, #slot) == 0) {                           \
        Forward_##slot = reinterpret_cast<decltype(Forward_##slot)>(entry); \
        return reinterpret_cast<GlProc>(Record_##slot);                     \
    }
    CALLED_GL_ENTRIES(WRAP_ENTRY)
    CALLED_GLU_ENTRIES(WRAP_ENTRY)
#undef WRAP_ENTRY
    return entry;
}

GlProc FindEntryPoint(LibraryHandle library, const char* name)
{
    const GlProc entry = ResolvedEntry(library, name);
    return RecordsCalls ? RecordingEntry(name, entry) : entry;
}
