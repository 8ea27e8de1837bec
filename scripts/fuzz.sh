#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`: clang, libFuzzer, AddressSanitizer + UBSan)
# and runs them.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   fuzz each target for SECONDS (default 60)
#   scripts/fuzz.sh --check [SECONDS]       what test.sh runs: each target over its whole
#                                           corpus once, then SECONDS (default 8) of fuzzing
#
# Targets (fuzz/*_fuzz.cpp): scene_loader_fuzz, prefab_loader_fuzz, sounds_fuzz,
# scenario_fuzz, settings_store_fuzz. Each reads its seeds from the real content
# (scenes, prefabs and bases, sounds.json, the scenario files; settings databases the
# game wrote) plus fuzz/corpus/<target>/, the committed inputs: put every crash that
# was found and fixed there, so it stays fixed. New inputs a run finds go to
# build/fuzz/corpus/<target>/ (not committed). A crash stops the run with the input
# saved as build/fuzz/crash-<target>-*; the exit status is then not 0.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

check=0
if [[ ${1:-} == --check ]]; then
    check=1
    shift
fi
seconds=${1:-$((check ? 8 : 60))}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(scene_loader_fuzz prefab_loader_fuzz sounds_fuzz scenario_fuzz settings_store_fuzz)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]}"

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
    esac
    echo "$dir"
}

status=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    committed=fuzz/corpus/$target
    mkdir -p "$corpus" "$committed"
    seedDir=$(seeds "$target")
    options=(-timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
             "-artifact_prefix=$build/crash-$target-")
    [[ -f fuzz/$target.dict ]] && options+=("-dict=fuzz/$target.dict")
    echo "fuzz.sh: $target: corpus ($(find "$committed" "$seedDir" -type f | wc -l) seeds)"
    if ! "$build/$target" "${options[@]}" -runs=0 "$committed" "$seedDir" >"$build/$target.corpus.log" 2>&1; then
        tail -40 "$build/$target.corpus.log"
        echo "fuzz.sh: $target FAILED on its corpus (log: $build/$target.corpus.log)"
        status=1
        continue
    fi
    echo "fuzz.sh: $target: fuzzing for ${seconds}s"
    if ! "$build/$target" "${options[@]}" -max_total_time="$seconds" "$corpus" "$committed" "$seedDir" \
        >"$build/$target.log" 2>&1; then
        tail -40 "$build/$target.log"
        echo "fuzz.sh: $target FAILED (log: $build/$target.log)"
        status=1
        continue
    fi
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/$target.log" | tr '\n' ' '
    echo
done
if ((status == 0)); then echo "fuzz.sh: no crash in ${targets[*]}"; fi
exit $status
