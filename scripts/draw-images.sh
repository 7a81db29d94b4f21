#!/usr/bin/env bash
# Redraws resources/images/: builds the drawing program tools/draw-images/ in a temporary folder,
# runs it, and packs the program icon's sizes into icons.ico with ImageMagick.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
program="$top/tools/draw-images"
images="$top/resources/images"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$images" "$work/sizes"

cmake -S "$program" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" -j"$(nproc)" >/dev/null
QT_QPA_PLATFORM=offscreen "$work/build/draw_images" "$images" "$work/sizes"

# Small sizes go into the .ico as bitmaps, 256 as PNG; no dates, so a redraw gives the same file.
/usr/bin/convert "$work"/sizes/icon-*.png -define png:exclude-chunks=date,time "$images/icons.ico"
echo "pictures written to $(cd "$images" && pwd)"
