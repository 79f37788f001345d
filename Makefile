# A thin front over CMake that also installs what a fresh Debian 12 machine lacks.
#   make run    build and start the program
#   make test   build and run every test, plain and under the sanitizers
#   make bench  build and run the benchmarks
#   make windows       cross-build metaballs.exe (with SDL.dll beside it) for 64-bit Windows
#   make test-windows  run the Windows build's tests under wine
#   make arm64         cross-build the program and its tests for 64-bit ARM Linux
#   make test-arm64    run the arm64 build's tests under qemu
#   make deb           a Debian package of the program, checked by lintian
#   make windows-zip   the Windows build as a zip for download
BUILD ?= build
JOBS ?= $(shell nproc)

RUN_PACKAGES = cmake make g++ pkg-config libsdl1.2-dev libx11-dev libxft-dev libxrender-dev \
               libxrandr-dev libxinerama-dev libfontconfig-dev \
               libgl1 libgl1-mesa-dri libglu1-mesa fonts-dejavu-core
TEST_PACKAGES = $(RUN_PACKAGES) libgtest-dev libbenchmark-dev binutils xvfb xauth xdotool x11-utils x11-xkb-utils \
                x11-xserver-utils xkb-data imagemagick libsdl1.2-compat openbox fluxbox \
                desktop-file-utils appstream groff-base man-db mandoc librsvg2-bin dpkg-dev
BENCH_PACKAGES = $(TEST_PACKAGES) valgrind
WINDOWS_PACKAGES = cmake make dpkg-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-win32 googletest
WINE_PACKAGES = $(WINDOWS_PACKAGES) wine wine64 xvfb xauth xdotool x11-utils imagemagick
WINDOWS_BUILD = $(BUILD)-windows

# Root runs apt-get itself, anyone else through sudo. sudo resets the environment, so the
# variable that keeps apt from asking questions goes in through env.
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)
APT = $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get

define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  if [ "$$(id -u)" != 0 ] && ! command -v sudo >/dev/null; then \
	    echo "Installing Debian packages needs root, and sudo is not installed. As root, run:"; \
	    echo "  apt-get update && apt-get install -y --no-install-recommends" $$missing; \
	    echo "(or install sudo and add yourself to the sudo group), then make again."; \
	    exit 1; \
	  fi; \
	  $(APT) update -qq && $(APT) install -y -qq --no-install-recommends $$missing; \
	fi
endef

DEB_PACKAGES = $(RUN_PACKAGES) dpkg-dev lintian
ARM64_PACKAGES = cmake make pkg-config g++-aarch64-linux-gnu qemu-user googletest binutils xvfb xauth xdotool \
                 x11-utils x11-xkb-utils x11-xserver-utils xkb-data imagemagick
ARM64_BUILD = $(BUILD)-arm64
ARM64_CMAKE = -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake -DMETABALLS_WERROR=ON \
              -DMETABALLS_ARM64_SYSROOT=$(CURDIR)/$(ARM64_BUILD)/sysroot -DMETABALLS_ARM64_GTEST=$(CURDIR)/$(ARM64_BUILD)/gtest
# LeakSanitizer cannot follow threads under qemu and aborts; the address checks still run.
ARM64_ASAN = ASAN_OPTIONS=detect_leaks=0

.PHONY: run test bench build deps-run deps-test deps-bench install clean windows test-windows deps-windows deps-wine \
        deb deps-deb windows-zip arm64 test-arm64 deps-arm64

deps-run:
	$(call install_missing,$(RUN_PACKAGES))
deps-test:
	$(call install_missing,$(TEST_PACKAGES))
deps-bench:
	$(call install_missing,$(BENCH_PACKAGES))
deps-windows:
	$(call install_missing,$(WINDOWS_PACKAGES))
deps-wine:
	$(call install_missing,$(WINE_PACKAGES))
deps-deb:
	$(call install_missing,$(DEB_PACKAGES))
deps-arm64:
	$(call install_missing,$(ARM64_PACKAGES))

build: deps-run
	cmake -S . -B $(BUILD) -DMETABALLS_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/metaballs

test: deps-test
	cmake -S . -B $(BUILD)-test -DMETABALLS_WERROR=ON -DMETABALLS_BENCH=ON
	cmake --build $(BUILD)-test -j $(JOBS)
	cmake -S . -B $(BUILD)-sanitize -DMETABALLS_WERROR=ON -DMETABALLS_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cmake -S . -B $(BUILD)-scalar -DMETABALLS_WERROR=ON -DMETABALLS_SCALAR=ON
	cmake --build $(BUILD)-scalar -j $(JOBS)
	cmake -S . -B $(BUILD)-tsan -DMETABALLS_WERROR=ON -DMETABALLS_TSAN=ON
	cmake --build $(BUILD)-tsan -j $(JOBS)
	ctest --test-dir $(BUILD)-test --output-on-failure -j 4
	ctest --test-dir $(BUILD)-sanitize --output-on-failure -LE display -j 4
	@# The frame worker and the GL thread, under ThreadSanitizer.
	ctest --test-dir $(BUILD)-tsan --output-on-failure -LE display -j 4
	@# The portable code path, which other processors run.
	ctest --test-dir $(BUILD)-scalar --output-on-failure -LE display -j 4
	@# On one processor every frame runs on the GL thread alone, and the worker's tests skip.
	taskset -c 0 ctest --test-dir $(BUILD)-test --output-on-failure -LE display

bench: deps-bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DMETABALLS_TESTS=OFF -DMETABALLS_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	bench/CountInstructions.sh $(BUILD)-bench/bench/FrameInstructions
	bench/StartupTime.sh $(BUILD)-bench/metaballs $(BUILD)-bench/bench/libStartupClock.so
	bench/RunBenchmarks.sh $(BUILD)-bench/bench/metaballs_bench --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

windows: deps-windows
	tools/cross/BuildSdlForWindows.sh $(CURDIR)/$(WINDOWS_BUILD)/sdl
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DMETABALLS_SDL_PREFIX=$(CURDIR)/$(WINDOWS_BUILD)/sdl -DMETABALLS_WERROR=ON
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@# The x87 path of the platform layer must at least compile for 32-bit Windows.
	i686-w64-mingw32-g++-win32 -std=c++17 -Wall -Wextra -Werror -c OpenGL12/PlatformWin32.cpp -o $(WINDOWS_BUILD)/PlatformWin32-i686.o
	@echo "Windows build: $(WINDOWS_BUILD)/metaballs.exe and $(WINDOWS_BUILD)/SDL.dll"

windows-zip: windows
	@zip=$$(packaging/BuildWindowsZip.sh $(WINDOWS_BUILD) $(WINDOWS_BUILD)/sdl) && echo "Windows zip: $$zip"

test-windows: deps-wine windows-zip
	tests/windows/WindowsTest.sh $(WINDOWS_BUILD) $(WINDOWS_BUILD)/metaballs-*-windows-x86_64.zip

arm64: deps-arm64
	tools/cross/FetchArm64Sysroot.sh $(CURDIR)/$(ARM64_BUILD)/sysroot
	@# GoogleTest for arm64 from Debian's own source of it, once.
	[ -f $(ARM64_BUILD)/gtest/lib/libgtest.a ] || { \
	  cmake -S /usr/src/googletest -B $(ARM64_BUILD)/gtest-build $(ARM64_CMAKE) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_INSTALL_PREFIX=$(CURDIR)/$(ARM64_BUILD)/gtest >/dev/null && \
	  cmake --build $(ARM64_BUILD)/gtest-build -j $(JOBS) && cmake --install $(ARM64_BUILD)/gtest-build >/dev/null; }
	cmake -S . -B $(ARM64_BUILD)/test $(ARM64_CMAKE)
	cmake --build $(ARM64_BUILD)/test -j $(JOBS)
	@echo "arm64 build: $(ARM64_BUILD)/test/metaballs (run it with qemu-aarch64 -L $(ARM64_BUILD)/sysroot)"

test-arm64: arm64
	cmake -S . -B $(ARM64_BUILD)/sanitize $(ARM64_CMAKE) -DMETABALLS_SANITIZE=ON
	$(ARM64_ASAN) cmake --build $(ARM64_BUILD)/sanitize -j $(JOBS)
	ctest --test-dir $(ARM64_BUILD)/test --output-on-failure -LE display -j 4
	$(ARM64_ASAN) ctest --test-dir $(ARM64_BUILD)/sanitize --output-on-failure -LE display -j 4
	ctest --test-dir $(ARM64_BUILD)/test --output-on-failure -R 'DisplayRun_(classic|compat)_none' -j 2

deb: deps-deb build
	@deb=$$(packaging/BuildDeb.sh $(BUILD) $(BUILD)/deb) && echo "Debian package: $$deb" && \
	  echo "lintian:" && (lintian "$$deb" || true)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-test $(BUILD)-sanitize $(BUILD)-scalar $(BUILD)-tsan $(BUILD)-single $(BUILD)-bench $(WINDOWS_BUILD) $(ARM64_BUILD)
