#!/usr/bin/env bash
# Plays each SCENE with the autopilot, headless, side by side, each on fresh settings of
# its own under DATA_ROOT, and fails unless every one is won (Survival: lived through).
# With --replay each run is recorded, then replayed headless: its hashes must match.
#
#   tests/app/autopilot_levels.sh BINARY DATA_ROOT [--platform P] [--replay] SCENE...
set -uo pipefail
binary=$1 root=$2
shift 2
platform=() replay=0
if [[ ${1:-} == --platform ]]; then
    platform=(--platform "$2")
    shift 2
fi
if [[ ${1:-} == --replay ]]; then
    replay=1
    shift
fi
mkdir -p "$root"
pids=() scenes=()
for scene in "$@"; do
    recording=()
    ((replay)) && recording=(--record "$root/$scene.replay")
    "$binary" --headless "${platform[@]}" --data-dir "$root/$scene" --fresh-data "${recording[@]}" \
        --autopilot "$scene" >"$root/$scene.out" 2>"$root/$scene.err" &
    pids+=($!)
    scenes+=("$scene")
done
failed=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}"
    status=$?
    cat "$root/${scenes[$i]}.out"
    if ((status != 0)); then
        echo "autopilot ${scenes[$i]}: exit status $status" >&2
        grep -v '^warning:' "$root/${scenes[$i]}.err" >&2
        failed=1
    elif ((replay)); then
        if ! "$binary" --headless --data-dir "$root/${scenes[$i]}-replayed" --fresh-data \
            --replay "$root/${scenes[$i]}.replay" 2>&1 | grep -v '^warning:'; then
            echo "autopilot ${scenes[$i]}: its replay did not play back alike" >&2
            failed=1
        fi
    fi
done
exit $failed
