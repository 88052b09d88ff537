# Tarven: `make run` starts the program on the simulated instrument, `make test` runs every test.
# Each installs what it is missing first (Debian 12 packages, see scripts/install-deps.sh): running
# needs only the toolkit and the build tools, the tests and benchmarks their own packages besides.

JOBS ?= $(shell nproc)
BUILD_DEBUG ?= build
BUILD_RELEASE ?= build-release
CMAKE_FLAGS ?=

.PHONY: all deps deps-run deps-test deps-bench debug release run test bench fuzz install clean screenshot

all: release

deps:
	@scripts/install-deps.sh run test bench

deps-run:
	@scripts/install-deps.sh run

deps-test:
	@scripts/install-deps.sh run test

deps-bench:
	@scripts/install-deps.sh run bench

debug: deps-test
	@cmake -S . -B $(BUILD_DEBUG) -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DEBUG) -j$(JOBS)

# The programs alone; the benchmarks join them in the same folder for `make bench`.
release: deps-run
	@cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release -DTARVEN_TESTS=OFF -DTARVEN_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_RELEASE) -j$(JOBS)

run: release
	@scripts/run.sh $(BUILD_RELEASE)

test: debug
	@scripts/test.sh $(BUILD_DEBUG)

bench: deps-bench
	@cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release -DTARVEN_TESTS=OFF -DTARVEN_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_RELEASE) -j$(JOBS)
	@scripts/bench.sh $(BUILD_RELEASE)

fuzz: deps-test
	@scripts/fuzz.sh 60

install: release
	@cmake --install $(BUILD_RELEASE)

screenshot: deps-test release
	@scripts/screenshot.sh $(BUILD_RELEASE)

clean:
	rm -rf $(BUILD_DEBUG) $(BUILD_RELEASE) build-*
