#!/usr/bin/env bash
# Makes the README's screenshots: the program on the simulated instrument under a virtual X
# screen, calibrated on a cable ("through"), then measuring a low-pass filter with both cursors
# placed; once as the program starts, once more beside it (OUTPUT-log.png) on the log frequency
# axis with the cursors' labels, the read-out strips and the analysis line. Keys and clicks go in
# through the XTEST extension; the program's settings live in a folder of the script's own.
# Usage: scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]
set -euo pipefail
build=${1:-build-release}
out=${2:-docs/screenshot.png}
program="$build/tarven"
[ -x "$program" ] || { echo "screenshot: $program is not built" >&2; exit 1; }
for tool in Xvfb import python3; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

width=1280
height=800
display=":$(( 90 + RANDOM % 100 ))"
work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do
  python3 -c 'import ctypes, ctypes.util, sys; x = ctypes.CDLL(ctypes.util.find_library("X11")); x.XOpenDisplay.restype = ctypes.c_void_p; sys.exit(0 if x.XOpenDisplay(None) else 1)' && break
  sleep 0.1
done


# send ACTION... : key NAME[+NAME], click X Y [BUTTON], wait SECONDS
send() {
  python3 - "$@" <<'PY'
import ctypes, ctypes.util, sys, time
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
for f in (xtst.XTestFakeKeyEvent, xtst.XTestFakeButtonEvent, xtst.XTestFakeMotionEvent, x11.XFlush):
    f.argtypes = None
d = ctypes.c_void_p(x11.XOpenDisplay(None))
def code(name):
    return x11.XKeysymToKeycode(d, x11.XStringToKeysym(name.encode()))
args = sys.argv[1:]
while args:
    what = args.pop(0)
    if what == "key":
        names = args.pop(0).split("+")
        for n in names:
            xtst.XTestFakeKeyEvent(d, code(n), True, 0)
        for n in reversed(names):
            xtst.XTestFakeKeyEvent(d, code(n), False, 0)
    elif what == "click":
        px, py, button = int(args.pop(0)), int(args.pop(0)), int(args.pop(0))
        xtst.XTestFakeMotionEvent(d, -1, px, py, 0)
        x11.XFlush(d); time.sleep(0.2)
        xtst.XTestFakeButtonEvent(d, button, True, 0)
        xtst.XTestFakeButtonEvent(d, button, False, 0)
    elif what == "wait":
        x11.XFlush(d); time.sleep(float(args.pop(0)))
    x11.XFlush(d)
PY
}

# shoot OUTPUT_PNG LEFT_X RIGHT_X [SETTINGS_LINE...]: the scenario, the cursors clicked at those
# x pixels, with the program's settings file holding the phase axis fitted to the data ("Авто"
# of "Фаза, градус") and the lines given.
shoot() {
  local picture=$1 left=$2 right=$3
  shift 3
  rm -rf "$work/config"
  mkdir -p "$work/config/Tarven"
  printf '%s\n' '[axes]' 'phase_auto=true' "$@" >"$work/config/Tarven/tarven.conf"
  # No window manager runs here, so the window is placed and sized from the command line.
  (cd "$work" && XDG_CONFIG_HOME="$work/config" exec "$OLDPWD/$program" --simulate --connect \
    -geometry "${width}x${height}+0+0") >/dev/null 2>&1 &
  app=$!
  sleep 3
  send click 640 790 1 wait 0.5     # the status bar: the window takes the keyboard
  send key F5 wait 2.5              # measure on the cable: the sweep gets prepared
  send key Control_L+F3 wait 6      # calibrate (group delay first), then measure
  send click 465 10 1 wait 0.8      # "Имитатор"
  send click 500 56 1 wait 0.8      # "lowpass"
  send key F5 wait 2.5              # the filter's response
  send key F8 wait 0.3              # cursor mode
  send click "$left" 200 1 wait 0.3   # left cursor
  send click "$right" 200 3 wait 1    # right cursor
  mkdir -p "$(dirname "$picture")"
  import -window root "$picture"
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=
  echo "screenshot: $picture"
}

shoot "$out" 560 900
# on the log axis the left cursor reads the passband, the right one the slope
shoot "${out%.png}-log.png" 700 1130 '[graphs]' 'log_frequency_axis=true' '[cursors]' 'labels=true' \
  '[view]' 'cursor_strips=true' 'analysis_line=true'
