# A thin front over CMake that also installs what a fresh Debian machine (12 or 13) lacks. `make help`
# lists the targets; the CMake configurations they use are named in CMakePresets.json.
BUILD ?= build
ROUNDS ?= 10
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

RUN_PACKAGES = cmake make g++ pkg-config libsdl1.2-dev libx11-dev libxft-dev libxrender-dev \
               libxrandr-dev libxinerama-dev libfontconfig-dev \
               libgl1 libgl1-mesa-dri libglu1-mesa fonts-dejavu-core
# What every suite that runs the program on an X server of its own needs: the server, the keys,
# the windows' facts and the pictures.
DISPLAY_TOOLS = xvfb xauth xdotool x11-utils x11-xkb-utils x11-xserver-utils xkb-data imagemagick
# The display servers' own packages, as each profile in tests/display/servers/ names them.
SERVER_PACKAGES = $(sort $(shell sed -n 's/^server_packages="\(.*\)"$$/\1/p' tests/display/servers/*.sh))
TEST_PACKAGES = $(RUN_PACKAGES) libgtest-dev libbenchmark-dev binutils $(DISPLAY_TOOLS) 'libsdl1.2-compat?' \
                desktop-file-utils appstream groff-base man-db mandoc librsvg2-bin dpkg-dev lintian \
                $(SERVER_PACKAGES)
BENCH_PACKAGES = $(TEST_PACKAGES) valgrind
WINDOWS_PACKAGES = cmake make dpkg-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-win32 googletest
WINE_PACKAGES = $(WINDOWS_PACKAGES) wine wine64 $(DISPLAY_TOOLS) openbox
DEB_PACKAGES = $(RUN_PACKAGES) dpkg-dev lintian
WEB_PACKAGES = cmake make emscripten python3
# npm is Debian's own package, or part of a Node.js installed from elsewhere.
BENCH_WEB_PACKAGES = $(WEB_PACKAGES) chromium python3-websocket 'npm|nodejs'
# The native stream writer is built in the test configuration, which builds the benchmarks too.
WEB_TEST_PACKAGES = $(WEB_PACKAGES) $(RUN_PACKAGES) libgtest-dev libbenchmark-dev chromium firefox-esr python3-websocket
ARM64_PACKAGES = cmake make pkg-config g++-aarch64-linux-gnu qemu-user googletest binutils $(DISPLAY_TOOLS)

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)
APT_LOG = $(CURDIR)/$(BUILD)/apt.log
# Installs the packages of $(1) that are missing (tools/InstallMissing.sh says how they are named).
install_missing = @tools/InstallMissing.sh $(APT_LOG) $(1)

# The unit-test configurations besides the main one (CMakePresets.json).
UNIT_PRESETS = sanitize thread scalar
# The build trees, as the configurations of CMakePresets.json name them (binaryDir), and the web
# page's, which emcmake configures.
BENCH_TREE = build-bench
WINDOWS_TREE = build-windows
ARM64_TREE = build-arm64
WEB_TREE = build-web
BENCH_WEB_TREE = build-bench-web
# The page's peer in make bench-web: three.js's MarchingCubes, from npm, for the benchmark alone.
PEER_THREE = three@0.188.0
# What make test-debian13 runs on Debian 13.
DEBIAN13_SUITES = test test-windows test-web

.PHONY: build run help test test-debian13 bench bench-web install uninstall clean windows windows-zip test-windows deb arm64 test-arm64 \
        web serve-web test-web deps-run deps-test deps-bench deps-bench-web deps-windows deps-wine deps-deb deps-arm64 deps-web deps-web-test

build: deps-run
	cmake -S . -B $(BUILD) -DMETABALLS_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)
	@echo "Built $(BUILD)/metaballs: make run starts it, make install installs it below $(PREFIX)."

help:
	@echo "make               build the program in $(BUILD)/ (installs the Debian packages it lacks)"
	@echo "make run           build and start the program"
	@echo "make test          build and run every test: plain, under the sanitizers, portable, on one processor"
	@echo "make test-debian13 the suites $(DEBIAN13_SUITES) in a fresh clone on a Debian 13 root of its own (as root; cached)"
	@echo "make bench         build and run the benchmarks"
	@echo "make bench-web     the web page's work per frame beside three.js's MarchingCubes on the same field"
	@echo "make install       install below PREFIX (now $(PREFIX)), through sudo where that needs root"
	@echo "make uninstall     remove what make install put there"
	@echo "make deb           a Debian package of the program, checked by lintian"
	@echo "make windows       cross-build metaballs.exe and SDL.dll for 64-bit Windows in $(WINDOWS_TREE)/"
	@echo "make windows-zip   the Windows build as the zip a Windows user downloads"
	@echo "make test-windows  run the Windows build's tests under wine"
	@echo "make arm64         cross-build the program and its tests for 64-bit ARM Linux in $(ARM64_TREE)/"
	@echo "make test-arm64    run the arm64 build's tests under qemu"
	@echo "make web           build the web page in $(WEB_TREE)/ (index.html, metaballs.js, metaballs.wasm)"
	@echo "make serve-web     build the web page and serve it on 127.0.0.1 (WEB_PORT, now $(WEB_PORT))"
	@echo "make test-web      run the web page's tests in headless Chromium and Firefox ESR"
	@echo "make clean         remove $(BUILD)/ and every build-*/ tree"

run: build
	./$(BUILD)/metaballs

deps-run:
	$(call install_missing,$(RUN_PACKAGES))
deps-test:
	$(call install_missing,$(TEST_PACKAGES))
deps-bench:
	$(call install_missing,$(BENCH_PACKAGES))
deps-bench-web:
	$(call install_missing,$(BENCH_WEB_PACKAGES))
deps-windows:
	$(call install_missing,$(WINDOWS_PACKAGES))
deps-wine:
	$(call install_missing,$(WINE_PACKAGES))
deps-deb:
	$(call install_missing,$(DEB_PACKAGES))
deps-arm64:
	$(call install_missing,$(ARM64_PACKAGES))
deps-web:
	$(call install_missing,$(WEB_PACKAGES))
deps-web-test:
	$(call install_missing,$(WEB_TEST_PACKAGES))

test: deps-test
	@for preset in test $(UNIT_PRESETS); do \
	  cmake --preset $$preset >/dev/null && cmake --build --preset $$preset -j $(JOBS) || exit 1; \
	done
	ctest --preset test -j $(JOBS)
	@# The compositors' tests, one at a time (tests/CMakeLists.txt says why).
	ctest --preset compositor -j $(JOBS)
	@for preset in $(UNIT_PRESETS); do echo "ctest --preset $$preset"; ctest --preset $$preset -j $(JOBS) || exit 1; done
	@# On one processor every frame runs on the GL thread alone, and the worker's tests skip.
	taskset -c 0 ctest --preset one-processor

# The suites on Debian 13 too, in a minbase root of its own kept in /var/cache/metaballs (root only).
test-debian13:
	tools/TestInDebianRoot.sh trixie $(DEBIAN13_SUITES)

bench: deps-bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	bench/CountInstructions.sh $(BENCH_TREE)/bench/FrameInstructions
	bench/StartupTime.sh $(BENCH_TREE)/metaballs $(BENCH_TREE)/bench/libStartupClock.so
	bench/RunBenchmarks.sh $(BENCH_TREE)/bench/metaballs_bench --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

# The page and its peer in one headless Chromium, alternating; the peer's three.js comes from npm
# into the benchmark's own tree, once.
bench-web: deps-bench-web web
	@command -v npm >/dev/null || { echo "make bench-web needs npm (Debian: apt-get install npm)"; exit 1; }
	@[ -f $(BENCH_WEB_TREE)/npm/node_modules/three/package.json ] || \
	  npm install --prefix $(BENCH_WEB_TREE)/npm --no-audit --no-fund --loglevel=error $(PEER_THREE)
	rm -rf $(BENCH_WEB_TREE)/peer && cp -r bench/web/peer $(BENCH_WEB_TREE)/peer
	ln -s $(CURDIR)/$(BENCH_WEB_TREE)/npm/node_modules/three $(BENCH_WEB_TREE)/peer/three
	/usr/bin/python3 bench/web/BenchWeb.py $(WEB_TREE) $(BENCH_WEB_TREE)/peer $(BENCH_WEB_TREE)/out $(ROUNDS)

# Through sudo only where the prefix is not the user's to write.
INSTALL_SUDO = $(shell mkdir -p $(PREFIX) 2>/dev/null; [ -w $(PREFIX) ] || echo $(SUDO))
install: build
	$(INSTALL_SUDO) cmake --install $(BUILD)

uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "Nothing to remove: $(BUILD)/install_manifest.txt, which make install writes, is not there."; exit 1; }
	@echo "Removing the $$(grep -c '' $(BUILD)/install_manifest.txt) files listed in $(BUILD)/install_manifest.txt"
	$(INSTALL_SUDO) xargs -d '\n' rm -f <$(BUILD)/install_manifest.txt
	rm -f $(BUILD)/install_manifest.txt

windows: deps-windows
	tools/cross/BuildSdlForWindows.sh $(CURDIR)/$(WINDOWS_TREE)/sdl
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	@echo "Windows build: $(WINDOWS_TREE)/metaballs.exe and $(WINDOWS_TREE)/SDL.dll"

windows-zip: windows
	@zip=$$(packaging/BuildWindowsZip.sh $(WINDOWS_TREE) $(WINDOWS_TREE)/sdl) && echo "Windows zip: $$zip"

# Each scenario makes a wine prefix of some 700 MB: four at a time hold under 3 GB.
test-windows: deps-wine windows-zip
	ctest --preset windows -j 4

arm64: deps-arm64
	tools/cross/FetchArm64Sysroot.sh $(CURDIR)/$(ARM64_TREE)/sysroot
	tools/cross/BuildArm64GoogleTest.sh $(CURDIR)/$(ARM64_TREE)/sysroot $(CURDIR)/$(ARM64_TREE)/gtest
	cmake --preset arm64
	cmake --build --preset arm64 -j $(JOBS)
	@echo "arm64 build: $(ARM64_TREE)/test/metaballs (run it with qemu-aarch64 -L $(ARM64_TREE)/sysroot)"

# LeakSanitizer cannot follow threads under qemu and aborts; the address checks still run.
test-arm64: arm64
	cmake --preset arm64-sanitize
	cmake --build --preset arm64-sanitize -j $(JOBS)
	ctest --preset arm64 -j 4
	ctest --preset arm64-sanitize -j 4
	ctest --preset arm64-display -j 4

# The toolchain runs Node.js scripts that need Debian's own modules, which a Node.js not from
# Debian does not look for.
WEB_ENV = NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8031
web: deps-web
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_TREE) -DMETABALLS_TESTS=OFF -DMETABALLS_WERROR=ON >/dev/null
	$(WEB_ENV) cmake --build $(WEB_TREE) -j $(JOBS)
	@echo "Web page: $(WEB_TREE)/index.html with metaballs.js and metaballs.wasm (make serve-web serves it)"

serve-web: web
	@echo "Open http://127.0.0.1:$(WEB_PORT)/ in a browser (Ctrl+C stops the server)."
	/usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_TREE)

test-web: deps-web-test web
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS) --target NativeStream
	@# Each scenario has a browser of its own, drawing in software: three at a time.
	ctest --preset web -j 3

deb: deps-deb
	@deb=$$(packaging/BuildDeb.sh $(BUILD)/deb) && echo "Debian package: $$deb" && \
	  echo "lintian --pedantic:" && (lintian --pedantic "$$deb" || true)

clean:
	rm -rf $(BUILD) $(BUILD)-* build-*
