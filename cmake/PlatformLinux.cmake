# The program's build on Linux: the system's SDL 1.2, and X11 for the boxes, the window manager
# and the window's icon; installed as a desktop program.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL12 REQUIRED IMPORTED_TARGET sdl)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_package(X11 REQUIRED)
foreach(part Xft Xrender Xrandr Xinerama)
  if(NOT X11_${part}_FOUND)
    message(FATAL_ERROR "The ${part} library and its headers are needed (Debian: lib${part}-dev, in lower case)")
  endif()
endforeach()
target_link_libraries(metaballs_desktop PUBLIC PkgConfig::SDL12
  X11::X11 X11::Xft X11::Xrender X11::Xrandr X11::Xinerama PkgConfig::FONTCONFIG)

install(TARGETS metaballs RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/metaballs.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.example.Metaballs.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256)
  install(FILES packaging/icons/metaballs-${size}.png RENAME metaballs.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES packaging/icons/metaballs.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/metaballs.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/README DESTINATION ${CMAKE_INSTALL_DOCDIR})
