// The desktop on Windows.
#include "WindowIcon.h"

// The window keeps the icon SDL's Windows driver gives it.
void SetWindowIcon()
{}
