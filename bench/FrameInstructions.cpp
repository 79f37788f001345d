// K frames of the field step and the draw pass at size N, GL calls going to empty functions:
// run under callgrind with --toggle-collect=CountedFrames, the count divided by K is the number
// of instructions one frame costs, exactly and repeatably.
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <cstdio>
#include <cstdlib>

static void APIENTRY EmptyColor3f(GLfloat, GLfloat, GLfloat) {}
static void APIENTRY EmptyVertex3fv(const GLfloat*) {}

__attribute__((noinline)) void CountedFrames(int frames)
{
    for (int frame = 0; frame < frames; frame++) {
        AnimateBalls(frame * 37.0);
        EvaluateField();
        DrawCells();
    }
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 20;
    const int n = argc > 2 ? std::atoi(argv[2]) : 50;
    if (frames < 1 || n < 5 || n > 50) {
        std::fprintf(stderr, "usage: FrameInstructions [FRAMES >= 1] [N in 5..50]\n");
        return 2;
    }
    glColor3f = EmptyColor3f;
    glVertex3fv = EmptyVertex3fv;
    ResetScene();
    LatticeSize = n;
    BuildLattice();
    CountedFrames(frames);
    std::printf("%d frames at N = %d\n", frames, n);
    return 0;
}
