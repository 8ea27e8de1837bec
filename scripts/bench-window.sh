#!/usr/bin/env bash
# Benchmark of the windowed game: the release build at 1280 x 720 through Mesa's
# software rasteriser on a private Xvfb display, every figure beside a floor measured
# in the same run on the same display.
#
# 0. The floor: build/release/tidebite_bare_window, a bare SDL2 + GLES 3 program that
#    only clears and swaps: its frame median and p99, CPU per second of wall time,
#    first frame after launch and peak RSS.
# 1. Start-up, as a player starts the game (no script, so sound is set up too): time
#    from launch to the first frame that takes input, and peak RSS (the whole process's
#    VmHWM, threads included), over several runs with their medians, and the breakdown
#    of the last run (when each phase ended, resident/peak MiB then, and where the
#    resident memory sits at its end).
# 2. Frames: the benchmark script (bench/window_play.scn: objective closed, steering, an
#    attack, a camera change) played in "Survival", the heaviest story level and
#    "Stress": median and p99 frame times, the median swap alone ("presenting"), draw
#    calls, triangles and instances per frame, peak RSS; CPU per second of wall time.
# 3. Rest, played by hand as a player would leave it: a level paused with the back key
#    (xdotool presses it) and the main menu, each for a few seconds: CPU per second of
#    wall time and frames drawn per second.
# 4. The table: each figure and its ratio to the floor.
#
#   scripts/bench-window.sh [SCENE...]  the whole run; SCENEs replace the scenes of part 2
#   TIDEBITE_STARTUP_RUNS=N             start-up runs (default 5; 0 skips them)
#   TIDEBITE_BENCH_SCENES="A B"         the scenes of part 2 (default "Survival Scene4 Stress")
#   TIDEBITE_REST_SECONDS=N             seconds of each rest measurement (default 10)
#   TIDEBITE_FRAME_LOG=FILE             the frames of the first scene of part 2, one line each,
#                                       to FILE (see scripts/frame-profile.sh)
#   TIDEBITE_BENCH_BINARY=PATH          time this build instead (e.g. another commit's
#                                       build/release/tidebite, for interleaved runs; its
#                                       floor program is looked for beside it)
#
# A frame lasts from the end of the one before to the end of its swap: the script's
# tick and lines, the drawing, the swap. Every frame counts: the loading screen, the
# objective dialog and the play after it. Allocations per frame are not measured here:
# tests/app/frame_allocation_test.cpp holds the game's own code to none per headless
# frame.
#
# Mesa keeps compiled shaders in ~/.cache/mesa_shader_cache: the very first run on a
# machine compiles them and starts much slower; the figures are for a warm cache.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs=${TIDEBITE_STARTUP_RUNS:-5}
scenes=${TIDEBITE_BENCH_SCENES:-Survival Scene4 Stress}
(($# > 0)) && scenes="$*"
restSeconds=${TIDEBITE_REST_SECONDS:-10}
binary=${TIDEBITE_BENCH_BINARY:-build/release/tidebite}
if [[ -z ${TIDEBITE_BENCH_BINARY:-} ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j3 --target tidebite tidebite_bare_window >/dev/null
fi
bare="$(dirname "$binary")/tidebite_bare_window"
[[ -x $bare ]] || bare=build/release/tidebite_bare_window
frameLog=${TIDEBITE_FRAME_LOG:-}
unset TIDEBITE_FRAME_LOG
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
game() {
    local scene=$1
    shift
    scripts/with-display.sh "$binary" --benchmark --scene "$scene" --screen 1280x720 --data-dir "$data" \
        --fresh-data "$@"
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
# The first number after the words $1 in the line $2.
field() { grep -o "$1 [0-9.]*" <<<"$2" | head -1 | awk '{ print $NF }'; }
# CPU seconds (user + system) per second of wall time, from /usr/bin/time's "%U %S %e".
cpuShare() { awk '{ if ($3 > 0) printf "%.2f", ($1 + $2) / $3; else print "?" }' <<<"$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a ~ /^[0-9.]+$/) printf " (%.2fx)", a / b }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# 0. The floor.
floorTimes="$data/floor-times"
floorLine=$(scripts/with-display.sh /usr/bin/time -o "$floorTimes" -f "%U %S %e" "$bare" 600 1280x720)
echo "$floorLine"
floorMedian=$(field "frames, median" "$floorLine")
floorP99=$(field "p99" "$floorLine")
floorFirst=$(field "first frame" "$floorLine")
floorRss=$(field "peak RSS" "$floorLine")
floorCpu=$(cpuShare "$(tail -1 "$floorTimes")")

# 1. Start-up.
firstMedian="" peakMedian=""
if ((runs > 0)); then
    firsts=() peaks=() last=""
    for ((i = 0; i < runs; ++i)); do
        # Three seconds of ticks: the sound made in the background after the first frame counts.
        last=$(game Survival --frames 180 2>/dev/null)
        firsts+=("$(field "first interactive frame" "$last")")
        peaks+=("$(field "peak RSS" "$last")")
    done
    firstMedian=$(printf '%s\n' "${firsts[@]}" | median)
    peakMedian=$(printf '%s\n' "${peaks[@]}" | median)
    echo "start-up Survival, $runs runs: first interactive frame median $firstMedian ms (each: ${firsts[*]})," \
        "peak RSS median $peakMedian MiB (each: ${peaks[*]})"
    grep '^start-up:\|^memory at the end:' <<<"$last" || true
fi

# 2. Frames.
rows=()
first=1
for scene in $scenes; do
    times="$data/times-$scene"
    log=""
    ((first)) && log=$frameLog
    first=0
    line=$(TIDEBITE_FRAME_LOG=$log scripts/with-display.sh /usr/bin/time -o "$times" -f "%U %S %e" "$binary" \
        --benchmark --scene "$scene" --screen 1280x720 --data-dir "$data" --fresh-data bench/window_play.scn \
        2>/dev/null | grep '^benchmark')
    echo "$line"
    rows+=("$scene|$(field "frames, median" "$line")|$(field "p99" "$line")|$(cpuShare "$(tail -1 "$times")")|$(field "draw calls median" "$line")|$(field "triangles median" "$line")|$(field "peak RSS" "$line")")
done

# 3. Rest, played by hand.
rest() {
    local name=$1 scene=$2 pause=$3
    if ! command -v xdotool >/dev/null 2>&1 && ((pause)); then
        echo "$name: not measured (xdotool is missing: apt-get install xdotool)" >&2
        return
    fi
    local frames="$data/rest-$name.tsv"
    # Started, left to load (and paused with the back key), then measured over restSeconds.
    scripts/with-display.sh bash -c '
        TIDEBITE_FRAME_LOG="$5" "$1" --scene "$2" --screen 1280x720 --data-dir "$3" --fresh-data 2>/dev/null &
        pid=$!
        sleep 7
        if (($4)); then xdotool key Escape; fi
        sleep 1
        t0=$(awk "{ print \$14 + \$15 }" /proc/$pid/stat); f0=$(wc -l <"$5"); s0=$(date +%s.%N)
        sleep "$6"
        t1=$(awk "{ print \$14 + \$15 }" /proc/$pid/stat); f1=$(wc -l <"$5"); s1=$(date +%s.%N)
        rss=$(awk "/VmHWM/ { print \$2 / 1024 }" /proc/$pid/status)
        kill $pid; wait $pid 2>/dev/null || true
        awk -v t=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v f=$((f1 - f0)) -v s0=$s0 -v s1=$s1 -v rss=$rss \
            "BEGIN { w = s1 - s0; printf \"%.2f %.1f %.1f\n\", t / hz / w, f / w, rss }"
    ' rest "$binary" "$scene" "$data" "$pause" "$frames" "$restSeconds"
}
restRow() {
    local name=$1 scene=$2 pause=$3 out
    out=$(rest "$name" "$scene" "$pause")
    [[ -n $out ]] || return 0
    read -r cpu fps rss <<<"$out"
    echo "$name at rest: $cpu of a core, $fps frames drawn a second, peak RSS $rss MiB"
    rows+=("$name|-|-|$cpu ($fps frames drawn a second)|-|-|$rss")
}
restRow "paused Scene1" Scene1 1
restRow "MainMenu" MainMenu 0

# 4. The table.
echo
echo "| figure | frame median ms | p99 ms | CPU per wall second | draw calls | triangles | peak RSS MiB |"
echo "| --- | --- | --- | --- | --- | --- | --- |"
echo "| bare SDL2 + GLES3 floor | $floorMedian | $floorP99 | $floorCpu | 1 | 0 | $floorRss |"
for row in "${rows[@]}"; do
    IFS='|' read -r name med p99 cpu calls tris rss <<<"$row"
    echo "| $name | $med$(ratio "$med" "$floorMedian") | $p99$(ratio "$p99" "$floorP99") | $cpu | $calls | $tris |" \
        "$rss (+$(awk -v a="$rss" -v b="$floorRss" 'BEGIN { printf "%.1f", a - b }')) |"
done
if [[ -n $firstMedian ]]; then
    echo
    echo "first frame: game $firstMedian ms, floor $floorFirst ms$(ratio "$firstMedian" "$floorFirst"); peak RSS at" \
        "start-up $peakMedian MiB, floor $floorRss MiB (+$(awk -v a="$peakMedian" -v b="$floorRss" 'BEGIN { printf "%.1f", a - b }') MiB)"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
