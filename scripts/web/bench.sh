#!/usr/bin/env bash
# Time per headless frame, native beside wasm under node, in one run: a level played
# for SECONDS of game time (steering through the creatures) minus the same start-up
# with no play, best of RUNS, through scripts/compare_logs.sh's command line.
#
#   scripts/web/bench.sh NATIVE_BINARY [WASM_RUNNER] [SCENE] [SECONDS] [RUNS]
#
# WASM_RUNNER defaults to build/web/tidebite-node. A benchmark, not a test: it
# prints and never fails on a figure.
set -euo pipefail
native=${1:?usage: scripts/web/bench.sh NATIVE_BINARY [WASM_RUNNER] [SCENE] [SECONDS] [RUNS]}
wasm=${2:-build/web/tidebite-node}
scene=${3:-Survival}
seconds=${4:-300}
runs=${5:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

start='run 4.5
call "Gameplay Script" GamePlay_Script.Ok_dailoug_pressed
touch down 0 96 96
touch move 0 150 120
'
printf '%s' "$start" >"$work/short.scn"
printf '%srun %s\ntouch up 0 150 120\n' "$start" "$seconds" >"$work/long.scn"

# Prints the best wall time in milliseconds of RUNS runs of one binary on one script.
best_ms() {
    local bin=$1 scn=$2 best="" i t0 t1 ms
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/data"
        t0=$(date +%s%N)
        "$bin" --headless --scene "$scene" --data-dir "$work/data" --fresh-data "$scn" >/dev/null 2>&1
        t1=$(date +%s%N)
        ms=$(((t1 - t0) / 1000000))
        [[ -z $best || $ms -lt $best ]] && best=$ms
    done
    echo "$best"
}

frames=$((seconds * 60))
printf '%-8s %10s %10s %14s\n' build start-ms total-ms us-per-frame
declare -A per
for side in native wasm; do
    bin=$native
    [[ $side == wasm ]] && bin=$wasm
    s=$(best_ms "$bin" "$work/short.scn")
    l=$(best_ms "$bin" "$work/long.scn")
    per[$side]=$(awk -v l="$l" -v s="$s" -v f="$frames" 'BEGIN { printf "%.1f", (l - s) * 1000 / f }')
    printf '%-8s %10s %10s %14s\n' "$side" "$s" "$l" "${per[$side]}"
done
awk -v w="${per[wasm]}" -v n="${per[native]}" 'BEGIN { if (n > 0) printf "wasm/native per frame: %.2fx\n", w / n }'
