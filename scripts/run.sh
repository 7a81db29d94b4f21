#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCH=OFF
cmake --build build --target vrk -j"$(nproc)"
exec build/src/vrk "$@"
