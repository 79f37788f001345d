// The page's part in JavaScript, linked into the program's module (--js-library).
mergeInto(LibraryManager.library, {
  // The WebGL side of the page's GL (OpenGL12/WebGl.cpp): the entries that set WebGL's state,
  // and the draw a bracket ends in. A lost context keeps the program running with nothing drawn,
  // since WebGL ignores every call then; a context given back starts empty, so the shaders, the
  // buffer and every piece of state the program set (each setting's last call, kept) are made
  // again.
  $PageGl: {
    gl: null,
    matrixAt: null,
    bufferFloats: 0,
    kept: {},

    // Calls WebGL's `method` and keeps the call as the last word on its setting: the method's
    // own, or the one named.
    keep: function(method, args, setting) {
      PageGl.kept[setting || method] = [method, args];
      PageGl.gl[method].apply(PageGl.gl, args);
    },

    // Returns why the canvas has no WebGL, or '' once the page draws on it.
    open: function(canvas, attributes) {
      var reason = '';
      function heard(event) { reason = event.statusMessage || reason; }
      canvas.addEventListener('webglcontextcreationerror', heard);
      var gl = canvas.getContext('webgl', attributes);
      canvas.removeEventListener('webglcontextcreationerror', heard);
      if (!gl) return reason || 'this browser gives the page no WebGL';
      PageGl.gl = gl;
      if (!PageGl.build()) return 'the browser\'s WebGL cannot build the page\'s shaders';
      canvas.addEventListener('webglcontextlost', function(event) {
        // Without this the browser would never give the context back.
        event.preventDefault();
        if (Module.pictureLost) Module.pictureLost();
      });
      canvas.addEventListener('webglcontextrestored', function() {
        PageGl.build();
        if (Module.pictureBack) Module.pictureBack();
      });
      return '';
    },

    build: function() {
      var gl = PageGl.gl;
      function shader(kind, text) {
        var made = gl.createShader(kind);
        gl.shaderSource(made, text);
        gl.compileShader(made);
        return made;
      }
      var program = gl.createProgram();
      gl.attachShader(program, shader(gl.VERTEX_SHADER,
        'attribute vec3 position; attribute vec3 colour; uniform mat4 matrix; varying vec3 shade;' +
        'void main() { shade = colour; gl_Position = matrix * vec4(position, 1.0); }'));
      gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
        'precision mediump float; varying vec3 shade; void main() { gl_FragColor = vec4(shade, 1.0); }'));
      gl.bindAttribLocation(program, 0, 'position');
      gl.bindAttribLocation(program, 1, 'colour');
      gl.linkProgram(program);
      gl.useProgram(program);
      PageGl.matrixAt = gl.getUniformLocation(program, 'matrix');
      // A corner is six floats: its position, then its colour.
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      PageGl.bufferFloats = 0;
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 24, 0);
      gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 24, 12);
      for (var setting in PageGl.kept)
        gl[PageGl.kept[setting][0]].apply(gl, PageGl.kept[setting][1]);
      return gl.getProgramParameter(program, gl.LINK_STATUS) || gl.isContextLost();
    },
  },

  Page_glViewport__deps: ['$PageGl'],
  Page_glViewport: function(x, y, width, height) {
    PageGl.keep('viewport', [x, y, width, height]);
  },
  Page_glClearColor__deps: ['$PageGl'],
  Page_glClearColor: function(r, g, b, a) {
    PageGl.keep('clearColor', [r, g, b, a]);
  },
  Page_glClearDepth__deps: ['$PageGl'],
  Page_glClearDepth: function(depth) {
    PageGl.keep('clearDepth', [depth]);
  },
  Page_glDepthFunc__deps: ['$PageGl'],
  Page_glDepthFunc: function(func) {
    PageGl.keep('depthFunc', [func]);
  },
  Page_glClear__deps: ['$PageGl'],
  Page_glClear: function(mask) {
    PageGl.gl.clear(mask);
  },
  // Texturing is a shader's choice in WebGL, and ours never samples: GL_TEXTURE_2D, which WebGL
  // would refuse as a capability, is always off.
  Page_glEnable__deps: ['$PageGl'],
  Page_glEnable: function(cap) {
    if (cap != 0x0DE1) PageGl.keep('enable', [cap], 'capability ' + cap);
  },
  Page_glDisable__deps: ['$PageGl'],
  Page_glDisable: function(cap) {
    if (cap != 0x0DE1) PageGl.keep('disable', [cap], 'capability ' + cap);
  },
  // One upload and one draw for a bracket's corners (six floats each), under one matrix.
  WebGlDraw__deps: ['$PageGl'],
  WebGlDraw: function(mode, corners, count, matrix) {
    var gl = PageGl.gl;
    var floats = HEAPF32.subarray(corners >> 2, (corners >> 2) + count * 6);
    // The buffer grows to the largest batch and is then written into, not made anew each frame.
    if (floats.length > PageGl.bufferFloats) {
      gl.bufferData(gl.ARRAY_BUFFER, floats, gl.STREAM_DRAW);
      PageGl.bufferFloats = floats.length;
    } else
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, floats);
    gl.uniformMatrix4fv(PageGl.matrixAt, false, HEAPF32.subarray(matrix >> 2, (matrix >> 2) + 16));
    gl.drawArrays(mode, 0, count);
  },

  // The wrappers below keep the toolchain's signatures, which each release states itself and
  // warns of when they are stated again.
  // Where the canvas gets no WebGL, no video mode is had: the program shows its Error box with
  // SDL's reason, which is then the browser's, and ends; the page hears why (Module.noPicture).
  $PageSdlError: 0,
  $ToolchainGetError: LibraryManager.library.SDL_GetError,
  $ToolchainGetError__deps: LibraryManager.library.SDL_GetError__deps,
  SDL_GetError__deps: ['$ToolchainGetError', '$PageSdlError'],
  SDL_GetError: function() {
    return PageSdlError || ToolchainGetError();
  },

  // A page cannot take the screen without a user's gesture: a full-screen mode (SDL_FULLSCREEN,
  // in this SDL's numbering) fills the page instead, and the page goes full screen at the first
  // key or tap (web/metaballs.html). The toolchain's own SDL_SetVideoMode does the rest, on the
  // context the page made, which it takes as the canvas's.
  $ToolchainSetVideoMode: LibraryManager.library.SDL_SetVideoMode,
  $ToolchainSetVideoMode__deps: LibraryManager.library.SDL_SetVideoMode__deps,
  SDL_SetVideoMode__deps: ['$ToolchainSetVideoMode', '$PageGl', '$PageSdlError', 'malloc'],
  SDL_SetVideoMode: function(width, height, depth, flags) {
    if (!PageGl.gl) {
      var reason = PageGl.open(Module.canvas, {alpha: false, antialias: false, depth: SDL.glAttributes[6] > 0});
      if (reason) {
        var bytes = new TextEncoder().encode(reason);
        PageSdlError = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, PageSdlError);
        HEAPU8[PageSdlError + bytes.length] = 0;
        if (Module.noPicture) Module.noPicture(reason);
        return 0;
      }
      Module.ctx = PageGl.gl;
    }
    var surface = ToolchainSetVideoMode(width, height, depth, flags);
    if (surface && Module.pictureMade) Module.pictureMade(!!(flags & 0x00800000));
    return surface;
  },

  // A swap ends the frame, which the browser shows once the loop's turn has returned to it
  // (metaballs/AppShell.cpp). The frames are counted for the page's test, whose clock they move.
  SDL_GL_SwapBuffers: function() {
    Module.framesShown = (Module.framesShown || 0) + 1;
  },
});
