// The GLU half of the recorder: its calls go into the recording GL library's record, so one
// sequence shows GL and GLU calls in the order they were made.
#include "OpenGL12/GlTypes.h"

extern "C" {
void RecordGlCall(const char* name, double a, double b, double c, double d);

void APIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    RecordGlCall("gluPerspective", fovy, aspect, zNear, zFar);
}
}
