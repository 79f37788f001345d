// An OpenGL32.dll with one entry of the many the program calls, for the suite's broken-library
// start: the program must say which entry it lacks instead of calling an empty slot.
extern "C" __declspec(dllexport) void glBegin(unsigned int)
{}
