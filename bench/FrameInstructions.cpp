// K frames at size N, GL calls going to empty functions: run under callgrind with
// --toggle-collect on the counted procedures, the count divided by K is the number of
// instructions one frame costs, exactly and repeatably.
//   FrameInstructions [FRAMES] [N]          the field step and the draw pass on one thread
//   FrameInstructions [FRAMES] [N] worker   the GL thread's share with the frame worker ahead:
//                                           the hand-over and the sends, the worker not counted
#include "FrameWorker.h"
#include "metaballs.h"

#include "EmptyGl.h"
#include "OpenGL12/OpenGL12.h"
#include "SceneAtSize.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

__attribute__((noinline)) void CountedFrames(int frames)
{
    for (int frame = 0; frame < frames; frame++) {
        AnimateBalls(frame * 37.0);
        StartFrameSurface();
        SendFrameSurface();
    }
}

__attribute__((noinline)) void CountedHandOver(int frame)
{
    AnimateBalls(frame * 37.0);
    StartFrameSurface();
}

__attribute__((noinline)) void CountedSends()
{
    SendFrameSurface();
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 20;
    const int n = argc > 2 ? std::atoi(argv[2]) : 50;
    const bool worker = argc > 3 && std::strcmp(argv[3], "worker") == 0;
    if (frames < 1 || n < 5 || n > 50 || (argc > 3 && !worker)) {
        std::fprintf(stderr, "usage: FrameInstructions [FRAMES >= 1] [N in 5..50] [worker]\n");
        return 2;
    }
    glColor3f = EmptyColor3f;
    glVertex3fv = EmptyVertex3fv;
    StartSceneAtSize(n);
    if (!worker)
        CountedFrames(frames);
    else {
        if (!StartFrameWorker()) {
            std::fprintf(stderr, "no second processor for the frame worker\n");
            return 1;
        }
        for (int frame = 0; frame < frames; frame++) {
            CountedHandOver(frame);
            // Time for the worker to finish the frame, so that the GL thread only sends.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            CountedSends();
        }
        StopFrameWorker();
    }
    std::printf("%d frames at N = %d%s\n", frames, n, worker ? " with the frame worker" : "");
    return 0;
}
