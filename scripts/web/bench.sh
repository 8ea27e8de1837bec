#!/usr/bin/env bash
# The web build beside the native one, in one run:
# 1. time per headless frame, native beside wasm under node: a level played for SECONDS
#    of game time (steering through the creatures) minus the same start-up with no
#    play, best of RUNS, through scripts/compare_logs.sh's command line;
# 2. the page in Debian's chromium on loopback (scripts/web/bench-page.js): the time
#    from navigation to the first frame a player can play, on first visits (median of
#    TIDEBITE_PAGE_RUNS, default 5), and the bytes a first visit transfers;
# 3. frames at 1280 x 720 in SCENE, median and p99: the page played by hand (objective
#    closed, a finger on the knob; SwiftShader), timed by its requestAnimationFrame
#    stamps, since a WebGL frame is drawn in the browser's GPU process after the game's
#    code returns, so paced by the page's 60 Hz; and bench/window_play.scn played with
#    --benchmark by the native window (Mesa's llvmpipe on a private Xvfb display, frames
#    back to back), as the game times them.
# Then a table of each figure beside its goal.
#
#   scripts/web/bench.sh NATIVE_BINARY [WASM_RUNNER] [SCENE] [SECONDS] [RUNS]
#
# WASM_RUNNER defaults to build/web/tidebite-node and the site to build/web/site
# (TIDEBITE_WEB_SITE). A benchmark, not a test: it prints and never fails on a figure.
set -euo pipefail
native=${1:?usage: scripts/web/bench.sh NATIVE_BINARY [WASM_RUNNER] [SCENE] [SECONDS] [RUNS]}
wasm=${2:-build/web/tidebite-node}
scene=${3:-Survival}
seconds=${4:-300}
runs=${5:-5}
site=${TIDEBITE_WEB_SITE:-build/web/site}
pageRuns=${TIDEBITE_PAGE_RUNS:-5}
# Paths as given, from here; the rest runs from the source tree.
native=$(realpath "$native")
[[ -e $wasm ]] && wasm=$(realpath "$wasm")
site=$(realpath "$site")
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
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

# Figures move with what else the machine runs: say how busy it was.
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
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

# The first number after the words $1 in the line $2.
field() { grep -o "$1 [0-9.]*" <<<"$2" | head -1 | awk '{ print $NF }'; }

if [[ ! -d tests/web/node_modules/playwright-core ]]; then
    npm ci --prefix tests/web --no-audit --no-fund >/dev/null
fi
pageOut=$(node scripts/web/bench-page.js "$site" "$scene" "$pageRuns")
echo "$pageOut"
pageFirst=$(awk '/^first-frame / { print $2 }' <<<"$pageOut")
pageBytes=$(awk '/^transfer / { print $2 }' <<<"$pageOut")
pageLine=$(grep '^page frames' <<<"$pageOut")
nativeLine=$(LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe scripts/with-display.sh "$native" --benchmark \
    --scene "$scene" --screen 1280x720 --data-dir "$work/window" --fresh-data bench/window_play.scn 2>/dev/null |
    grep '^benchmark')
echo "native window: $nativeLine"
gzBytes=$(cat "$site"/index.html "$site"/*.gz 2>/dev/null | wc -c)

row() { printf '%-34s %14s %14s %8s   %s\n' "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9.]+$/ && b > 0) printf "%.2fx", a / b; else print "-" }'; }
echo
row figure native web ratio goal
row "headless frame (us)" "${per[native]}" "${per[wasm]}" "$(ratio "${per[wasm]}" "${per[native]}")" "<= 1.4x"
row "first interactive frame (ms)" "$(field "first interactive frame" "$nativeLine")" "$pageFirst" - \
    "<= 1500 ms from navigation (native: from launch)"
for f in median p99; do
    n=$(field "$f" "$nativeLine")
    w=$(field "$f" "$pageLine")
    row "frame $f at 1280x720 (ms)" "$n" "$w" "$(ratio "$w" "$n")" "$scene played (see above)"
done
row "first visit transfer (bytes)" - "$pageBytes" - "<= 2000000 (the .gz files and the page: $gzBytes)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
