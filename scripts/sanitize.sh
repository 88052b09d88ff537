#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of their own
# and runs them; any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-asan}
jobs=${JOBS:-$(nproc)}

# gcc leaves float-cast-overflow out of "undefined"; a double that does not fit its integer is
# one of the faults we most want to hear about.
sanitizers=address,undefined,float-cast-overflow

# The same options for the test discovery the build runs and for the tests themselves.
# Slow unwinding on every allocation: Qt is built without frame pointers, and a leak report needs
# the whole stack to tell a leak of a Qt plugin from one of ours.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARVEN_SANITIZE="$sanitizers" >/dev/null
cmake --build "$build" -j"$jobs"
cd "$build"
ctest --output-on-failure -j"$jobs" --timeout 600
