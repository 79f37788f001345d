# The web page (make web): the program as metaballs.js and metaballs.wasm beside a page of our
# own. The C library's SDL 1.2 is part of the toolchain; the GL is the page's own, onto WebGL
# (OpenGL12/WebGl.cpp and web/Library.js). The browser runs the main loop, a turn in each of its
# frames (metaballs/AppShell.cpp).
# WebAssembly's SIMD runs the SSE2 code of the field step, the cases and the draw pass: the
# toolchain maps the intrinsics onto it, and every browser the page asks for WebGL of has it.
target_compile_options(metaballs_core PRIVATE -msimd128 -msse2)
set(METABALLS_WEB_LIBRARY ${CMAKE_CURRENT_SOURCE_DIR}/web/Library.js)
target_link_options(metaballs PRIVATE -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=64MB --js-library=${METABALLS_WEB_LIBRARY})
set_target_properties(metaballs PROPERTIES SUFFIX .js LINK_DEPENDS ${METABALLS_WEB_LIBRARY})
configure_file(web/metaballs.html index.html COPYONLY)
configure_file(packaging/icons/metaballs-64.png metaballs.png COPYONLY)
