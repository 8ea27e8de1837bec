#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`: clang, libFuzzer, AddressSanitizer + UBSan)
# and runs them.
#
#   scripts/fuzz.sh [--jobs N] [SECONDS] [TARGET...]   fuzz each target for SECONDS
#                                                      (default 60), N targets at once
#                                                      (default 1)
#   scripts/fuzz.sh --check [SECONDS]                  what test.sh runs: each target over
#                                                      its whole corpus once, then SECONDS
#                                                      (default 8) of fuzzing
#
# Targets (fuzz/*_fuzz.cpp): scene_loader_fuzz, prefab_loader_fuzz, sounds_fuzz,
# scenario_fuzz, settings_store_fuzz, font_loader_fuzz, ad_settings_fuzz,
# widget_text_fuzz, replay_reader_fuzz. Each reads its seeds from the real content
# (scenes, prefabs and bases, sounds.json, the scenario files, the ads' settings, the
# game's font, the texts of the scenes) plus fuzz/corpus/<target>/, the committed inputs (for
# settings_store_fuzz, databases the game wrote): put every crash that was found and
# fixed there, so it stays fixed. New inputs a run finds go to build/fuzz/corpus/<target>/
# (not committed). A crash stops that target with the input saved as
# build/fuzz/crash-<target>-*; the exit status is then not 0. At the end, a table gives
# each target's executions and the new inputs it found.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

check=0
jobs=1
while (($# > 0)); do
    case $1 in
        --check) check=1 ;;
        --jobs)
            jobs=$2
            shift
            ;;
        *) break ;;
    esac
    shift
done
seconds=${1:-$((check ? 8 : 60))}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(scene_loader_fuzz prefab_loader_fuzz sounds_fuzz scenario_fuzz settings_store_fuzz
             font_loader_fuzz ad_settings_fuzz widget_text_fuzz replay_reader_fuzz)
fi

# The machine is shared: at most 8 compile jobs.
build_jobs=$(nproc)
((build_jobs > 8)) && build_jobs=8
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$build_jobs" --target "${targets[@]}"

build=build/fuzz
# The seeds of one target, gathered from the real content into one folder.
seeds() {
    local target=$1 dir=$build/seeds/$1
    rm -rf "$dir"
    mkdir -p "$dir"
    case $target in
        scene_loader_fuzz) cp scenes/*.json scenes/bases/*.json "$dir"/ && rm -f "$dir/sounds.json" ;;
        prefab_loader_fuzz) cp scenes/prefabs/*.json "$dir"/ ;;
        sounds_fuzz) cp scenes/sounds.json "$dir"/ ;;
        scenario_fuzz)
            local n=0 f
            while IFS= read -r -d '' f; do
                cp "$f" "$dir/$((n++))-$(basename "$f")"
            done < <(find tests/scenarios -name '*.scn' -print0 | sort -z)
            ;;
        settings_store_fuzz) ;;  # the committed databases only
        font_loader_fuzz)
            local font
            font=$(grep -m1 '^TIDEBITE_FONT_FILE:' "$build/CMakeCache.txt" | cut -d= -f2-)
            [[ -f $font ]] && cp "$font" "$dir/"
            ;;
        ad_settings_fuzz) cp scenes/settings/ads.json "$dir"/ ;;
        replay_reader_fuzz) ;;  # the committed replays only
        widget_text_fuzz)
            # Every "text" of the scenes, behind a frame of 16 bytes: a placement of
            # 400 x 60 reference pixels and text 24 pixels high, centred, on 800 x 480.
            python3 - "$dir" <<'EOF'
import glob, json, struct, sys
texts = set()
def walk(node):
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "text" and isinstance(value, str):
                texts.add(value)
            walk(value)
    elif isinstance(node, list):
        for value in node:
            walk(value)
for path in sorted(glob.glob("scenes/**/*.json", recursive=True)):
    try:
        walk(json.load(open(path, encoding="utf-8")))
    except ValueError:
        pass
frame = struct.pack("<fffBBxx", 400.0, 60.0, 24.0, 1, 0)
for n, text in enumerate(sorted(texts)):
    open(f"{sys.argv[1]}/text-{n}", "wb").write(frame + text.encode("utf-8"))
EOF
            ;;
    esac
    echo "$dir"
}

# The longest input a target is given: the font is read whole (the game's own is the
# seed), everything else is small.
maxLen() {
    case $1 in
        font_loader_fuzz) echo 1048576 ;;
        *) echo 65536 ;;
    esac
}

# Runs one target: its corpus once, then fuzzing; writes its row of the summary to
# $build/$target.summary. Exit status 0 when it found no crash.
runTarget() {
    local target=$1 corpus=$build/corpus/$1 committed=fuzz/corpus/$1 seedDir
    mkdir -p "$corpus" "$committed"
    seedDir=$(seeds "$target")
    local options=(-timeout=20 -rss_limit_mb=2048 "-max_len=$(maxLen "$target")" -print_final_stats=1
                   "-artifact_prefix=$build/crash-$target-")
    [[ -f fuzz/$target.dict ]] && options+=("-dict=fuzz/$target.dict")
    echo "fuzz.sh: $target: corpus ($(find "$committed" "$seedDir" -type f | wc -l) seeds), then ${seconds}s"
    if ! "$build/$target" "${options[@]}" -runs=0 "$committed" "$seedDir" >"$build/$target.corpus.log" 2>&1; then
        tail -40 "$build/$target.corpus.log"
        echo "fuzz.sh: $target FAILED on its corpus (log: $build/$target.corpus.log)"
        echo "$target - - crashed on its corpus" >"$build/$target.summary"
        return 1
    fi
    local result=ok status=0
    if ! "$build/$target" "${options[@]}" -max_total_time="$seconds" "$corpus" "$committed" "$seedDir" \
        >"$build/$target.log" 2>&1; then
        tail -40 "$build/$target.log"
        echo "fuzz.sh: $target FAILED (log: $build/$target.log)"
        result="CRASHED ($(ls "$build"/crash-"$target"-* 2>/dev/null | head -1))"
        status=1
    fi
    local runs units
    runs=$(awk '/^stat::number_of_executed_units/ {print $2; exit}' "$build/$target.log")
    units=$(awk '/^stat::new_units_added/ {print $2; exit}' "$build/$target.log")
    echo "$target ${runs:--} ${units:--} $result" >"$build/$target.summary"
    return $status
}

for target in "${targets[@]}"; do
    rm -f "$build/$target.summary"
    if ((jobs <= 1)); then
        runTarget "$target" || true
        continue
    fi
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
    runTarget "$target" &
done
wait

status=0
echo "fuzz.sh: ${seconds}s per target"
printf '%-22s %14s %10s  %s\n' target executions "new units" result
for target in "${targets[@]}"; do
    name=$target runs=- units=- result="did not run"
    [[ -f $build/$target.summary ]] && read -r name runs units result <"$build/$target.summary"
    [[ $result == ok ]] || status=1
    printf '%-22s %14s %10s  %s\n' "$name" "$runs" "$units" "$result"
done
if ((status == 0)); then echo "fuzz.sh: no crash in ${targets[*]}"; fi
exit $status
