# The program's build on Windows. SDL 1.2 is cross-built for Windows (make windows builds it), and
# the program ships with SDL.dll; the system's message box asks SDL for its window, which it hands
# activation back to; the icon comes from the resources.
set(METABALLS_SDL_PREFIX "" CACHE PATH "Where SDL 1.2 for Windows is installed")
target_include_directories(metaballs_shell PUBLIC ${METABALLS_SDL_PREFIX}/include)
target_include_directories(metaballs_desktop PUBLIC ${METABALLS_SDL_PREFIX}/include)
target_link_libraries(metaballs_desktop PUBLIC ${METABALLS_SDL_PREFIX}/lib/libSDL.dll.a)

enable_language(RC)
set(METABALLS_ICO ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/metaballs.ico)
set(METABALLS_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/metaballs.manifest)
configure_file(packaging/windows/metaballs.rc.in metaballs.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/metaballs.rc PROPERTIES
  OBJECT_DEPENDS "${METABALLS_ICO};${METABALLS_MANIFEST}")
target_sources(metaballs PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/metaballs.rc)
set_target_properties(metaballs PROPERTIES WIN32_EXECUTABLE ON)
target_link_libraries(metaballs PRIVATE mingw32 ${METABALLS_SDL_PREFIX}/lib/libSDLmain.a
  ${METABALLS_SDL_PREFIX}/lib/libSDL.dll.a)
# No runtime DLL of the compiler's may be missing on the user's machine.
target_link_options(metaballs PRIVATE -static)
add_custom_command(TARGET metaballs POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
  ${METABALLS_SDL_PREFIX}/bin/SDL.dll $<TARGET_FILE_DIR:metaballs>/SDL.dll)
# The zip users download (packaging/BuildWindowsZip.sh reads its name from the cache).
set(METABALLS_WINDOWS_ZIP_NAME metaballs-${PROJECT_VERSION}-windows-x86_64 CACHE INTERNAL "")
# The x87 path of the platform layer must at least compile for 32-bit Windows.
find_program(METABALLS_I686_CXX i686-w64-mingw32-g++-win32)
if(METABALLS_I686_CXX)
  add_custom_command(OUTPUT PlatformWin32-i686.o
    COMMAND ${METABALLS_I686_CXX} -std=c++17 -Wall -Wextra -Werror -c ${CMAKE_CURRENT_SOURCE_DIR}/OpenGL12/PlatformWin32.cpp
      -o PlatformWin32-i686.o
    DEPENDS OpenGL12/PlatformWin32.cpp OpenGL12/Platform.h OpenGL12/MaskX86.h)
  add_custom_target(PlatformWin32-i686 ALL DEPENDS PlatformWin32-i686.o)
endif()
install(TARGETS metaballs RUNTIME DESTINATION .)
install(FILES ${METABALLS_SDL_PREFIX}/bin/SDL.dll DESTINATION .)
