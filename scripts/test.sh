#!/usr/bin/env bash
# Runs every test of a build folder, then the tests again under the address and undefined-behaviour
# sanitizers, then every fuzz target for a short while. SANITIZE=0 or FUZZ=0 leave a stage out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 300)
if [ "${SANITIZE:-1}" != 0 ]; then
  "$root/scripts/sanitize.sh" "$root/build-asan"
fi
if [ "${FUZZ:-1}" != 0 ]; then
  "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-20}"
fi
