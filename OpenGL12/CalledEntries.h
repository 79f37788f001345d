// The entries the program itself calls, all of OpenGL 1.1 or GLU, and what a recorder keeps of a
// call to each: its name and four arguments as doubles. A library that lacks one of them cannot
// run the program. Apart from OpenGL12.h, whose slots bear the same names, so that a recorder
// can define the functions themselves.
#pragma once

#include "GlTypes.h"

#include <cstring>

// X(slot, parameters, arguments, the four recorded values), for GL and for GLU.
// clang-format off
#define CALLED_GL_ENTRIES(X) \
    X(glBegin, (GLenum mode), (mode), mode, 0, 0, 0) \
    X(glClear, (GLbitfield mask), (mask), mask, 0, 0, 0) \
    X(glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a), r, g, b, a) \
    X(glClearDepth, (GLclampd depth), (depth), depth, 0, 0, 0) \
    X(glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b), r, g, b, 0) \
    X(glDepthFunc, (GLenum func), (func), func, 0, 0, 0) \
    X(glDisable, (GLenum cap), (cap), cap, 0, 0, 0) \
    X(glEnable, (GLenum cap), (cap), cap, 0, 0, 0) \
    X(glEnd, (), (), 0, 0, 0, 0) \
    X(glHint, (GLenum target, GLenum mode), (target, mode), target, mode, 0, 0) \
    X(glLoadIdentity, (), (), 0, 0, 0, 0) \
    X(glMatrixMode, (GLenum mode), (mode), mode, 0, 0, 0) \
    X(glPolygonMode, (GLenum face, GLenum mode), (face, mode), face, mode, 0, 0) \
    X(glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z), angle, x, y, z) \
    X(glShadeModel, (GLenum mode), (mode), mode, 0, 0, 0) \
    X(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), x, y, z, 0) \
    X(glVertex3fv, (const GLfloat* v), (v), v[0], v[1], v[2], 0) \
    X(glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), x, y, w, h)
#define CALLED_GLU_ENTRIES(X) \
    X(gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar), (fovy, aspect, zNear, zFar), \
      fovy, aspect, zNear, zFar)
// clang-format on

// A call as a recorder keeps it. The name is copied: the library that made a call may be
// unloaded before the record is read.
struct GlCall
{
    char name[24];
    double args[4];
};
// Calls past this many are counted, not kept.
const int RecordedCallCapacity = 1 << 18;

// One more call into a record of RecordedCallCapacity rows; past the end only the count grows,
// so that a reader can see that calls were lost.
inline void KeepCall(GlCall* record, int& count, const char* name, double a, double b, double c, double d)
{
    if (count < RecordedCallCapacity) {
        GlCall& call = record[count];
        std::strncpy(call.name, name, sizeof call.name - 1);
        call.name[sizeof call.name - 1] = '\0';
        call.args[0] = a;
        call.args[1] = b;
        call.args[2] = c;
        call.args[3] = d;
    }
    count++;
}
