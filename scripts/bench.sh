#!/usr/bin/env bash
# Runs every benchmark program of a build folder.
set -euo pipefail
build=${1:-build-release}

# Timings mean little without the machine they came from and how busy it was.
echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

found=0
for b in "$build"/bench/bench_*; do
  # Folders named like a program (the build's generated-source folders) are not programs.
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$b"
done
[ $found -eq 1 ] || echo "No benchmarks built yet."
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
