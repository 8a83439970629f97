#!/usr/bin/env bash
# Redraws the program's pictures (logo, login picture, icons) into shell/ui/artwork.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target draw-artwork -j6
QT_QPA_PLATFORM=offscreen "$build/tools/draw-artwork" "$root/shell/ui/artwork"
