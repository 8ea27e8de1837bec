#!/usr/bin/env bash
# A game played by hand rests: a menu draws at most 30 frames a second, and a screen
# that does not change (the level grid) is not drawn again at all. Runs the game for
# 300 ticks (5 s of real time) and counts the frames its frame log lists.
#
#   frames_rest.sh TIDEBITE DATA_DIR SCENE MOST_FRAMES
set -euo pipefail
game=$1 data=$2 scene=$3 most=$4
mkdir -p "$data"
log="$data/frames-$scene.tsv"
rm -f "$log"
TIDEBITE_FRAME_LOG="$log" "$game" --scene "$scene" --frames 300 --screen 320x180 --data-dir "$data" \
    --fresh-data >/dev/null
frames=$(($(wc -l <"$log") - 1))
echo "$scene: $frames frames drawn in 300 ticks (at most $most expected)"
((frames >= 1 && frames <= most))
