// The page's part in JavaScript, linked into the program's module (--js-library).
mergeInto(LibraryManager.library, {
  // The GL emulation's own gluPerspective, which no GL lookup by name finds.
  EmulationPerspective__deps: ['gluPerspective'],
  EmulationPerspective: function(fovy, aspect, zNear, zFar) {
    _gluPerspective(fovy, aspect, zNear, zFar);
  },

  // A swap presents the frame: the program's loop waits here for the browser's next frame, which
  // shows the canvas and delivers the page's events, and so runs at the display's rate. The
  // frames shown are counted for the page's test, whose clock they move.
  SDL_GL_SwapBuffers__deps: ['$Browser'],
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
