#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the project needs and is missing.
# Does nothing when everything is there. Runs apt as root directly, otherwise through sudo.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config ccache
  # toolkit and charts
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqwt-qt5-dev
  # instrument, pictures, sound
  libftdi1-dev libuemf-dev libasound2-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev umockdev libumockdev-dev
  clang libclang-rt-14-dev
  # screens and metafile readers for tests
  xvfb xauth emf2svg libwmf-bin imagemagick poppler-utils fonts-dejavu-core
  # the WMF reader draws text with the Ghostscript fonts
  gsfonts
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
