# Set-up, build, run and test in one place. Every target first installs what is missing.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FRESH_BUILD ?= build-fresh
JOBS       ?= $(shell nproc)

# The program is built as Debian builds its packages, at -O2; debug information, a quarter of
# the compile time, is left out (configure a tree of your own to debug in). The sanitized
# build keeps line tables, enough for its reports to name the line, and compiles the program's
# files a few at a time (a unity build): the normal build still proves that each compiles alone.
RELEASE    := -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
SANITIZED  := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DPINELUME_SANITIZE=ON \
              -DCMAKE_UNITY_BUILD=ON
# New build trees use Ninja, which keeps both cores busy across the targets' boundaries.
export CMAKE_GENERATOR := Ninja
# The tests link with lld: GNU ld took five times as long on each of the many test programs.
TEST_LINK  := -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld

# Debian 12 packages needed to build and run (the board's toolchain builds the tree's player,
# Qt's translation tools the French texts, and Qt's own French is loaded at run time),
# then those only the tests and benchmarks need: an X server to drive the window in, the
# validators and packaging tools for what we install, and the board's simulator.
PACKAGES      := cmake ninja-build g++ make pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev \
                 libwebp-dev libgif-dev fonts-dejavu-core qt6-serialport-dev \
                 gcc-avr avr-libc binutils-avr qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
PACKAGE_TOOLS := dpkg-dev file
TEST_PACKAGES := lld xvfb xauth xdotool xclip libxcb1-dev pkg-config clang-format openbox \
                 $(PACKAGE_TOOLS) desktop-file-utils appstream lintian \
                 at-spi2-core python3-pyatspi dbus-daemon \
                 libsimavr-dev libelf-dev arduino-core-avr arduino-builder avrdude \
                 clang-14 libfuzzer-14-dev libclang-rt-14-dev

# The animation benchmark's reference (how a user makes such a GIF by hand), and the X client
# of the playback benchmark that sees when the click and the lamp changes reach the X server.
BENCH_PACKAGES := imagemagick libxcb-damage0-dev libxcb-xtest0-dev libxcb-xinput-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps test-deps package-deps bench-deps build run test bench package screenshot format translations clean \
        fuzz fuzz-build fuzz-check fresh-check

all: build

# Installs whichever of the packages named in $(1) are missing.
define install-missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

test-deps: deps
	$(call install-missing,$(TEST_PACKAGES))

package-deps: deps
	$(call install-missing,$(PACKAGE_TOOLS))

bench-deps: test-deps
	$(call install-missing,$(BENCH_PACKAGES))

# A first configure leaves the tests out, so building and running need none of their tools;
# `make test` turns them on.
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(RELEASE) -DBUILD_TESTING=OFF

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/pinelume

# Each test is compiled and run once: the tests of the program and the board as delivered (the
# real window in an X server, the simulator, the package, the layout of the sources) in the
# normal build, the fuzz targets over their corpus and for a few seconds, then the tests of the
# program's own code with AddressSanitizer and UBSan (PINELUME_TESTS in CMakeLists.txt).
test: test-deps
	cmake -S . -B $(BUILD) $(RELEASE) $(TEST_LINK) -DBUILD_TESTING=ON -DPINELUME_TESTS=system
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz-check
	cmake -S . -B $(ASAN_BUILD) $(SANITIZED) $(TEST_LINK) -DBUILD_TESTING=ON -DPINELUME_TESTS=code
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets (fuzz/) have a build of their own: libFuzzer needs clang.
$(FUZZ_BUILD)/CMakeCache.txt: | test-deps
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14

fuzz-build: test-deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target for a minute; `make test` runs each over its corpus and for a few seconds.
fuzz: fuzz-build
	sh fuzz/run.sh $(FUZZ_BUILD) 60

fuzz-check: fuzz-build
	sh fuzz/run.sh $(FUZZ_BUILD) 5

# The firmware benchmark runs the simulator harness of the tests, so the tests are configured in.
bench: bench-deps build
	cmake -S . -B $(BUILD) $(TEST_LINK) -DBUILD_TESTING=ON -DPINELUME_TESTS=system -DPINELUME_BENCHMARKS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@if [ -n "$$DISPLAY" ]; then sh bench/run-all.sh $(BUILD); \
	else xvfb-run -a -s "-screen 0 2560x2048x24" sh bench/run-all.sh $(BUILD); fi

# Proves that the targets above install all they need: in a minimal Debian 12 root made afresh
# in $(FRESH_BUILD)/, a clean clone of the committed HEAD does as the README says (make, then
# the targets below). Needs root and Debian's mirror, so `make test` does not run it; it takes
# a quarter of an hour on two idle cores, much longer on busy ones.
FRESH_TARGETS ?= run test package
fresh-check:
	$(call install-missing,mmdebstrap mount)
	$(SUDO) sh tools/freshcheck/fresh-check.sh $(FRESH_BUILD) $(FRESH_TARGETS)

# The Debian package: $(BUILD)/pinelume_<version>_<arch>.deb.
package: package-deps build
	cmake --build $(BUILD) --target package

# The README's typical figure, shown as an animation that Pinelume makes itself.
RED_FIGURE := SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red

# Regenerates the README's screenshots of the window (the designer, then with the show panel, on
# a laptop's screen under a window manager) and its animation of a figure.
screenshot: test-deps build
	mkdir -p docs
	QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24" sh -c 'openbox --sm-disable & \
	  sleep 1; $(BUILD)/tools/screenshot/pinelume_screenshot $(BUILD)/app/pinelume \
	  docs/window.png docs/show.png; status=$$?; kill $$!; exit $$status'
	printf '%s\r\n' '$(RED_FIGURE)' > $(BUILD)/Red.txt
	$(BUILD)/app/pinelume --export docs/red.gif $(BUILD)/Red.txt

# Lays out every C++ source as .clang-format says; `make test` checks that they stay so.
format: test-deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Brings translations/*.ts up to date with the texts of the sources (lupdate); new texts then
# wait there, marked unfinished, for their translation.
translations: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target translations

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
	if [ -e $(FRESH_BUILD) ]; then $(SUDO) rm -rf --one-file-system $(FRESH_BUILD); fi
