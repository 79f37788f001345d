// A frame's surface, and the frame worker that computes it where a second processor can: a
// thread that evaluates each frame's field and cut cells a plane of cells at a time, while the
// GL thread sends the triangles of the planes before. Every GL call stays on the GL thread, in
// the single-thread frame's order and with its arguments.
#pragma once

// Called once before the main loop. Starts the worker where the process may run on a second
// processor; false means the single-thread frame.
bool StartFrameWorker();
// Called by ShutdownProgram, between frames; the worker has ended when it returns.
void StopFrameWorker();
bool FrameWorkerRunning();
// Where the worker keeps the GL thread on one processor: called before and after SDL_SetVideoMode,
// since the threads a GL driver starts for a new context inherit the processors of the thread
// that makes it.
void FreeGlThreadProcessor();
void KeepGlThreadProcessor();

// Called by DrawFrame with the balls animated, before the buffers are cleared: the field, on
// this thread or handed to the worker.
void StartFrameSurface();
// Called by DrawFrame inside its glBegin(GL_TRIANGLES) bracket: every triangle of the frame, in
// the cells' i, j, k order. When it returns nothing reads the scene until the next
// StartFrameSurface.
void SendFrameSurface();
