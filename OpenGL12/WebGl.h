// The GL of a web page (WebGl.cpp): the entries the program calls, drawn through WebGL.
#pragma once

#include "Platform.h"

// The page's own entry of that name, GL's or GLU's; nullptr for any entry the program never calls.
GlProc WebGlEntry(bool glu, const char* name);
