// Whole frames of GL calls pinned across platforms: each frame's calls, their names and the bits of
// their arguments, folded into one number, at clock values the test sets and after the keys and
// a resize. Linux on x86-64 and arm64 and Windows under wine each run this suite, so each must
// send these very calls. After a change meant to alter the picture, the failure prints the new
// table.
#include "ShellFixture.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

struct PinnedFrame
{
    const char* step;  // what happens before the frame: a key, a resize, or nothing
    uint32_t ms;       // ElapsedMs for the frame
    uint64_t digest;
};

// clang-format off
static const PinnedFrame Pinned[] = {
    { "start",             0, 0xb15c38ee95f3b124ull },
    { "",                 16, 0x9f10abaad922810bull },
    { "",               1000, 0x47d88499d7b1d8e6ull },
    { "",              12345, 0x1798651302c640d9ull },
    { "",             250000, 0x01b301588e4fb1abull },
    { "",        4294967295u, 0x1a2a29f507c58cd4ull },
    { "s",             30000, 0x00917fbd5e6a093full },
    { "w",             30020, 0x6115470b707245e2ull },
    { "-",             30040, 0x5b015251962ae27full },
    { "-",             30060, 0x62d52b391183904cull },
    { "+",             30080, 0x16d9340faa3bf6a1ull },
    { "s",             30100, 0x864e1fbceff8c773ull },
    { "resize",        30120, 0x43abf025d5d7fa21ull },
    { "w",             30140, 0xd0c772035436238dull },
    { "w",             30160, 0x66eeff77b72994ddull },
};
// clang-format on

// FNV-1a over each call's name and the bits of its four arguments.
static uint64_t Digest(const std::vector<GlCall>& calls)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](const unsigned char* bytes, size_t size) {
        for (size_t b = 0; b < size; b++)
            hash = (hash ^ bytes[b]) * 0x100000001b3ull;
    };
    for (const GlCall& call : calls) {
        mix(reinterpret_cast<const unsigned char*>(call.name), std::strlen(call.name) + 1);
        mix(reinterpret_cast<const unsigned char*>(call.args), sizeof call.args);
    }
    return hash;
}

static void TakeStep(const std::string& step)
{
    if (step == "start") {
        SetupView(640, 480);
    } else if (step == "resize") {
        FakeSdl.events = { ResizeEvent(800, 600) };
        HandleEvents();
    } else if (!step.empty()) {
        HandleDisplayKey(step == "s" ? SDLK_s : step == "w" ? SDLK_w : step == "-" ? SDLK_MINUS : SDLK_PLUS);
    }
}

class Stream : public Shell, public ::testing::WithParamInterface<bool>
{};

TEST_P(Stream, EveryFrameSendsThePinnedCalls)
{
    if (GetParam())
        START_FRAME_WORKER_OR_SKIP();
    std::string table;
    bool same = true;
    for (const PinnedFrame& frame : Pinned) {
        ClearRecordedCalls();
        TakeStep(frame.step);
        ElapsedMs = frame.ms;
        DrawFrame();
        const uint64_t digest = Digest(RecordedCalls());
        same = same && digest == frame.digest;
        char row[96];
        std::snprintf(row, sizeof row, "    { \"%s\", %u, 0x%016" PRIx64 "ull },%s\n", frame.step, frame.ms, digest,
                      digest == frame.digest ? "" : "  // differs");
        table += row;
    }
    EXPECT_TRUE(same) << "the frames sent:\n" << table;
}

INSTANTIATE_TEST_SUITE_P(Frames, Stream, testing::Values(false, true), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "WithTheFrameWorker" : "OnTheGlThread";
});
