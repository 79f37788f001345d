# Cross-building for 64-bit ARM Linux with Debian's aarch64 toolchain, against the arm64
# libraries that tools/cross/FetchArm64Sysroot.sh unpacks into METABALLS_ARM64_SYSROOT; programs run
# under qemu-aarch64 with that sysroot as their root for libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(METABALLS_ARM64_SYSROOT "" CACHE PATH "The arm64 libraries' root")
set(METABALLS_ARM64_GTEST "" CACHE PATH "Where GoogleTest for arm64 is installed")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES METABALLS_ARM64_SYSROOT METABALLS_ARM64_GTEST)
set(CMAKE_FIND_ROOT_PATH ${METABALLS_ARM64_SYSROOT} ${METABALLS_ARM64_GTEST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkg-config must see the target's .pc files, never the host's x86-64 SDL.
set(ENV{PKG_CONFIG_LIBDIR} "${METABALLS_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${METABALLS_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${METABALLS_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# The libraries' own dependencies are found in the sysroot at link time.
foreach(dir usr/lib/aarch64-linux-gnu lib/aarch64-linux-gnu usr/lib/aarch64-linux-gnu/pulseaudio)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${METABALLS_ARM64_SYSROOT}/${dir}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -Wl,-rpath-link,${METABALLS_ARM64_SYSROOT}/${dir}")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${METABALLS_ARM64_SYSROOT}/${dir}")
endforeach()

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${METABALLS_ARM64_SYSROOT})
