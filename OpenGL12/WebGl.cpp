// The GL of a web page: the entries the program calls, written onto WebGL. The matrices and the
// immediate-mode bracket are kept here, in the page's own memory, and a bracket reaches WebGL in
// one upload and one draw; the WebGL side, which also keeps what must be set again when the
// browser gives a lost context back, is web/Library.js.
#include "WebGl.h"

#include "CalledEntries.h"

#include <cmath>
#include <cstring>

// clang-format off
extern "C" {
void WebGlViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void WebGlClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void WebGlClearDepth(GLclampf depth);
void WebGlClear(GLbitfield mask);
void WebGlDepthFunc(GLenum func);
void WebGlSwitch(GLenum cap, int on);
void WebGlDraw(GLenum mode, const GLfloat* vertices, int count, const GLfloat* matrix);
}
// clang-format on

// Column-major, as GL keeps them: the projection and the model view.
typedef GLfloat Matrix[16];
static Matrix Projection, ModelView;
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

static void APIENTRY PageMatrixMode(GLenum mode)
{
    Current = mode == GL_PROJECTION ? Projection : ModelView;
}

static void APIENTRY PageLoadIdentity()
{
    LoadIdentity(Current);
}

static void APIENTRY PageTranslate(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix t;
    LoadIdentity(t);
    t[12] = x;
    t[13] = y;
    t[14] = z;
    MultiplyBy(Current, t);
}

static void APIENTRY PageRotate(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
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
static void APIENTRY PagePerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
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

static void AddCorner(const GLfloat* corner)
{
    std::memcpy(&Batch[BatchCount * CornerFloats], corner, CornerFloats * sizeof(GLfloat));
    if (++BatchCount == BatchCorners)
        SendBatch();
}

static void APIENTRY PagePolygonMode(GLenum face, GLenum mode)
{
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK)
        FrontLines = mode == GL_LINE;
    if (face == GL_BACK || face == GL_FRONT_AND_BACK)
        BackLines = mode == GL_LINE;
}

static void APIENTRY PageBegin(GLenum mode)
{
    BracketMode = mode;
    TrianglesAsLines = mode == GL_TRIANGLES && FrontLines && BackLines;
    BatchCount = 0;
    CornersHeld = 0;
}

static void APIENTRY PageEnd()
{
    SendBatch();
}

static void APIENTRY PageColour(GLfloat r, GLfloat g, GLfloat b)
{
    CurrentColour[0] = r;
    CurrentColour[1] = g;
    CurrentColour[2] = b;
}

static void APIENTRY PageVertex(const GLfloat* v)
{
    GLfloat corner[CornerFloats] = { v[0], v[1], v[2], CurrentColour[0], CurrentColour[1], CurrentColour[2] };
    if (!TrianglesAsLines) {
        AddCorner(corner);
        return;
    }
    std::memcpy(HeldCorner[CornersHeld], corner, sizeof corner);
    if (++CornersHeld < 3)
        return;
    CornersHeld = 0;
    for (int side = 0; side < 3; side++) {
        AddCorner(HeldCorner[side]);
        AddCorner(HeldCorner[(side + 1) % 3]);
    }
}

static void APIENTRY PageViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    WebGlViewport(x, y, width, height);
}

static void APIENTRY PageClearColour(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
    WebGlClearColor(r, g, b, a);
}

// WebGL's depth is a float.
static void APIENTRY PageClearDepth(GLclampd depth)
{
    WebGlClearDepth(static_cast<GLclampf>(depth));
}

static void APIENTRY PageClear(GLbitfield mask)
{
    WebGlClear(mask);
}

static void APIENTRY PageDepthFunc(GLenum func)
{
    WebGlDepthFunc(func);
}

// Texturing is a shader's choice in WebGL, and ours never samples: GL_TEXTURE_2D, which WebGL
// would refuse as a capability, is always off.
static void APIENTRY PageEnable(GLenum cap)
{
    if (cap != GL_TEXTURE_2D)
        WebGlSwitch(cap, 1);
}

static void APIENTRY PageDisable(GLenum cap)
{
    if (cap != GL_TEXTURE_2D)
        WebGlSwitch(cap, 0);
}

// WebGL interpolates every corner's colour across a triangle, the only shading it has and the
// only one the program asks for.
static void APIENTRY PageShadeModel(GLenum)
{}

// WebGL always interpolates with perspective and knows no such hint.
static void APIENTRY PageHint(GLenum, GLenum)
{}

struct PageEntry
{
    const char* name;
    GlProc entry;
};
// clang-format off
static const PageEntry PageGlEntries[] = {
    { "glBegin", reinterpret_cast<GlProc>(PageBegin) },
    { "glClear", reinterpret_cast<GlProc>(PageClear) },
    { "glClearColor", reinterpret_cast<GlProc>(PageClearColour) },
    { "glClearDepth", reinterpret_cast<GlProc>(PageClearDepth) },
    { "glColor3f", reinterpret_cast<GlProc>(PageColour) },
    { "glDepthFunc", reinterpret_cast<GlProc>(PageDepthFunc) },
    { "glDisable", reinterpret_cast<GlProc>(PageDisable) },
    { "glEnable", reinterpret_cast<GlProc>(PageEnable) },
    { "glEnd", reinterpret_cast<GlProc>(PageEnd) },
    { "glHint", reinterpret_cast<GlProc>(PageHint) },
    { "glLoadIdentity", reinterpret_cast<GlProc>(PageLoadIdentity) },
    { "glMatrixMode", reinterpret_cast<GlProc>(PageMatrixMode) },
    { "glPolygonMode", reinterpret_cast<GlProc>(PagePolygonMode) },
    { "glRotatef", reinterpret_cast<GlProc>(PageRotate) },
    { "glShadeModel", reinterpret_cast<GlProc>(PageShadeModel) },
    { "glTranslatef", reinterpret_cast<GlProc>(PageTranslate) },
    { "glVertex3fv", reinterpret_cast<GlProc>(PageVertex) },
    { "glViewport", reinterpret_cast<GlProc>(PageViewport) },
};
static const PageEntry PageGluEntries[] = {
    { "gluPerspective", reinterpret_cast<GlProc>(PagePerspective) },
};
// clang-format on

template <size_t N>
static GlProc EntryIn(const PageEntry (&entries)[N], const char* name)
{
    for (const PageEntry& e : entries)
        if (std::strcmp(name, e.name) == 0)
            return e.entry;
    return nullptr;
}

void ResetWebGl()
{
    LoadIdentity(Projection);
    LoadIdentity(ModelView);
    Current = ModelView;
    FrontLines = BackLines = TrianglesAsLines = false;
    BatchCount = CornersHeld = 0;
}

GlProc WebGlEntry(bool glu, const char* name)
{
    return glu ? EntryIn(PageGluEntries, name) : EntryIn(PageGlEntries, name);
}
