// The GL of a web page: the entries the program calls, written onto WebGL. The matrices and the
// immediate-mode bracket are kept here, in the page's own memory, and a bracket reaches WebGL in
// one upload and one draw; the WebGL side, which also keeps what must be set again when the
// browser gives a lost context back, is web/Library.js.
#include "WebGl.h"

#include "CalledEntries.h"

#include <cmath>
#include <cstring>

// The entries that only set WebGL's state are the WebGL side's own (web/Library.js), as is the
// draw a bracket ends in.
// clang-format off
extern "C" {
void Page_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void Page_glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void Page_glClearDepth(GLclampd depth);
void Page_glClear(GLbitfield mask);
void Page_glDepthFunc(GLenum func);
void Page_glEnable(GLenum cap);
void Page_glDisable(GLenum cap);
void WebGlDraw(GLenum mode, const GLfloat* corners, int count, const GLfloat* matrix);
}
// clang-format on

// Column-major, as GL keeps them: the projection and the model view, each the identity at start.
typedef GLfloat Matrix[16];
static Matrix Projection = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
static Matrix ModelView = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
static GLfloat* Current = ModelView;

static void LoadIdentity(GLfloat* m)
{
    std::memset(m, 0, sizeof(Matrix));
    m[0] = m[5] = m[10] = m[15] = 1;
}

// m = m · n, which is what every GL matrix call does to the current matrix.
static void MultiplyBy(GLfloat* m, const GLfloat* n)
{
    Matrix product;
    for (int column = 0; column < 4; column++)
        for (int row = 0; row < 4; row++) {
            GLfloat sum = 0;
            for (int k = 0; k < 4; k++)
                sum += m[k * 4 + row] * n[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    std::memcpy(m, product, sizeof product);
}

static void APIENTRY Page_glMatrixMode(GLenum mode)
{
    Current = mode == GL_PROJECTION ? Projection : ModelView;
}

static void APIENTRY Page_glLoadIdentity()
{
    LoadIdentity(Current);
}

static void APIENTRY Page_glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix t;
    LoadIdentity(t);
    t[12] = x;
    t[13] = y;
    t[14] = z;
    MultiplyBy(Current, t);
}

static void APIENTRY Page_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    const GLfloat length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return;
    x /= length;
    y /= length;
    z /= length;
    const GLfloat radians = angle * static_cast<GLfloat>(M_PI / 180);
    const GLfloat c = std::cos(radians), s = std::sin(radians), d = 1 - c;
    // clang-format off
    const Matrix r = {
        x * x * d + c,     y * x * d + z * s, x * z * d - y * s, 0,
        x * y * d - z * s, y * y * d + c,     y * z * d + x * s, 0,
        x * z * d + y * s, y * z * d - x * s, z * z * d + c,     0,
        0,                 0,                 0,                 1,
    };
    // clang-format on
    MultiplyBy(Current, r);
}

// GLU's: the matrix is multiplied by the perspective, worked out in double as GLU does.
static void APIENTRY Page_gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    const double depth = zNear - zFar;
    const double f = 1 / std::tan(fovy * M_PI / 360);
    if (depth == 0 || aspect == 0 || !std::isfinite(f))
        return;
    Matrix p = {};
    p[0] = static_cast<GLfloat>(f / aspect);
    p[5] = static_cast<GLfloat>(f);
    p[10] = static_cast<GLfloat>((zFar + zNear) / depth);
    p[11] = -1;
    p[14] = static_cast<GLfloat>(2 * zFar * zNear / depth);
    MultiplyBy(Current, p);
}

// A bracket's corners, a position and a colour each, sent when it ends or when the batch is
// full. The batch holds whole triangles and whole outlines of triangles (3 and 6 corners), so
// that a full batch ends between two of them; the program draws triangles alone.
const int CornerFloats = 6;
const int BatchCorners = 6 * 8192;
static GLfloat Batch[BatchCorners * CornerFloats];
static int BatchCount;
static GLenum BracketMode;

// W: WebGL has no polygon mode. While both faces are set to lines (the program sets them alike),
// each triangle is drawn as its three sides, each end in its corner's colour, as GL draws a
// polygon's outline; culling stays off, so no side is hidden by its facing.
static bool FrontLines, BackLines, TrianglesAsLines;
static int CornersHeld;
static GLfloat HeldCorner[3][CornerFloats];
// S: a corner takes the current colour, which a triangle of two colours leaves unchanged for its
// third corner.
static GLfloat CurrentColour[3] = { 1, 1, 1 };

static void SendBatch()
{
    if (BatchCount == 0)
        return;
    Matrix matrix;
    std::memcpy(matrix, Projection, sizeof matrix);
    MultiplyBy(matrix, ModelView);
    WebGlDraw(TrianglesAsLines ? GL_LINES : BracketMode, Batch, BatchCount, matrix);
    BatchCount = 0;
}

// A corner into the batch: its position, then its colour.
static inline void AddCorner(const GLfloat* position, const GLfloat* colour)
{
    GLfloat* corner = &Batch[BatchCount * CornerFloats];
    corner[0] = position[0];
    corner[1] = position[1];
    corner[2] = position[2];
    corner[3] = colour[0];
    corner[4] = colour[1];
    corner[5] = colour[2];
    if (++BatchCount == BatchCorners)
        SendBatch();
}

static void APIENTRY Page_glPolygonMode(GLenum face, GLenum mode)
{
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK)
        FrontLines = mode == GL_LINE;
    if (face == GL_BACK || face == GL_FRONT_AND_BACK)
        BackLines = mode == GL_LINE;
}

static void APIENTRY Page_glBegin(GLenum mode)
{
    BracketMode = mode;
    TrianglesAsLines = mode == GL_TRIANGLES && FrontLines && BackLines;
    BatchCount = 0;
    CornersHeld = 0;
}

static void APIENTRY Page_glEnd()
{
    SendBatch();
}

static void APIENTRY Page_glColor3f(GLfloat r, GLfloat g, GLfloat b)
{
    CurrentColour[0] = r;
    CurrentColour[1] = g;
    CurrentColour[2] = b;
}

// The program's most frequent call: a filled triangle's corner goes straight into the batch.
static void APIENTRY Page_glVertex3fv(const GLfloat* v)
{
    if (!TrianglesAsLines) {
        AddCorner(v, CurrentColour);
        return;
    }
    GLfloat* held = HeldCorner[CornersHeld];
    std::memcpy(held, v, 3 * sizeof(GLfloat));
    std::memcpy(held + 3, CurrentColour, sizeof CurrentColour);
    if (++CornersHeld < 3)
        return;
    CornersHeld = 0;
    for (int side = 0; side < 3; side++) {
        const GLfloat* from = HeldCorner[side];
        const GLfloat* to = HeldCorner[(side + 1) % 3];
        AddCorner(from, from + 3);
        AddCorner(to, to + 3);
    }
}

// WebGL interpolates every corner's colour across a triangle, the only shading it has and the
// only one the program asks for.
static void APIENTRY Page_glShadeModel(GLenum)
{}

// WebGL always interpolates with perspective and knows no such hint.
static void APIENTRY Page_glHint(GLenum, GLenum)
{}

struct PageEntry
{
    const char* name;
    GlProc entry;
};
// Each entry the program calls, from the one list of them: Page_ and the entry's name.
#define PAGE_ENTRY(slot, params, args, a, b, c, d) { #slot, reinterpret_cast<GlProc>(Page_##slot) },
static const PageEntry PageGlEntries[] = { CALLED_GL_ENTRIES(PAGE_ENTRY) };
static const PageEntry PageGluEntries[] = { CALLED_GLU_ENTRIES(PAGE_ENTRY) };
#undef PAGE_ENTRY

template <size_t N>
static GlProc EntryIn(const PageEntry (&entries)[N], const char* name)
{
    for (const PageEntry& e : entries)
        if (std::strcmp(name, e.name) == 0)
            return e.entry;
    return nullptr;
}

GlProc WebGlEntry(bool glu, const char* name)
{
    return glu ? EntryIn(PageGluEntries, name) : EntryIn(PageGlEntries, name);
}
