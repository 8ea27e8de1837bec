#!/usr/bin/env bash
# Why are the slowest frames of the window benchmark slow? Plays the benchmark script
# as scripts/bench-window.sh does, with the frame log on and perf sampling the process,
# then lists the slowest frames in order of time: each frame's times and notes from the
# log, and where the main thread's samples in it went, by library. LLVM in the main
# thread during play means llvmpipe compiled a shader variant there (a state that was
# not warmed); the game's own code is "tidebite"; "kernel" is mostly page faults and
# waiting. The last line counts the main thread's LLVM samples after the first frame.
#
#   scripts/frame-profile.sh [SCENE] [FRAMES]   default Survival, the 15 slowest frames
#   TIDEBITE_BENCH_BINARY=PATH                  profile this build instead
#   TIDEBITE_PROFILE_DIR=DIR                    keep the log and profile there
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scene=${1:-Survival}
count=${2:-15}
binary=${TIDEBITE_BENCH_BINARY:-build/release/tidebite}
if [[ -z ${TIDEBITE_BENCH_BINARY:-} ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j3 --target tidebite >/dev/null
fi
out=${TIDEBITE_PROFILE_DIR:-$(mktemp -d)}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
TIDEBITE_FRAME_LOG="$out/frames.tsv" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
    perf record -q -k mono -F 999 -o "$out/perf.data" -- scripts/with-display.sh "$binary" \
    --benchmark --scene "$scene" --screen 1280x720 --data-dir "$data" --fresh-data bench/window_play.scn |
    grep "^benchmark"
# The main thread's samples: its thread id is the process id.
perf script -i "$out/perf.data" -F comm,pid,tid,time,ip,dso 2>/dev/null |
    awk '$1 ~ /^tidebite/ { split($2, id, "/"); if (id[1] != id[2]) next; t = $3; sub(":", "", t);
                            d = $NF; gsub(/[()]/, "", d); n = split(d, part, "/"); print t, part[n] }' \
        >"$out/main.txt"
sed 1d "$out/frames.tsv" | sort -t$'\t' -k4,4 -g -r | awk -v n="$count" 'NR <= n' >"$out/slowest.tsv"
awk -F'\t' -v slowest="$out/slowest.tsv" -v samples="$out/main.txt" '
    function group(d) {
        if (d ~ /LLVM/) return "LLVM"
        if (d ~ /swrast|gallium|JIT|perf-/) return "llvmpipe"
        if (d ~ /kernel/) return "kernel"
        if (d ~ /^tidebite$|libstdc|libc\.|libm\.|Bullet/) return "tidebite"
        return "other"
    }
    BEGIN {
        while ((getline line < slowest) > 0) { split(line, f, "\t"); n++; id[n] = f[1]; b[n] = f[2]; e[n] = f[3]; text[n] = line }
    }
    FILENAME != samples && FNR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
    FILENAME != samples { if ($1 == 0) firstEnd = $3; next }
    {
        split($0, s, " ")
        if (s[2] ~ /LLVM/ && firstEnd && s[1] > firstEnd) late++
        for (k = 1; k <= n; ++k) if (s[1] >= b[k] && s[1] < e[k]) in_[k, group(s[2])]++
    }
    END {
        print "frame\tms\tgame\tdraw\tswap\tpresent\tcpu\tmain thread samples (1 ms each)\tnotes"
        for (k = 1; k <= n; ++k) {
            split(text[k], f, "\t")
            where = ""
            split("tidebite llvmpipe LLVM kernel other", g, " ")
            for (j = 1; j <= 5; ++j) if (in_[k, g[j]]) where = where g[j] "=" in_[k, g[j]] " "
            printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", f[col["frame"]], f[col["ms"]], f[col["game_ms"]],
                f[col["draw_ms"]], f[col["swap_ms"]], f[col["present_ms"]], f[col["cpu_ms"]], where, f[col["notes"]]
        }
        print "main-thread LLVM samples after the first frame: " (late + 0)
    }' "$out/frames.tsv" FS=' ' "$out/main.txt"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg); log and profile in $out"
