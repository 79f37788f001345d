// A GL library that draws nothing: every entry the program calls records its name and
// arguments. Tests open it by file name through the real binding, so loading is tested too.
#include "RecordingGL.h"

#include "OpenGL12/GlTypes.h"

#include <cstring>

static GlCall Calls[RecordedCallCapacity];
static int CallCount;

extern "C" {

void RecordGlCall(const char* name, double a, double b, double c, double d)
{
    // Past the end only the count grows, so a test can see that calls were lost.
    if (CallCount < RecordedCallCapacity) {
        GlCall& call = Calls[CallCount];
        std::strncpy(call.name, name, sizeof call.name - 1);
        call.name[sizeof call.name - 1] = '\0';
        call.args[0] = a;
        call.args[1] = b;
        call.args[2] = c;
        call.args[3] = d;
    }
    CallCount++;
}

int RecordedGlCalls(const GlCall** calls)
{
    *calls = Calls;
    return CallCount;
}

void ClearRecordedGlCalls()
{
    CallCount = 0;
}

// clang-format off
void APIENTRY glBegin(GLenum mode) { RecordGlCall("glBegin", mode, 0, 0, 0); }
void APIENTRY glClear(GLbitfield mask) { RecordGlCall("glClear", mask, 0, 0, 0); }
void APIENTRY glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { RecordGlCall("glClearColor", r, g, b, a); }
void APIENTRY glClearDepth(GLclampd depth) { RecordGlCall("glClearDepth", depth, 0, 0, 0); }
void APIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) { RecordGlCall("glColor3f", r, g, b, 0); }
void APIENTRY glDepthFunc(GLenum func) { RecordGlCall("glDepthFunc", func, 0, 0, 0); }
void APIENTRY glDisable(GLenum cap) { RecordGlCall("glDisable", cap, 0, 0, 0); }
void APIENTRY glEnable(GLenum cap) { RecordGlCall("glEnable", cap, 0, 0, 0); }
void APIENTRY glEnd(void) { RecordGlCall("glEnd", 0, 0, 0, 0); }
void APIENTRY glHint(GLenum target, GLenum mode) { RecordGlCall("glHint", target, mode, 0, 0); }
void APIENTRY glLoadIdentity(void) { RecordGlCall("glLoadIdentity", 0, 0, 0, 0); }
void APIENTRY glMatrixMode(GLenum mode) { RecordGlCall("glMatrixMode", mode, 0, 0, 0); }
void APIENTRY glPolygonMode(GLenum face, GLenum mode) { RecordGlCall("glPolygonMode", face, mode, 0, 0); }
void APIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { RecordGlCall("glRotatef", angle, x, y, z); }
void APIENTRY glShadeModel(GLenum mode) { RecordGlCall("glShadeModel", mode, 0, 0, 0); }
void APIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) { RecordGlCall("glTranslatef", x, y, z, 0); }
void APIENTRY glVertex3fv(const GLfloat* v) { RecordGlCall("glVertex3fv", v[0], v[1], v[2], 0); }
void APIENTRY glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { RecordGlCall("glViewport", x, y, w, h); }
// clang-format on
}
