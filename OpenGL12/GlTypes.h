// The GL and GLU types and the constants this program uses, declared here so that no system GL
// header is needed: its prototypes would clash with the entry-table slots of the same names.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define APIENTRY __stdcall
#else
#define APIENTRY
#endif

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

typedef struct GLUnurbs GLUnurbs;
typedef struct GLUquadric GLUquadric;
typedef struct GLUtesselator GLUtesselator;
// clang-format off
typedef void (APIENTRY *_GLUfuncptr)(void);
// clang-format on

const GLenum GL_LINES = 0x0001;
const GLenum GL_TRIANGLES = 0x0004;
const GLenum GL_LESS = 0x0201;
const GLenum GL_FRONT = 0x0404;
const GLenum GL_BACK = 0x0405;
const GLenum GL_FRONT_AND_BACK = 0x0408;
const GLenum GL_DEPTH_TEST = 0x0B71;
const GLenum GL_PERSPECTIVE_CORRECTION_HINT = 0x0C50;
const GLenum GL_TEXTURE_2D = 0x0DE1;
const GLenum GL_NICEST = 0x1102;
const GLenum GL_MODELVIEW = 0x1700;
const GLenum GL_PROJECTION = 0x1701;
const GLenum GL_LINE = 0x1B01;
const GLenum GL_FILL = 0x1B02;
const GLenum GL_SMOOTH = 0x1D01;
const GLbitfield GL_DEPTH_BUFFER_BIT = 0x00000100;
const GLbitfield GL_COLOR_BUFFER_BIT = 0x00004000;
