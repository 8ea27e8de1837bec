#!/usr/bin/env bash
# Benchmark of the windowed game: the release build draws a level at 1280 x 720
# through Mesa's software rasteriser on a private Xvfb display.
#
# 1. Start-up, as a player starts the game (no script, so sound is set up too):
#    time from launch to the first frame that takes input, and peak RSS (the whole
#    process's VmHWM, threads included), over several runs with their medians, and
#    the breakdown of the last run (when each phase ended, resident/peak MiB then).
#    Then where the resident memory of that last run sits at its end: mapped files
#    (the GL driver's libraries first), heap, other anonymous.
# 2. Frames: the benchmark script played (objective closed, steering, an attack, a
#    camera change): median and p99 frame times, the median swap alone ("presenting"),
#    draw calls, and whether the GLES context came through GLX or EGL.
#
#   scripts/bench-window.sh [SCENE]     default Survival, the level with the most models
#   TIDEBITE_STARTUP_RUNS=N             start-up runs (default 5; 0 skips them)
#   TIDEBITE_FRAME_LOG=FILE             the benchmark script's frames, one line each, to FILE
#                                       (see scripts/frame-profile.sh); the start-up runs
#                                       write none
#   TIDEBITE_BENCH_BINARY=PATH          time this build instead (e.g. another commit's
#                                       build/release/tidebite, for interleaved runs)
#
# A frame lasts from the end of the one before to the end of its swap: the script's
# tick and lines, the drawing, the swap. Every frame counts: the loading screen, the
# objective dialog and the play after it.
#
# Mesa keeps compiled shaders in ~/.cache/mesa_shader_cache: the very first run on a
# machine compiles them and starts much slower; the figures are for a warm cache.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scene=${1:-Survival}
runs=${TIDEBITE_STARTUP_RUNS:-5}
binary=${TIDEBITE_BENCH_BINARY:-build/release/tidebite}
if [[ -z ${TIDEBITE_BENCH_BINARY:-} ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j3 --target tidebite >/dev/null
fi
frameLog=${TIDEBITE_FRAME_LOG:-}
unset TIDEBITE_FRAME_LOG
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
game() {
    LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe scripts/with-display.sh "$binary" \
        --benchmark --scene "$scene" --screen 1280x720 --data-dir "$data" --fresh-data "$@"
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

if ((runs > 0)); then
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
    firsts=() peaks=() last=""
    for ((i = 0; i < runs; ++i)); do
        # Three seconds of ticks: the sound made in the background after the first frame counts.
        last=$(game --frames 180 2>/dev/null)
        firsts+=("$(sed -n 's/.*first interactive frame \([0-9.]*\) ms.*/\1/p' <<<"$last")")
        peaks+=("$(sed -n 's/.*peak RSS \([0-9.]*\) MiB.*/\1/p' <<<"$last")")
    done
    echo "start-up $scene, $runs runs: first interactive frame median $(printf '%s\n' "${firsts[@]}" | median) ms" \
        "(each: ${firsts[*]}), peak RSS median $(printf '%s\n' "${peaks[@]}" | median) MiB (each: ${peaks[*]})"
    grep '^start-up:\|^memory at the end:' <<<"$last" || true
fi
TIDEBITE_FRAME_LOG=$frameLog game bench/window_play.scn
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
