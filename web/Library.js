// The page's part in JavaScript, linked into the program's module (--js-library).
mergeInto(LibraryManager.library, {
  // The GL emulation's own gluPerspective, which no GL lookup by name finds.
  EmulationPerspective__deps: ['gluPerspective'],
  EmulationPerspective: function(fovy, aspect, zNear, zFar) {
    _gluPerspective(fovy, aspect, zNear, zFar);
  },

  // A page cannot take the screen without a user's gesture: a full-screen mode (SDL_FULLSCREEN,
  // in this SDL's numbering) fills the page instead, and the page goes full screen at the first
  // key (web/metaballs.html). The toolchain's own SDL_SetVideoMode does the rest.
  $ToolchainSetVideoMode: LibraryManager.library.SDL_SetVideoMode,
  $ToolchainSetVideoMode__deps: LibraryManager.library.SDL_SetVideoMode__deps,
  SDL_SetVideoMode__deps: ['$ToolchainSetVideoMode'],
  SDL_SetVideoMode__sig: LibraryManager.library.SDL_SetVideoMode__sig,
  SDL_SetVideoMode: function(width, height, depth, flags) {
    var surface = ToolchainSetVideoMode(width, height, depth, flags);
    if (surface && (flags & 0x00800000) && Module.fillPage) Module.fillPage();
    return surface;
  },

  // A swap presents the frame: the program's loop waits here for the browser's next frame, which
  // shows the canvas and delivers the page's events, and so runs at the display's rate. The
  // frames shown are counted for the page's test, whose clock they move.
  SDL_GL_SwapBuffers: function() {
    // Called again when the program resumes; the count moves once, when the frame is shown.
    return Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function() {
        Module.framesShown = (Module.framesShown || 0) + 1;
        wakeUp();
      });
    });
  },
});
