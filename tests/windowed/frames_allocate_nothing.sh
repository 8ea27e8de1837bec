#!/usr/bin/env bash
# Drawn frames of steady play allocate nothing: plays SCENE through SCRIPT (such as
# tests/windowed/steady_play.scn), or with SCRIPT "-" as a window left to itself for 10
# s of real time (the frames a player's session draws, sound and all, which a script's
# frames skip), with the frame log on, and fails, naming the frame, when one of its last
# two seconds (120 frames) shows a heap allocation. A frame that makes or removes
# objects (a wave spawning) may allocate for them and is left out. Skipped where the
# program does not count allocations (a sanitizer's build).
#
#   frames_allocate_nothing.sh TIDEBITE DATA_DIR SCENE SCRIPT
set -euo pipefail
game=$1 data=$2 scene=$3 script=$4
rm -rf "$data" && mkdir -p "$data"
log="$data/frames-$scene.tsv"
play=("$script") least=240
[[ $script == - ]] && play=(--frames 900) least=180
TIDEBITE_FRAME_LOG="$log" "$game" --scene "$scene" --screen 320x180 --data-dir "$data" --fresh-data \
    "${play[@]}" >/dev/null
awk -F '\t' -v scene="$scene" -v least="$least" '
    FNR == 1 { for (i = 1; i <= NF; ++i) column[$i] = i; next }
    { allocations[FNR] = $column["allocations"]; notes[FNR] = $column["notes"]; last = FNR }
    END {
        if (!("allocations" in column)) { print "no allocations column"; exit 1 }
        if (allocations[last] == "-") { print "skipped: allocations are not counted in this build"; exit 77 }
        if (last < least) { print scene ": only " last - 1 " frames"; exit 1 }
        bad = 0; checked = 0
        for (i = last - 119; i <= last; ++i) {
            if (notes[i] ~ /objects|scene/) continue
            ++checked
            if (allocations[i] != 0) { print scene ": frame " i - 2 " allocated " allocations[i] " times: " notes[i]; bad = 1 }
        }
        if (checked < 60) { print scene ": only " checked " steady frames"; exit 1 }
        print scene ": " checked " steady frames, " (bad ? "some allocating" : "none allocating")
        exit bad
    }' "$log"
