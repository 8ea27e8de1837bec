#!/usr/bin/env bash
# The autopilot's report: every story level and Survival played by the bot, headless and
# side by side, then a table with a row per level (won or not, game seconds, health
# left, damage taken, captures by kind; for Survival the seconds lived and the lowest
# health). Exits 1 when a level was not won, after printing where the bot got stuck.
#
#   scripts/autopilot-report.sh [BINARY] [--platform android|iphone|other] [--record DIR] [SCENE...]
#
# BINARY defaults to build/release/tidebite; without SCENEs it plays Scene1..Scene8 and
# Survival. The touch controls are played unless --platform says otherwise (other: the
# mouse and keys). --record DIR writes each level's session to DIR/SCENE.replay, which
# `tidebite --headless --replay FILE` plays back (and checks) exactly.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
binary=build/release/tidebite
if [[ $# -gt 0 && $1 != --* && -x $1 && ! -d $1 ]]; then
    binary=$1
    shift
fi
platform=() record=""
while [[ ${1:-} == --platform || ${1:-} == --record ]]; do
    if [[ $1 == --platform ]]; then
        platform=(--platform "${2:?--platform needs a value}")
    else
        record=${2:?--record needs a folder}
        mkdir -p "$record" || exit 2
    fi
    shift 2
done
scenes=("$@")
((${#scenes[@]})) || scenes=(Scene1 Scene2 Scene3 Scene4 Scene5 Scene6 Scene7 Scene8 Survival)
if [[ ! -x $binary ]]; then
    echo "autopilot-report.sh: no game binary at $binary (build it: cmake --preset release && cmake --build --preset release)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for scene in "${scenes[@]}"; do
    recording=()
    [[ -n $record ]] && recording=(--record "$record/$scene.replay")
    "$binary" --headless "${platform[@]}" --data-dir "$work/$scene" --fresh-data "${recording[@]}" \
        --autopilot "$scene" >"$work/$scene.out" 2>/dev/null &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

# One line a level: "autopilot SCENE: won in S s, health H (lowest L), damage D[, heals N],
# captures KIND N, ...[; stuck: ...]".
line_re='^autopilot ([^:]+): (won in|not won after|lived|died after) ([0-9.]+) s, health ([0-9.]+) \(lowest ([0-9.]+)\), damage ([0-9.]+)(, heals [0-9]+)?, captures ([^;]*)(; stuck: (.*))?$'
printf '| %-8s | %-5s | %-11s | %-18s | %-6s | %s\n' level won "game s" "health left" damage "captures by kind"
printf '| %-8s | %-5s | %-11s | %-18s | %-6s | %s\n' -------- ----- ----------- ------------------ ------ ----------------
failed=0 stuck=()
for scene in "${scenes[@]}"; do
    line=$(grep '^autopilot ' "$work/$scene.out" | tail -1)
    if [[ ! $line =~ $line_re ]]; then
        printf '| %-8s | %-5s | %-11s | %-18s | %-6s | %s\n' "$scene" no - - - "(no result: ${line:-the run ended early})"
        failed=1
        continue
    fi
    what=${BASH_REMATCH[2]} seconds=${BASH_REMATCH[3]} health=${BASH_REMATCH[4]} lowest=${BASH_REMATCH[5]}
    damage=${BASH_REMATCH[6]} heals=${BASH_REMATCH[7]#, heals } captures=${BASH_REMATCH[8]} why=${BASH_REMATCH[10]}
    [[ -n $heals ]] && captures="$captures (health gained at $heals touches)"
    won=no
    [[ $what == "won in" || $what == lived ]] && won=yes
    if [[ $what == lived || $what == "died after" ]]; then
        seconds="lived $seconds"
        health="$health (lowest $lowest)"
    fi
    printf '| %-8s | %-5s | %-11s | %-18s | %-6s | %s\n' "$scene" "$won" "$seconds" "$health" "$damage" "$captures"
    if [[ $won == no ]]; then
        failed=1
        stuck+=("$scene: $why")
    fi
done
for s in "${stuck[@]}"; do echo "stuck in $s"; done
[[ -n $record ]] && echo "replays: $record/SCENE.replay (tidebite --headless --replay FILE)"
exit $failed
