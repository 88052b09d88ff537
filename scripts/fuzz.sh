#!/usr/bin/env bash
# Builds the fuzz targets with clang (core only, no windows) and runs each for $1 seconds,
# starting from its seed corpus. A crash, leak, sanitizer report or time-out fails the run;
# the input that caused it is kept in build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVEN_GUI=OFF -DTARVEN_TESTS=OFF -DTARVEN_FUZZ=ON \
  -DTARVEN_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_targets

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

mkdir -p "$build/artifacts"
failed=()
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  what=${target##*/fuzz_}
  seeds="$root/tests/fuzz/corpus/$what"
  # New inputs go to a scratch corpus, so the seeds in the repository stay as they are.
  work="$build/corpus/$what"
  mkdir -p "$work"
  echo "== fuzz_$what for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$what-" "$work" "$seeds" \
      >"$build/fuzz_$what.log" 2>&1; then
    tail -n 60 "$build/fuzz_$what.log"
    failed+=("$what")
  else
    grep -E "^stat::(number_of_executed_units|new_units_added)" "$build/fuzz_$what.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
