#!/usr/bin/env bash
# Makes the pictures of the operator's guide, docs/images/mainwindow.png and
# docs/images/livewindow.png: builds the program with its test support, starts it under Xvfb
# against the regulator stand-in on a pseudo-terminal, connects, reads every register, switches
# the live display on, and photographs each window from the screen. Then the same on a laptop's
# 1366 x 768 screen, smaller than the main window, for docs/images/mainwindow-1366x768.png: there
# with a window manager (openbox, with a task bar's strip kept free), where the window opens
# maximised and the picture shows its title bar.
#   scripts/screenshots.sh              builds in build-shots/
#   scripts/screenshots.sh <build-dir>  uses (and brings up to date) a configured build folder
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-shots}"
if [ $# -eq 0 ]; then
    scripts/install-deps.sh --test
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_BUILD_BENCH=OFF >/dev/null
fi
cmake -S . -B "$build" -DVRK_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target vrk_stage -j"$(nproc)" >/dev/null

export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
small="$(mktemp -d)"
trap 'rm -rf "$XDG_RUNTIME_DIR" "$small"' EXIT
unset QT_QPA_PLATFORM

mkdir -p docs/images
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/stage/vrk_stage" docs/images
tests/support/under-window-manager.sh 1366x768 "$build/tools/stage/vrk_stage" "$small"
cp "$small/mainwindow.png" docs/images/mainwindow-1366x768.png
echo "pictures written to $(cd docs/images && pwd): mainwindow.png livewindow.png" \
     "mainwindow-1366x768.png"
