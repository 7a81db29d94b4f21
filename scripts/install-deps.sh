#!/usr/bin/env bash
# Installs, on Debian 12, the packages that building, running and testing need and that are missing.
#   scripts/install-deps.sh          what the program needs to build and run
#   scripts/install-deps.sh --test   also what the tests and benchmarks need
set -euo pipefail

packages=(cmake make g++ pkg-config qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev
          fonts-liberation fonts-dejavu-core qttranslations5-l10n)
if [ "${1:-}" = "--test" ]; then
    packages+=(libmodbus-dev libbenchmark-dev qtbase5-private-dev xvfb xauth openbox x11-utils
               xdotool imagemagick clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
