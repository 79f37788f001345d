// GL entries that draw nothing, for the benchmarks and the instruction counts: what they measure
// is the program's own work, not a driver's.
#pragma once

#include "OpenGL12/OpenGL12.h"

// How many vertices CountVertex3fv was given.
inline long EmptyVertices;

// clang-format off
inline void APIENTRY EmptyColor3f(GLfloat, GLfloat, GLfloat) {}
inline void APIENTRY EmptyVertex3fv(const GLfloat*) {}
inline void APIENTRY CountVertex3fv(const GLfloat*) { EmptyVertices++; }
// clang-format on
