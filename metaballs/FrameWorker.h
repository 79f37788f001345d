// The frame worker: a second thread that computes each frame's field and cut cells a plane of
// cells at a time, while the GL thread sends the triangles of the planes before. Every GL call
// stays on the GL thread, in the single-thread frame's order and with its arguments.
#pragma once

// False where METABALLS_SINGLE_THREAD (a CMake option) built the program without the worker.
extern const bool FrameWorkerBuilt;

// Called once before the main loop. Starts the worker where the build has one and the process
// may run on a second processor; false means the single-thread frame.
bool StartFrameWorker();
// Called by ShutdownProgram, between frames; the worker has ended when it returns.
void StopFrameWorker();
bool FrameWorkerRunning();
// Where the worker keeps the GL thread on one processor: called before and after SDL_SetVideoMode,
// since the threads a GL driver starts for a new context inherit the processors of the thread
// that makes it.
void FreeGlProcessor();
void KeepGlProcessor();

// Called by DrawFrame with the balls animated: the worker starts on the frame.
void StartFrameWork();
// Called by DrawFrame inside its glBegin(GL_TRIANGLES) bracket: every triangle of the frame, in
// the cells' i, j, k order, as the worker finishes them. Returns when the worker has finished
// the frame and reads nothing more of the scene until the next StartFrameWork.
void SendFrameTriangles();
