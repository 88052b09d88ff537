#!/usr/bin/env bash
# Starts the program on the simulated instrument; without a display, measures headless instead.
set -euo pipefail
build=${1:-build-release}
if [ -x "$build/tarven" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/tarven" --simulate --connect
fi
if [ -x "$build/tarven-measure" ]; then
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || echo "No display: measuring on the simulated instrument without windows instead."
  mkdir -p out
  exec "$build/tarven-measure" --simulate through,lowpass --calibrate --report out/report.txt --plot out/response.png
fi
echo "Built in $build. Nothing to run yet: see the tests (make test)."
