#!/usr/bin/env bash
# Plays one scenario headless and in the window (on a private Xvfb display) and
# checks that both wrote the same log and printed the same state, byte for byte.
#
#   scripts/same-run-windowed.sh TIDEBITE WORKDIR SCENE SCRIPT
set -euo pipefail
game=$1 work=$2 scene=$3 script=$4
here="$(dirname "${BASH_SOURCE[0]}")"
mkdir -p "$work"
"$game" --headless --scene "$scene" --data-dir "$work/headless" --fresh-data --log "$work/headless.log" \
    "$script" >"$work/headless.out"
"$here/with-display.sh" "$game" --scene "$scene" --data-dir "$work/window" --fresh-data --log "$work/window.log" \
    "$script" >"$work/window.out"
if [[ ! -s $work/headless.log || ! -s $work/headless.out ]]; then
    echo "same-run-windowed.sh: the headless run wrote no log or printed nothing; the check would prove nothing" >&2
    exit 1
fi
cmp "$work/headless.log" "$work/window.log"
cmp "$work/headless.out" "$work/window.out"
echo "same-run-windowed.sh: $(wc -l <"$work/headless.log") log lines and $(wc -l <"$work/headless.out") printed lines agree"
