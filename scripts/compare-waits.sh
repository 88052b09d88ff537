#!/usr/bin/env bash
# What the waits cost in two builds, taken in turns in one run so that both see the same load:
# tarven-measure (in process through bench_measure_waits, and the real program under
# /usr/bin/time) and the window in a continuous measurement (bench_continuous_load).
#
#   scripts/compare-waits.sh BUILD_A BUILD_B [ROUNDS]
#
# Each build folder needs the benchmarks (-DTARVEN_BENCH=ON). To compare with an older commit,
# check it out in a worktree, copy bench/ of this one over its own and build it there.
set -euo pipefail
a=${1:?first build folder}
b=${2:?second build folder}
rounds=${3:-3}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

# The whole program, start-up included, as the kernel accounts it.
whole_measure() {
  local build=$1 report
  report=$(mktemp)
  /usr/bin/time -f '%e %U %S %w' -o "$report" "$build/tarven-measure" --simulate --sweeps 12 --quiet >/dev/null
  read -r wall user sys woken <"$report"
  rm -f "$report"
  awk -v w="$wall" -v u="$user" -v s="$sys" -v n="$woken" -v l="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    printf "tarven-measure --simulate --sweeps 12: wall %.2f s (12 x 1.04 s = 12.48 s), processor %.2f %% of one core, %.1f wake-ups a second, load %s\n",
      w, 100 * (u + s) / w, n / w, l }'
}

for round in $(seq 1 "$rounds"); do
  for build in "$a" "$b"; do
    echo "== round $round: $build"
    whole_measure "$build"
    "$build/bench/bench_measure_waits" --runs 1
    "$build/bench/bench_continuous_load" --runs 1
  done
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
