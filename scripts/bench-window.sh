#!/usr/bin/env bash
# Frame benchmark of the windowed game: the release build draws a level at 1280 x 720
# through Mesa's software rasteriser on a private Xvfb display, playing the benchmark
# script (objective closed, steering, an attack, a camera change), and prints median
# and p99 frame times, draw calls, the first interactive frame and peak memory.
#
#   scripts/bench-window.sh [SCENE]     default Survival, the level with the most models
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scene=${1:-Survival}
cmake --preset release >/dev/null
cmake --build --preset release -j4 --target tidebite >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe scripts/with-display.sh build/release/tidebite --benchmark \
    --scene "$scene" --screen 1280x720 --data-dir "$data" --fresh-data bench/window_play.scn
