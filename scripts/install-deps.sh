#!/usr/bin/env bash
# Installs, from Debian's packages, what the project needs and is missing, for the uses named on
# the command line (all of them without one):
#   run    building and running the program (make run, make install)
#   test   the tests, sanitizers, fuzzing and screenshots (make test, make fuzz, make screenshot)
#   bench  the benchmarks (make bench)
# Does nothing when everything is there. Runs apt as root directly, otherwise through sudo; with
# neither, prints the one line to run as root and fails.
set -euo pipefail

# use   packages (one list; a package goes under the first use that needs it)
packages="
run    build-essential cmake pkg-config ccache
run    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqwt-qt5-dev
run    qttranslations5-l10n
run    libftdi1-dev libuemf-dev libasound2-dev
run    fonts-dejavu-core
test   googletest libgtest-dev libgmock-dev
test   umockdev libumockdev-dev
test   clang libclang-rt-14-dev
test   xvfb xauth emf2svg libwmf-bin imagemagick poppler-utils
test   gsfonts
bench  libbenchmark-dev
"
# (the WMF reader of the tests draws its text with the Ghostscript fonts, gsfonts)

uses=("$@")
[ ${#uses[@]} -ne 0 ] || uses=(run test bench)
for use in "${uses[@]}"; do
  case "$use" in
    run | test | bench) ;;
    *) echo "install-deps: unknown use '$use' (run, test or bench)" >&2; exit 2 ;;
  esac
done

missing=()
while read -r use names; do
  [ -n "$use" ] || continue
  case " ${uses[*]} " in *" $use "*) ;; *) continue ;; esac
  for p in $names; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
  done
done <<<"$packages"

[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: these Debian packages are missing, and neither root nor sudo is here to install them." >&2
    echo "install-deps: as root (after apt-get update on a fresh system), run:" >&2
    echo "${install[*]}"
    exit 1
  fi
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" "${install[@]}" -qq
