#include "AppShell.h"

#include "FrameWorker.h"
#include "desktop/Desktop.h"
#include "desktop/MessageBox.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"
#include "sdl/sdl.h"

#include <cmath>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

uint32_t VideoFlags;
uint32_t StartTicks;
bool Minimized;

const char* const WindowCaption = "Metaballs demo by Pell Aldane, ZEFO-SDL version by Tavio Brenn";
const char* const HelpText =
    "S - toggle smooth shading,\r\n"
    "W - toggle wireframe mode\r\n"
    "Minus sign - // decrease grid size / resolution\r\n"
    "Plus sign - // increase grid size / resolution";

// Fills text with why GL cannot be used, or returns false when every entry it calls is there.
static bool GlUnusable(char* text, size_t size)
{
    if (!GlBindingOpen()) {
        std::snprintf(text, size, "%s", GlBindingError());
        return true;
    }
    bool fromGlu = false;
    if (const char* missing = MissingCalledEntry(&fromGlu)) {
        std::snprintf(text, size, "The %s library \"%s\" has no entry point %s", fromGlu ? "GLU" : "GL",
                      fromGlu ? GluLibraryFileName() : GlLibraryFileName(), missing);
        return true;
    }
    return false;
}

// The "Error" box. The reason is data inside our own format, never a format of its own.
static void ShowError(const char* what, const char* reason)
{
    char text[2048];
    std::snprintf(text, sizeof text, "%s : %s", what, reason);
    ShowMessageBox(text, "Error", MessageBoxOk);
}

static void ShowSdlError(const char* what)
{
    ShowError(what, SDL_GetError());
}

// Called by RunProgram (and the benchmarks) before the first video mode: the surface's colour, depth and buffering.
void SetGlAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void RunProgram()
{
    char text[1024];
    if (GlUnusable(text, sizeof text)) {
        ShowMessageBox(text, "Error", MessageBoxOk);
        ShutdownProgram();
        return;
    }
    // Without a desktop display SDL would start on a terminal's or a framebuffer's driver, or
    // draw where nobody sees it: the user learns why instead, as of any SDL that cannot start.
    if (DesktopUnreachable(text, sizeof text)) {
        ShowError("Could not initialize SDL", text);
        ShutdownProgram();
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        ShowSdlError("Could not initialize SDL");
        ShutdownProgram();
        return;
    }
    SetGlAttributes();
    SDL_WM_SetCaption(WindowCaption, nullptr);

    const MessageBoxAnswer answer =
        ShowMessageBox("Would You Like To Run In FullScreen Mode?", "Start FullScreen", MessageBoxYesNo);
    VideoFlags = answer == AnswerNo ? WindowVideoFlags : FullScreenVideoFlags;
    if (!SDL_SetVideoMode(StartWidth, StartHeight, 0, VideoFlags)) {
        ShowSdlError("Unable to create OpenGL screen");
        ShutdownProgram();
        return;
    }
    SetWindowIcon();
    WatchWindowState();
    ShowMessageBox(HelpText, "Information", MessageBoxOk);
    SetupView(StartWidth, StartHeight);
    StartFrameWorker();
    StartTicks = SDL_GetTicks();

#ifndef __EMSCRIPTEN__
    while (!LoopTurn()) {
    }
    ShutdownProgram();
#else
    // A page's program shows nothing until it returns to the browser: the browser runs one turn
    // in each frame it draws, and the program ends inside the last one.
    emscripten_set_main_loop(
        [] {
            if (!LoopTurn())
                return;
            emscripten_cancel_main_loop();
            ShutdownProgram();
            emscripten_force_exit(0);
        },
        0, true);
#endif
}

bool LoopTurn()
{
    UpdateClock();
    DrawFrame();
    const bool done = HandleEvents();
    return done || (Minimized && WaitWhileMinimized());
}

void UpdateClock()
{
    const uint32_t now = SDL_GetTicks() - StartTicks;
    ElapsedMs = (ElapsedMs >> 1) + (now >> 1) + (ElapsedMs & now & 1);
}

// Sets done when the event ends the program. Returns false when nothing more can be handled: the
// surface is gone.
static bool HandleEvent(const SDL_Event& event, bool& done)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE)
            done = true;
        else if (event.key.keysym.sym == SDLK_s || event.key.keysym.sym == SDLK_w ||
                 event.key.keysym.sym == SDLK_MINUS || event.key.keysym.sym == SDLK_PLUS)
            HandleDisplayKey(event.key.keysym.sym);
        break;
    case SDL_QUIT:
        done = true;
        break;
    case SDL_VIDEORESIZE: {
        const int width = event.resize.w;
        const int height = event.resize.h == 0 ? 1 : event.resize.h;
        FreeGlThreadProcessor();
        // Without a surface there is nothing left to draw on: say so and stop.
        if (!SDL_SetVideoMode(width, height, 0, VideoFlags)) {
            ShowSdlError("Unable to create OpenGL screen");
            return false;
        }
        KeepGlThreadProcessor();
        SetupView(width, height);
        break;
    }
    case SDL_ACTIVEEVENT:
        // Only the application's own activity says whether the window can be seen: a window that
        // has lost the keyboard or the pointer still shows.
        if (event.active.state & SDL_APPACTIVE)
            Minimized = !event.active.gain;
        break;
    case SDL_SYSWMEVENT: {
        const int minimized = MinimizedByWindowSystem(event);
        if (minimized >= 0)
            Minimized = minimized == 1;
        break;
    }
    default:
        break;
    }
    return true;
}

static bool EscapeHeld()
{
    return SDL_GetKeyState(nullptr)[SDLK_ESCAPE] != 0;
}

bool HandleEvents()
{
    bool done = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1)
        if (!HandleEvent(event, done))
            return true;
    return done || EscapeHeld();
}

// A minimized window shows nobody its frames: rather than draw them at full speed, the loop
// sleeps in SDL until an event comes, and handles it as between frames. The clock moves on by the
// time asleep, so that the first frame after the restore shows the balls where the time says, not
// a catch-up from where they were. An SDL that cannot wait leaves the loop drawing, as before.
// A page's SDL has no wait and never reports the page inactive: the browser itself stops a hidden
// page's frames.
bool WaitWhileMinimized()
{
    bool done = false;
#ifndef __EMSCRIPTEN__
    const uint32_t asleep = SDL_GetTicks();
    SDL_Event event;
    while (Minimized && !done && SDL_WaitEvent(&event) == 1) {
        if (!HandleEvent(event, done))
            return true;
        done = done || EscapeHeld();
    }
    ElapsedMs += SDL_GetTicks() - asleep;
#endif
    return done;
}

// Called at start and on every resize: the scene starts over with the new view.
void SetupView(int32_t width, int32_t height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDisable(GL_TEXTURE_2D);
    ResetScene();
}

// A float holds a fraction of a degree only for small angles: the clock runs for days.
float CameraAngle(uint32_t ms, double divisor)
{
    return static_cast<float>(std::fmod(ms / divisor, 360.0));
}

// The camera's angles come from the clock, not from a count of frames, so that it turns at the
// same speed at any frame rate.
static void ClearAndPlaceCamera()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0, 0, -2.5f);
    glRotatef(CameraAngle(ElapsedMs, 30), 0, 1, 0);
    glRotatef(CameraAngle(ElapsedMs, 20), 1, 0, 0);
}

// The field starts (on the frame worker, where one runs) before this thread clears and places
// the camera; no GL call depends on it, so the calls are those of the plain order.
void DrawFrame()
{
    AnimateBalls(ElapsedMs);
    StartFrameSurface();
    ClearAndPlaceCamera();
    glBegin(GL_TRIANGLES);
    SendFrameSurface();
    glEnd();
    SDL_GL_SwapBuffers();
}

// Called for the S, W, - and + keys. The size keys rebuild even at their bounds.
void HandleDisplayKey(int32_t sym)
{
    switch (sym) {
    case SDLK_s:
        SmoothColours = !SmoothColours;
        break;
    case SDLK_w:
        if (Wireframe) {
            glPolygonMode(GL_FRONT, GL_FILL);
            glPolygonMode(GL_BACK, GL_FILL);
        } else {
            glPolygonMode(GL_FRONT, GL_LINE);
            glPolygonMode(GL_BACK, GL_LINE);
        }
        Wireframe = !Wireframe;
        break;
    case SDLK_MINUS:
        if (LatticeSize > MinLatticeSize)
            LatticeSize--;
        BuildLattice();
        break;
    case SDLK_PLUS:
        if (LatticeSize < MaxLatticeSize)
            LatticeSize++;
        BuildLattice();
        break;
    default:
        break;
    }
}

void ShutdownProgram()
{
    StopFrameWorker();
    SDL_Quit();
    GlBindingClose();
}
