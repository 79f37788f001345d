/*
 * Drives start-up, the frame loop, event handling, the clock and shutdown against a fake SDL and
 * the recording GL libraries, then checks which calls came out, in which order and with which
 * arguments. A test queues events, tick values and box answers, runs RunProgram or a single
 * function such as HandleEvents, and reads back FakeSdl.calls, RecordedCalls and ShownBoxes. The
 * scene, clock and window state are globals such as LatticeSize, ElapsedMs and Minimized, so what
 * one case leaves behind is seen by the next unless it is put back. RunProgram closes the GL
 * binding as it ends, so the binding must be opened again before another run.
 */
#include "SceneAtSize.h"
#include "ShellFixture.h"

#include <algorithm>
#include <cmath>

typedef std::vector<std::string> Names;

// Compares only the arguments listed: an empty list checks the name alone, as for glLoadIdentity.
// GlCall holds four values, so a longer list would read past them. The comparison is exact, with
// no tolerance.
static void ExpectCall(const GlCall& call, const char* name, std::vector<double> args)
{
    EXPECT_STREQ(call.name, name);
    for (size_t a = 0; a < args.size(); a++)
        EXPECT_EQ(call.args[a], args[a]) << name << " argument " << a;
}

static void ExpectSetupViewCalls(const std::vector<GlCall>& calls, int width, int height)
{
    // At least 13 rather than exactly 13, because after RunProgram the same record goes on with
    // the calls of a frame.
    ASSERT_GE(calls.size(), 13u);
    // Both sides are converted before dividing: 640 / 480 in integers would give 1, not 1.333. The
    // height must not be 0.
    const double aspect = double(width) / double(height);
    ExpectCall(calls[0], "glViewport", { 0, 0, double(width), double(height) });
    ExpectCall(calls[1], "glMatrixMode", { 0x1701 });
    ExpectCall(calls[2], "glLoadIdentity", {});
    ExpectCall(calls[3], "gluPerspective", { 45.0, aspect, 0.1, 100.0 });
    // The matrix mode has to be switched after gluPerspective and stay switched: DrawFrame starts
    // with glLoadIdentity and sets no mode itself, so in the earlier mode it would wipe out the
    // perspective.
    ExpectCall(calls[4], "glMatrixMode", { 0x1700 });
    ExpectCall(calls[5], "glLoadIdentity", {});
    ExpectCall(calls[6], "glClearColor", { 0, 0, 0, 0 });
    ExpectCall(calls[7], "glShadeModel", { 0x1D01 });
    ExpectCall(calls[8], "glClearDepth", { 1.0 });
    ExpectCall(calls[9], "glEnable", { 0x0B71 });
    ExpectCall(calls[10], "glDepthFunc", { 0x0201 });
    ExpectCall(calls[11], "glHint", { 0x0C50, 0x1102 });
    ExpectCall(calls[12], "glDisable", { 0x0DE1 });
}

TEST_F(Shell, RunProgramStartsUpInOrderAndEndsOnEscape)
{
    BoxAnswers = { AnswerNo };
    FakeSdl.ticks = 5000;
    // The loop draws before it handles events, so an Escape already waiting still lets exactly one
    // frame through, hence the single swap below.
    FakeSdl.events = { KeyDownEvent(27) };
    RunProgram();

    // The first SDL_GetTicks gives StartTicks and the second is the clock update of the only
    // frame. The attributes must come before SDL_SetVideoMode, because SDL applies them when it
    // creates the GL surface.
    EXPECT_EQ(SdlCallNames(),
              (Names{ "SDL_Init", "SDL_GL_SetAttribute", "SDL_GL_SetAttribute", "SDL_GL_SetAttribute",
                      "SDL_GL_SetAttribute", "SDL_GL_SetAttribute", "SDL_WM_SetCaption", "SDL_SetVideoMode",
                      "SDL_GetTicks", "SDL_GetTicks", "SDL_GL_SwapBuffers", "SDL_Quit" }));
    const std::vector<SdlCall>& calls = FakeSdl.calls;
    EXPECT_EQ(calls[0].args, (std::vector<long long>{ 0x20 }));
    const long long attributes[5][2] = { { SDL_GL_RED_SIZE, 5 },
                                         { SDL_GL_GREEN_SIZE, 5 },
                                         { SDL_GL_BLUE_SIZE, 5 },
                                         { SDL_GL_DEPTH_SIZE, 16 },
                                         { SDL_GL_DOUBLEBUFFER, 1 } };
    for (int a = 0; a < 5; a++)
        EXPECT_EQ(calls[1 + a].args, (std::vector<long long>{ attributes[a][0], attributes[a][1] }));
    EXPECT_EQ(calls[6].text, "Metaballs demo by Pell Aldane, ZEFO-SDL version by Tavio Brenn");
    EXPECT_EQ(calls[6].args, (std::vector<long long>{ 1 }));
    EXPECT_EQ(calls[7].args, (std::vector<long long>{ 640, 480, 0, 0x12 }));
    EXPECT_EQ(VideoFlags, 0x12u);

    ASSERT_EQ(ShownBoxes.size(), 2u);
    EXPECT_EQ(ShownBoxes[0].title, "Start FullScreen");
    EXPECT_EQ(ShownBoxes[0].text, "Would You Like To Run In FullScreen Mode?");
    EXPECT_EQ(ShownBoxes[0].buttons, MessageBoxYesNo);
    EXPECT_EQ(ShownBoxes[1].title, "Information");
    EXPECT_EQ(ShownBoxes[1].text,
              "S - toggle smooth shading,\r\nW - toggle wireframe mode\r\n"
              "Minus sign - // decrease grid size / resolution\r\n"
              "Plus sign - // increase grid size / resolution");
    EXPECT_EQ(ShownBoxes[1].buttons, MessageBoxOk);
    EXPECT_EQ(IconsSet, (std::vector<size_t>{ 1 })) << "once, once the window exists, before the help box";

    // One frame at ElapsedMs 0 (ticks did not move since the start), after the view set-up.
    ExpectSetupViewCalls(RecordedCalls(), 640, 480);
    EXPECT_EQ(ShownBoxes[0].glCallsBefore, 0u);
    EXPECT_EQ(ShownBoxes[1].glCallsBefore, 0u) << "the help box comes before any GL call of the view";
    EXPECT_EQ(StartTicks, 5000u);
    EXPECT_EQ(ElapsedMs, 0u);
    EXPECT_EQ(GlLibrary, nullptr) << "shutdown closes the binding";
    EXPECT_FALSE(FrameWorkerRunning()) << "shutdown ends the frame worker";
}

TEST_F(Shell, AnyAnswerButNoRunsFullScreen)
{
    for (MessageBoxAnswer answer : { AnswerYes, AnswerOk }) {
        ResetFakeSdl();
        // Needed on each pass, since the RunProgram of the pass before closed the binding.
        OpenRecordingGl();
        BoxAnswers = { answer };
        // A held Escape ends the loop after its first frame, so no event has to be queued.
        FakeSdl.keyState[27] = 1;
        RunProgram();
        EXPECT_EQ(VideoFlags, 0x80000002u);
        // Index 7 is the video mode call, after SDL_Init, five attributes and the caption;
        // ResetFakeSdl empties the list, so the index holds on both passes.
        EXPECT_EQ(FakeSdl.calls[7].args, (std::vector<long long>{ 640, 480, 0, 0x80000002LL }));
    }
}

TEST_F(Shell, StartUpFailuresShowTheErrorAndShutDown)
{
    struct Case
    {
        std::string desktopProblem;
        int initResult;
        bool firstMode;
        std::string text;
        Names sdlCalls;
    };
    // The calls of a run that gets as far as the video mode and fails there: no SDL_GetTicks and
    // no swap, so neither the clock nor a frame was started. The list also serves below to tell
    // the case that asks the full-screen question from those that stop earlier.
    const Names startUp = { "SDL_Init",
                            "SDL_GL_SetAttribute",
                            "SDL_GL_SetAttribute",
                            "SDL_GL_SetAttribute",
                            "SDL_GL_SetAttribute",
                            "SDL_GL_SetAttribute",
                            "SDL_WM_SetCaption",
                            "SDL_SetVideoMode",
                            "SDL_Quit" };
    // SDL's text is data: a % in it must come out as it stands.
    const Case cases[] = {
        { "", -1, true, "Could not initialize SDL : no %s video %n device", { "SDL_Init", "SDL_Quit" } },
        { "", 0, false, "Unable to create OpenGL screen : no %s video %n device", startUp },
        // Without a desktop display SDL is not even started, and no question is asked.
        { "the X display \":199\" cannot be opened %s",
          0,
          true,
          "Could not initialize SDL : the X display \":199\" cannot be opened %s",
          { "SDL_Quit" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResetFakeSdl();
        ShownBoxes.clear();
        IconsSet.clear();
        OpenRecordingGl();
        DesktopProblem = c.desktopProblem;
        FakeSdl.initResult = c.initResult;
        // The result for the one SDL_SetVideoMode call of the run. The cases that fail earlier
        // never use it.
        FakeSdl.videoModeResults = { c.firstMode };
        FakeSdl.error = "no %s video %n device";
        RunProgram();
        // Put back before the checks, because the ASSERT below can leave the test early and the
        // problem would outlast it.
        DesktopProblem.clear();
        // Two boxes are the question and the error. The help box is not among them, as it is shown
        // only after the window exists.
        EXPECT_EQ(ShownBoxes.size(), c.sdlCalls == startUp ? 2u : 1u) << "the question comes only once SDL runs";
        ASSERT_FALSE(ShownBoxes.empty());
        EXPECT_EQ(ShownBoxes.back().title, "Error");
        EXPECT_EQ(ShownBoxes.back().text, c.text);
        EXPECT_EQ(ShownBoxes.back().buttons, MessageBoxOk);
        EXPECT_EQ(SdlCallNames(), c.sdlCalls);
        EXPECT_TRUE(IconsSet.empty()) << "no window, no icon";
        EXPECT_EQ(GlLibrary, nullptr);
    }
}

// The box names the library that lacks the entry, of two different files.
TEST_F(Shell, AMissingEntryPointStopsBeforeSdlStarts)
{
#ifdef _WIN32
    const char* const otherLibrary = "msvcrt.dll";
#else
    const char* const otherLibrary = "libm.so.6";
#endif
    // Each case pairs one recording library with a library that has no GL entries, so the text
    // must name the right one of the two and the entry it lacks.
    const struct
    {
        const char *gl, *glu;
        std::string text;
    } cases[] = {
        { RECORDING_GL_PATH, otherLibrary,
          std::string("The GLU library \"") + otherLibrary + "\" has no entry point gluPerspective" },
        { otherLibrary, RECORDING_GLU_PATH,
          std::string("The GL library \"") + otherLibrary + "\" has no entry point glBegin" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ResetFakeSdl();
        ShownBoxes.clear();
        // Opening succeeds even though an entry is missing; the lack is reported only when
        // RunProgram starts.
        ASSERT_TRUE(GlBindingOpenFrom(c.gl, c.glu));
        RunProgram();
        ASSERT_EQ(ShownBoxes.size(), 1u);
        EXPECT_EQ(ShownBoxes[0].title, "Error");
        EXPECT_EQ(ShownBoxes[0].text, c.text);
        EXPECT_EQ(SdlCallNames(), (Names{ "SDL_Quit" }));
    }
}

TEST_F(Shell, SetupViewSetsTheViewAndResetsTheScene)
{
    // Each value differs from what SetupView must leave (31, false, true), so a reset that did not
    // happen would show on the first size. The later sizes check that setting up again gives the
    // same result.
    LatticeSize = 7;
    Wireframe = true;
    SmoothColours = false;
    // A width of 0 gives an aspect of 0, and 800 by 1 gives 800. No height is 0, since the aspect
    // divides by it; event handling raises a height of 0 to 1 before the view is set up.
    const int sizes[][2] = { { 640, 480 }, { 0, 300 }, { 800, 1 } };
    for (const auto& size : sizes) {
        ClearRecordedCalls();
        SetupView(size[0], size[1]);
        const std::vector<GlCall> calls = RecordedCalls();
        EXPECT_EQ(calls.size(), 13u);
        ExpectSetupViewCalls(calls, size[0], size[1]);
        EXPECT_EQ(LatticeSize, 31);
        EXPECT_FALSE(Wireframe);
        EXPECT_TRUE(SmoothColours);
    }
}

// The same frame from the GL thread alone and with the frame worker.
TEST_F(Shell, DrawFrameDrawsEveryCellInOrderBetweenTheCameraAndTheSwap)
{
    for (bool worker : { false, true }) {
        SCOPED_TRACE(worker ? "with the frame worker" : "on one thread");
        if (worker)
            START_FRAME_WORKER_OR_SKIP();
        ResetFakeSdl();
        ClearRecordedCalls();
        StartSceneAtSize(9);
        // The camera turns by ms / 30 about y and ms / 20 about x: 9000 gives 300 and 450, and the
        // second is brought back within one turn to 90.
        ElapsedMs = 9000;
        DrawFrame();
        const std::vector<GlCall> frame = RecordedCalls();
        // Six calls up to and including glBegin, plus the closing glEnd, make seven. Requiring
        // eight means that something was drawn, and keeps the iterator range below valid.
        ASSERT_GE(frame.size(), 8u);
        ExpectCall(frame[0], "glClear", { 0x4100 });
        ExpectCall(frame[1], "glLoadIdentity", {});
        ExpectCall(frame[2], "glTranslatef", { 0, 0, -2.5 });
        ExpectCall(frame[3], "glRotatef", { 300, 0, 1, 0 });
        ExpectCall(frame[4], "glRotatef", { 450 - 360, 1, 0, 0 });
        ExpectCall(frame[5], "glBegin", { 4 });
        ExpectCall(frame.back(), "glEnd", {});
        EXPECT_EQ(SdlCallNames(), (Names{ "SDL_GL_SwapBuffers" }));
        // Stopped here so that the reference that follows is drawn by the GL thread alone. The
        // frame was copied out above, so later calls do not change it.
        StopFrameWorker();

        // Between the bracket: exactly the draw pass of the cells, whose order the plain formula
        // tests hold.
        const std::vector<GlCall> cells = SurfaceCalls(9000);
        ASSERT_GT(cells.size(), 0u);
        ExpectSameCalls(std::vector<GlCall>(frame.begin() + 6, frame.end() - 1), cells);
    }
}

// A session of frames with the display keys, the size keys at both ends and resizes between
// them: the frame worker gives every GL call of the single-thread run, in its order.
TEST_F(Shell, KeysAndResizesBetweenFramesGiveTheSameCallsWithTheWorker)
{
    const std::vector<SDL_Event> steps = { KeyDownEvent(115),   KeyDownEvent(119),    KeyDownEvent(43),
                                           ResizeEvent(500, 0), KeyDownEvent(45),     KeyDownEvent(119),
                                           KeyDownEvent(115),   ResizeEvent(800, 600) };
    std::vector<GlCall> runs[2];
    // Pass 0 runs without the worker and is the reference for pass 1.
    for (int worker = 0; worker < 2; worker++) {
        ResetFakeSdl();
        // Every clock read moves time on by 23 ms, so successive frames show different fields.
        // With the clock globals put back to 0 as well, both passes draw at the same times.
        FakeSdl.ticksStep = 23;
        ElapsedMs = 0;
        StartTicks = 0;
        SetupView(640, 480);
        if (worker)
            START_FRAME_WORKER_OR_SKIP();
        // Drops the calls of the first SetupView, so each run holds only what the steps produce.
        ClearRecordedCalls();
        for (const SDL_Event& event : steps) {
            // Many steps at the ends of the size range, where the rebuilt lattice is smallest
            // and largest.
            const int repeats =
                event.type == SDL_KEYDOWN && (event.key.keysym.sym == 43 || event.key.keysym.sym == 45) ? 27 : 1;
            // Starting from 31, 27 presses go past either limit: upwards the size reaches 50 after
            // 19 and stays there for 8 more, downwards it reaches 5 after 26 and stays for one.
            // The resize between the two puts the size back to 31.
            for (int r = 0; r < repeats; r++) {
                FakeSdl.events = { event };
                UpdateClock();
                // Drawing comes before event handling, as in the program, so a step shows in the
                // next frame. The last resize is therefore followed by no frame and adds only its
                // own view calls.
                DrawFrame();
                ASSERT_FALSE(HandleEvents());
                const std::vector<GlCall> calls = RecordedCalls();
                runs[worker].insert(runs[worker].end(), calls.begin(), calls.end());
                ClearRecordedCalls();
            }
        }
        StopFrameWorker();
    }
    ExpectSameCalls(runs[1], runs[0]);
}

TEST_F(Shell, CameraAnglesStayWithinOneTurn)
{
    // Unchanged while below a turn, the same rotation afterwards, fine-grained after 49 days.
    EXPECT_EQ(CameraAngle(10799, 30), float(10799 / 30.0));
    // 7199 / 20 is 359.95 and is kept as it is; 7201 / 20 is 360.05 and becomes 0.05.
    EXPECT_EQ(CameraAngle(7199, 20), float(7199 / 20.0));
    EXPECT_EQ(CameraAngle(7201, 20), float(7201 / 20.0 - 360));
    const uint32_t late = 4294967000u;
    const float angle = CameraAngle(late, 30);
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
    EXPECT_NEAR(angle, std::fmod(late / 30.0, 360.0), 1e-4);
    // One millisecond turns the camera by 0.05 degrees. At about 214,748,350 degrees neighbouring
    // floats are 16 apart, so a float made before taking off the whole turns would give both times
    // the same angle.
    EXPECT_NE(CameraAngle(late, 20), CameraAngle(late + 1, 20));
}

TEST_F(Shell, DisplayKeysChangeTheSettings)
{
    HandleDisplayKey(115);
    EXPECT_FALSE(SmoothColours);
    HandleDisplayKey(115);
    EXPECT_TRUE(SmoothColours);

    HandleDisplayKey(119);
    HandleDisplayKey(119);
    const std::vector<GlCall> modes = RecordedCalls();
    // Each press of W makes two glPolygonMode calls, one for each face argument, so two presses
    // make four: to lines and back.
    ASSERT_EQ(modes.size(), 4u);
    ExpectCall(modes[0], "glPolygonMode", { 0x0404, 0x1B01 });
    ExpectCall(modes[1], "glPolygonMode", { 0x0405, 0x1B01 });
    ExpectCall(modes[2], "glPolygonMode", { 0x0404, 0x1B02 });
    ExpectCall(modes[3], "glPolygonMode", { 0x0405, 0x1B02 });
    EXPECT_FALSE(Wireframe);

    // After a resize W always selects lines, whatever the context held.
    HandleDisplayKey(119);
    // SetupView clears Wireframe, so the press after it counts as switching lines on, although
    // lines were already selected before the resize.
    SetupView(320, 200);
    ClearRecordedCalls();
    HandleDisplayKey(119);
    EXPECT_TRUE(Wireframe);
    ExpectCall(RecordedCalls().at(0), "glPolygonMode", { 0x0404, 0x1B01 });

    struct SizeCase
    {
        int from, key, to;
    };
    // Besides one step each way, the two limits, where the size must not move, and the last step
    // down that still counts, 6 to 5.
    const SizeCase sizes[] = { { 31, 43, 32 }, { 31, 45, 30 }, { 50, 43, 50 }, { 5, 45, 5 }, { 6, 45, 5 } };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        LatticeSize = c.from;
        BuildLattice();
        // At the limits 50 and 5 the size stays the same, yet the mark must vanish there too: the
        // key rebuilds the lattice even when the size does not change.
        Lattice.pos[1][0][0].x = 99;  // a rebuild puts it back
        HandleDisplayKey(c.key);
        EXPECT_EQ(LatticeSize, c.to);
        // Point 1 of N + 1 points spread from -1 to 1: for a size of 5 this is 2 / 5 - 1 = -0.6.
        // The value is worked out in double and rounded to float once, and the comparison is
        // exact.
        EXPECT_EQ(Lattice.pos[1][0][0].x, static_cast<float>(2.0 / c.to - 1.0));
    }
}

TEST_F(Shell, EventsAreDispatchedByTheirSymbols)
{
    struct Case
    {
        std::vector<SDL_Event> events;
        bool done;
        int latticeSize;
        bool smooth, wireframe;
    };
    // In the third case none of the four keys has a meaning, so the scene keeps its defaults. In
    // the fifth, Escape sets the result but the key after it still takes effect, giving 32.
    const Case cases[] = {
        { { KeyDownEvent(43) }, false, 32, true, false },
        { { KeyDownEvent(45), KeyDownEvent(45) }, false, 29, true, false },
        { { KeyDownEvent(270), KeyDownEvent(61), KeyDownEvent(269), KeyDownEvent('a') }, false, 31, true, false },
        { { KeyDownEvent(115), KeyDownEvent(119) }, false, 31, false, true },
        { { KeyDownEvent(27), KeyDownEvent(43) }, true, 32, true, false },  // the queue is drained
        { { QuitEvent() }, true, 31, true, false },
    };
    for (const Case& c : cases) {
        ResetScene();
        FakeSdl.events.assign(c.events.begin(), c.events.end());
        EXPECT_EQ(HandleEvents(), c.done);
        EXPECT_EQ(LatticeSize, c.latticeSize);
        EXPECT_EQ(SmoothColours, c.smooth);
        EXPECT_EQ(Wireframe, c.wireframe);
        EXPECT_TRUE(FakeSdl.events.empty());
    }
    // Set only after the loop over the cases, since it would turn every expected false into true.
    FakeSdl.keyState[27] = 1;
    EXPECT_TRUE(HandleEvents()) << "a held Escape ends the loop without any event";
}

TEST_F(Shell, AResizeSetsTheModeAndTheViewAgain)
{
    // In a window and in full screen: the mode is set again with the flags chosen at start.
    const uint32_t flags[] = { WindowVideoFlags, FullScreenVideoFlags };
    // Requested width and height, then those expected: a height of 0 becomes 1, while a width of 0
    // is passed on unchanged.
    const int resizes[][4] = { { 800, 600, 800, 600 }, { 300, 0, 300, 1 }, { 0, 200, 0, 200 } };
    for (const uint32_t videoFlags : flags)
        for (const auto& r : resizes) {
            SCOPED_TRACE(testing::Message() << r[0] << " x " << r[1] << ", flags " << videoFlags);
            ResetFakeSdl();
            ClearRecordedCalls();
            VideoFlags = videoFlags;
            LatticeSize = 12;
            // Escape comes first to show that a pass which is going to end the program still
            // carries out the resize behind it.
            FakeSdl.events = { KeyDownEvent(27), ResizeEvent(r[0], r[1]) };
            EXPECT_TRUE(HandleEvents());
            ASSERT_EQ(FakeSdl.calls.size(), 1u);
            EXPECT_EQ(FakeSdl.calls[0].args, (std::vector<long long>{ r[2], r[3], 0, videoFlags }));
            const std::vector<GlCall> calls = RecordedCalls();
            ExpectSetupViewCalls(calls, r[2], r[3]);
            EXPECT_EQ(LatticeSize, 31);
            // The view set-up only clears the Wireframe flag and leaves the polygon mode to the
            // next press of W.
            for (const GlCall& call : calls)
                EXPECT_STRNE(call.name, "glPolygonMode");
        }
    // A mode that cannot be set leaves nothing to draw on: the loop ends with the error.
    ResetFakeSdl();
    ClearRecordedCalls();
    FakeSdl.videoModeResults = { false };
    FakeSdl.error = "out of memory";
    FakeSdl.events = { ResizeEvent(1000, 700), KeyDownEvent(43) };
    EXPECT_TRUE(HandleEvents());
    ASSERT_EQ(ShownBoxes.size(), 1u);
    EXPECT_EQ(ShownBoxes[0].title, "Error");
    EXPECT_EQ(ShownBoxes[0].text, "Unable to create OpenGL screen : out of memory");
    EXPECT_TRUE(RecordedCalls().empty()) << "no view is set up without a surface";
}

TEST_F(Shell, TheClockMovesHalfWayAndFollowsTheWrap)
{
    StartTicks = 1000;
    FakeSdl.ticks = 1100;
    UpdateClock();
    EXPECT_EQ(ElapsedMs, 50u) << "the first frame sees half the time since the start";

    // A steady frame period P: the clock settles at real time less P.
    FakeSdl.ticksStep = 16;
    // Each update averages the old clock with the real time, so a lag L becomes (L + P) / 2, which
    // settles at L = P. Forty passes make what is left of the starting lag negligible.
    for (int pass = 0; pass < 40; pass++)
        UpdateClock();
    // The fake adds its step on each read, so one step is taken off to get the time the last
    // update saw.
    const uint32_t real = FakeSdl.ticks - FakeSdl.ticksStep - StartTicks;
    EXPECT_NEAR(double(real - ElapsedMs), 16.0, 1.0);

    // Near the top of the 32-bit range the sum does not overflow.
    ElapsedMs = 0xFFFFFFFFu;
    StartTicks = 0;
    FakeSdl.ticks = 0xFFFFFFFFu;
    FakeSdl.ticksStep = 0;
    UpdateClock();
    EXPECT_EQ(ElapsedMs, 0xFFFFFFFFu);
    // The mean of 0xFFFFFFFE and 0xFFFFFFFC is 0xFFFFFFFD. A sum kept in 32 bits would wrap to
    // 0xFFFFFFFA and halve to 0x7FFFFFFD.
    ElapsedMs = 0xFFFFFFFEu;
    FakeSdl.ticks = 0xFFFFFFFCu;
    UpdateClock();
    EXPECT_EQ(ElapsedMs, 0xFFFFFFFDu);

    // The counter itself wraps past the start: the unsigned difference is the time since.
    ElapsedMs = 0;
    StartTicks = 0xFFFFFF00u;
    FakeSdl.ticks = 0x00000080u;
    UpdateClock();
    EXPECT_EQ(ElapsedMs, 0xC0u) << "half of the 0x180 ms since the start";

    // 49.7 days on, the tick difference wraps to near 0 and the clock comes down after it.
    ElapsedMs = 0xFFFFFF00u;
    StartTicks = 0x00000100u;
    FakeSdl.ticks = 0x00000180u;
    // The real time is now 0x80 and the clock is almost 2^32 above it. Each pass halves the gap,
    // so 33 passes close it; the bounds leave room for rounding.
    for (int pass = 0; pass < 33; pass++)
        UpdateClock();
    EXPECT_LE(ElapsedMs, 0x80u);
    EXPECT_GE(ElapsedMs, 0x7Eu);
}

// The angles of each frame's camera, about y then x: where the clock stood for it.
static std::vector<std::pair<double, double>> CameraAngles(const std::vector<GlCall>& calls)
{
    std::vector<std::pair<double, double>> angles;
    // The rotation about y is recognised by its y component, args[2], and the call right after it
    // is taken as the one about x. Writing c + 1 < size keeps that read in range and also holds
    // for an empty list, where size - 1 would wrap.
    for (size_t c = 0; c + 1 < calls.size(); c++)
        if (std::string(calls[c].name) == "glRotatef" && calls[c].args[2] == 1)
            angles.push_back({ calls[c].args[0], calls[c + 1].args[0] });
    return angles;
}

TEST_F(Shell, AMinimizedProgramWaitsInsteadOfDrawingAndComesBackAtTheTimeOfDay)
{
    BoxAnswers = { AnswerNo };
    FakeSdl.ticks = 5000;
    // Each wait moves the fake clock on by 3000 ms, so the three waits below add up to 9000.
    FakeSdl.ticksPerWait = 3000;
    // The first pass minimizes; while it waits, S, the keyboard's return and then the window's;
    // after the next frame, Escape.
    FakeSdl.events = { ActiveEvent(0, SDL_APPACTIVE | SDL_APPINPUTFOCUS),
                       PassEnd(),
                       KeyDownEvent(115),
                       ActiveEvent(1, SDL_APPINPUTFOCUS),
                       ActiveEvent(1, SDL_APPACTIVE),
                       KeyDownEvent(27) };
    RunProgram();

    const Names names = SdlCallNames();
    // Skips SDL_Init, five attributes, the caption, the video mode and the read for StartTicks:
    // nine calls.
    const Names loop(names.begin() + 9, names.end());  // after the start and StartTicks
    // Minimized, the program reads the ticks once before the waits and once after them; the read
    // that follows belongs to the clock update of the restored frame.
    EXPECT_EQ(loop, (Names{ "SDL_GetTicks", "SDL_GL_SwapBuffers", "SDL_GetTicks", "SDL_WaitEvent", "SDL_WaitEvent",
                            "SDL_WaitEvent", "SDL_GetTicks", "SDL_GetTicks", "SDL_GL_SwapBuffers", "SDL_Quit" }))
        << "one frame, three events waited for and not a frame among them, one frame restored";
    EXPECT_FALSE(SmoothColours) << "a key while minimized is handled";
    EXPECT_EQ(WindowStateWatched, 1);
    // The first frame at 0 ms; 9 s asleep; the next frame for 9000 ms, as if drawn all along,
    // not half way there from 0.
    const std::vector<std::pair<double, double>> angles = CameraAngles(RecordedCalls());
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_EQ(angles[0], std::make_pair(0.0, 0.0));
    // 9000 ms give 300 and 450 - 360 = 90. The usual averaging alone would have given 4500 ms,
    // that is 150 and 225, so the clock must already stand at 9000 when UpdateClock runs: (9000 +
    // 9000) / 2.
    EXPECT_EQ(angles[1], std::make_pair(300.0, 90.0));
}

// SDL's word on the application's activity, or the window system's where SDL has none (a window
// manager that keeps a minimized window mapped): losing the keyboard or the pointer is not hiding.
TEST_F(Shell, OnlyTheApplicationsActivityOrTheWindowSystemMinimizes)
{
    struct Case
    {
        std::vector<SDL_Event> events;
        std::deque<int> windowSystemSays;
        bool minimized;
    };
    // Each SysWmEvent takes one answer of the window system: 1 means minimized, 0 means shown and
    // -1 leaves the state as it was. In the last case the window system's later word overrides
    // what SDL reported.
    const Case cases[] = {
        { { ActiveEvent(0, SDL_APPINPUTFOCUS) }, {}, false },
        { { ActiveEvent(0, SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS) }, {}, false },
        { { ActiveEvent(0, SDL_APPACTIVE) }, {}, true },
        { { ActiveEvent(0, SDL_APPACTIVE | SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS) }, {}, true },
        { { ActiveEvent(0, SDL_APPACTIVE), ActiveEvent(1, SDL_APPINPUTFOCUS) }, {}, true },
        { { ActiveEvent(0, SDL_APPACTIVE), ActiveEvent(1, SDL_APPACTIVE) }, {}, false },
        { { SysWmEvent() }, { 1 }, true },
        { { SysWmEvent(), SysWmEvent() }, { 1, -1 }, true },
        { { SysWmEvent(), SysWmEvent() }, { 1, 0 }, false },
        { { ActiveEvent(0, SDL_APPACTIVE), SysWmEvent() }, { 0 }, false },
    };
    for (const Case& c : cases) {
        Minimized = false;
        FakeSdl.events.assign(c.events.begin(), c.events.end());
        WindowSystemSays = c.windowSystemSays;
        EXPECT_FALSE(HandleEvents());
        EXPECT_EQ(Minimized, c.minimized)
            << c.events.size() << " event(s), the last of type " << int(c.events.back().type);
        // Each prepared answer must have been asked for; otherwise a case could pass without the
        // window system being consulted.
        EXPECT_TRUE(WindowSystemSays.empty());
    }
}

// While it waits, the program ends as it would drawing; a wait that SDL cannot do leaves it drawing.
TEST_F(Shell, WhileMinimizedTheProgramStillEndsAndFollowsResizes)
{
    struct Case
    {
        const char* what;
        std::vector<SDL_Event> events;
        bool held;
        bool done, minimized;
        int waits;
    };
    // The waits show where each case stops. Escape ends it at the second event, so the third is
    // never waited for; a held Escape is noticed only once some event has ended the wait. With no
    // events the wait fails, and the result is neither done nor restored, so the caller goes on
    // drawing.
    const Case cases[] = {
        { "Escape", { KeyDownEvent(43), KeyDownEvent(27), KeyDownEvent(43) }, false, true, true, 2 },
        { "a close request", { QuitEvent() }, false, true, true, 1 },
        { "a held Escape", { KeyDownEvent(115) }, true, true, true, 1 },
        { "restored", { ActiveEvent(1, SDL_APPACTIVE), KeyDownEvent(115) }, false, false, false, 1 },
        { "shown, says the window system", { SysWmEvent() }, false, false, false, 1 },
        { "no wait", {}, false, false, true, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFakeSdl();
        Minimized = true;
        // Only the case with a SysWmEvent uses this answer; the others leave it unread.
        WindowSystemSays = { 0 };
        FakeSdl.events.assign(c.events.begin(), c.events.end());
        FakeSdl.keyState[27] = c.held;
        EXPECT_EQ(WaitWhileMinimized(), c.done);
        EXPECT_EQ(Minimized, c.minimized);
        const Names names = SdlCallNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "SDL_WaitEvent"), c.waits);
        EXPECT_EQ(std::count(names.begin(), names.end(), "SDL_GL_SwapBuffers"), 0);
    }

    ResetFakeSdl();
    ClearRecordedCalls();
    Minimized = true;
    FakeSdl.events = { ResizeEvent(800, 600), ActiveEvent(1, SDL_APPACTIVE) };
    EXPECT_FALSE(WaitWhileMinimized());
    // The five are a tick read, a wait, the mode set for the resize, the second wait and the
    // closing tick read, which puts the mode at index 2.
    ASSERT_EQ(FakeSdl.calls.size(), 5u);
    EXPECT_EQ(FakeSdl.calls[2].name, "SDL_SetVideoMode");
    EXPECT_EQ(FakeSdl.calls[2].args, (std::vector<long long>{ 800, 600, 0, WindowVideoFlags }));
    ExpectSetupViewCalls(RecordedCalls(), 800, 600);

    // The surface lost on a resize ends the wait at once, as it ends a pass.
    ResetFakeSdl();
    Minimized = true;
    FakeSdl.videoModeResults = { false };
    FakeSdl.events = { ResizeEvent(800, 600), ActiveEvent(1, SDL_APPACTIVE) };
    EXPECT_TRUE(WaitWhileMinimized());
    // Still minimized, because the event that would restore the window, queued behind the failed
    // resize, was not handled.
    EXPECT_TRUE(Minimized);
}
