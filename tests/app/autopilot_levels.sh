#!/usr/bin/env bash
# Plays each SCENE with the autopilot, headless, side by side, each on fresh settings of
# its own under DATA_ROOT, and fails unless every one is won (Survival: lived through).
#
#   tests/app/autopilot_levels.sh BINARY DATA_ROOT [--platform P] SCENE...
set -uo pipefail
binary=$1 root=$2
shift 2
platform=()
if [[ ${1:-} == --platform ]]; then
    platform=(--platform "$2")
    shift 2
fi
mkdir -p "$root"
pids=() scenes=()
for scene in "$@"; do
    "$binary" --headless "${platform[@]}" --data-dir "$root/$scene" --fresh-data --autopilot "$scene" \
        >"$root/$scene.out" 2>"$root/$scene.err" &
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
    fi
done
exit $failed
