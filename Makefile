# Tarven: `make run` starts the program on the simulated instrument, `make test` runs every test.
# Both install what is missing first (Debian 12 packages, see scripts/install-deps.sh).

JOBS ?= $(shell nproc)
BUILD_DEBUG ?= build
BUILD_RELEASE ?= build-release
CMAKE_FLAGS ?=

.PHONY: all deps debug release run test bench fuzz install clean screenshot

all: release

deps:
	@scripts/install-deps.sh

debug: deps
	@cmake -S . -B $(BUILD_DEBUG) -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DEBUG) -j$(JOBS)

release: deps
	@cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release -DTARVEN_TESTS=OFF -DTARVEN_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_RELEASE) -j$(JOBS)

run: release
	@scripts/run.sh $(BUILD_RELEASE)

test: debug
	@scripts/test.sh $(BUILD_DEBUG)

bench: release
	@scripts/bench.sh $(BUILD_RELEASE)

fuzz: deps
	@scripts/fuzz.sh 60

install: release
	@cmake --install $(BUILD_RELEASE)

screenshot: release
	@scripts/screenshot.sh $(BUILD_RELEASE)

clean:
	rm -rf $(BUILD_DEBUG) $(BUILD_RELEASE) build-*
