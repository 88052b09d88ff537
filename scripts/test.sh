#!/usr/bin/env bash
# Runs every test of a build folder, then the tests again under the address and undefined-behaviour
# sanitizers, then every fuzz target for a short while. SANITIZE=0 or FUZZ=0 leave a stage out.
# Ends with one line that counts the tests of both runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 300) | tee -a "$summary"
if [ "${SANITIZE:-1}" != 0 ]; then
  "$root/scripts/sanitize.sh" "$root/build-asan" | tee -a "$summary"
fi
if [ "${FUZZ:-1}" != 0 ]; then
  "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-20}"
fi

# ctest closes each run with "N% tests passed, F tests failed out of T".
awk '/tests passed, [0-9]+ tests failed out of/ { failed += $4; total += $NF }
     END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$summary"
