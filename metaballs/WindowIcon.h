// The application icon on the program's window.
#pragma once

#include <cstdint>

// Called once SDL's window exists: gives it the packaged icon where the platform takes one
// from the program rather than from its executable.
void SetWindowIcon();

// The icon at several sizes, each as width, height and ARGB pixels (the layout of _NET_WM_ICON).
extern const uint32_t WindowIconData[];
extern const int WindowIconLength;
