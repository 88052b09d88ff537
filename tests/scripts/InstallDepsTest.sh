#!/bin/bash
# scripts/install-deps.sh on a machine of our making: dpkg-query, id, apt-get and sudo are stubs in
# a folder that is the whole PATH, so the test needs neither root nor a network and changes nothing.
set -uo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# machine UID INSTALLED [sudo]: stubs for a user with that id, those packages installed, and sudo
# when asked; apt-get and sudo write what they were asked into $scratch/calls.
machine() {
  rm -rf "$scratch/bin" "$scratch/calls"
  mkdir -p "$scratch/bin"
  printf '#!/bin/bash\n[ "$1" = -u ] && echo %s\n' "$1" >"$scratch/bin/id"
  printf '#!/bin/bash\nfor p in %s; do [ "$p" = "${@: -1}" ] && { echo "install ok installed"; exit 0; }; done\nexit 1\n' \
    "$2" >"$scratch/bin/dpkg-query"
  printf '#!/bin/bash\necho "apt-get $*" >>%s/calls\n' "$scratch" >"$scratch/bin/apt-get"
  if [ "${3:-}" = sudo ]; then
    printf '#!/bin/bash\necho "sudo $*" >>%s/calls\n' "$scratch" >"$scratch/bin/sudo"
  fi
  chmod +x "$scratch/bin/"*
}

# run USES...: the script with only the stubs on PATH; sets out, err and code.
run() {
  out=$(PATH="$scratch/bin" /bin/bash "$script" "$@" 2>"$scratch/err")
  code=$?
  err=$(<"$scratch/err")
}

# A normal user on a minimal Debian: no sudo. One line to run as root, and a failure.
machine 1000 "" 
run run
[ "$code" -ne 0 ] || fail "no root and no sudo must fail"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line on standard output, got: $out"
case "$out" in "apt-get install "*qtbase5-dev*) ;; *) fail "expected the apt-get install line, got: $out" ;; esac
case "$out" in *googletest* | *libbenchmark-dev*) fail "running needs no test or bench package: $out" ;; esac
[ ! -e "$scratch/calls" ] || fail "nothing may be run: $(<"$scratch/calls")"
case "$err" in *root*sudo*) ;; *) fail "standard error should say why: $err" ;; esac

run test
case "$out" in *googletest*) ;; *) fail "the tests' packages for 'test': $out" ;; esac
case "$out" in *qtbase5-dev*) fail "'test' alone asks for the test packages only: $out" ;; esac
run
case "$out" in *qtbase5-dev*googletest*libbenchmark-dev*) ;; *) fail "every use without arguments: $out" ;; esac
run bogus
[ "$code" -eq 2 ] || fail "an unknown use exits 2, not $code"

# Everything there: nothing said, nothing done.
machine 1000 "build-essential cmake pkg-config ccache qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqwt-qt5-dev qttranslations5-l10n libftdi1-dev libuemf-dev libasound2-dev fonts-dejavu-core"
run run
[ "$code" -eq 0 ] && [ -z "$out$err" ] && [ ! -e "$scratch/calls" ] || fail "all installed: exit 0 and silence"

# With sudo, or as root, apt-get installs what is missing.
machine 1000 "" sudo
run bench
[ "$code" -eq 0 ] || fail "sudo: exit $code"
grep -q '^sudo apt-get install .*libbenchmark-dev' "$scratch/calls" 2>/dev/null || fail "sudo: apt-get not run through sudo"
machine 0 ""
run bench
grep -q '^apt-get install .*libbenchmark-dev' "$scratch/calls" 2>/dev/null || fail "root: apt-get not run"

[ "$failures" -eq 0 ] && echo "install-deps: all cases passed"
exit "$failures"
