# Set-up, build, run and test in one place. Every target first installs what is missing.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)

# Debian 12 packages needed to build, run and test.
PACKAGES := cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev \
            libwebp-dev libgif-dev fonts-dejavu-core xvfb xauth xdotool xclip

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build run test bench screenshot clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPINELUME_SANITIZE=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/pinelume

# Every test twice: a normal build, then one with AddressSanitizer and UBSan.
test: build $(ASAN_BUILD)/CMakeCache.txt
	cd $(BUILD) && ctest --output-on-failure
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@if [ -n "$$DISPLAY" ]; then sh bench/run-all.sh $(BUILD); \
	else xvfb-run -a -s "-screen 0 1280x1024x24" sh bench/run-all.sh $(BUILD); fi

# The README's typical figure, shown as an animation that Pinelume makes itself.
RED_FIGURE := SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red

# Regenerates the README's screenshot of the window and its animation of a figure.
screenshot: build
	mkdir -p docs
	QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
	  $(BUILD)/tools/screenshot/pinelume_screenshot $(BUILD)/app/pinelume docs/window.png
	printf '%s\r\n' '$(RED_FIGURE)' > $(BUILD)/Red.txt
	$(BUILD)/app/pinelume --export docs/red.gif $(BUILD)/Red.txt

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
