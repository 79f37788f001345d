// The native program's calls for the web page's test: the shell as the page runs it in the
// test, through the recording GL. The question answered No, a 640 x 480 window, the clock at 0
// when the loop starts and STEP_MS later at every frame. Writes each call as the recording GL
// keeps it, a name of 24 bytes and four doubles, the layout of the page's record.
//
// NativeStream FILE FRAMES STEP_MS
#include "AppShell.h"
#include "FakeSdl.h"
#include "RecordedFrames.h"
#include "metaballs.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: NativeStream FILE FRAMES STEP_MS\n");
        return 2;
    }
    OpenRecordingGl();
    ResetFakeSdl();
    VideoFlags = WindowVideoFlags;
    ElapsedMs = 0;
    SetupView(StartWidth, StartHeight);
    StartTicks = 0;
    const int frames = std::atoi(argv[2]);
    const Uint32 step = static_cast<Uint32>(std::strtoul(argv[3], nullptr, 10));
    for (int f = 0; f < frames; f++) {
        FakeSdl.ticks = step * f;
        UpdateClock();
        DrawFrame();
        HandleEvents();
    }
    const std::vector<GlCall> calls = RecordedCalls();
    FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(calls.data(), sizeof(GlCall), calls.size(), file) != calls.size() || std::fclose(file)) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%zu calls in %d frames\n", calls.size(), frames);
    return 0;
}
