#!/bin/sh
# Runs every scenario file under tests/scenarios/ through two tidebite binaries and
# compares, byte for byte, the game log, standard output, standard error and exit
# status of each run. For checking that a change leaves what a player or a script
# sees alone.
#
#   scripts/compare_logs.sh OLD_BINARY NEW_BINARY [SCENES_DIR]
#
# SCENES_DIR (optional) is given to both binaries as --scenes; without it each finds
# its own content. Prints one line per difference and a summary; exits 1 when any
# run differs, 2 for bad arguments.
set -u
if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
    echo "usage: $0 OLD_BINARY NEW_BINARY [SCENES_DIR]" >&2
    exit 2
fi
old=$1
new=$2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scenes=${3:-}

run() { # binary side scenario
    out="$work/$2"
    mkdir -p "$out/data"
    if [ -n "$scenes" ]; then
        "$1" --headless --fresh-data --data-dir "$out/data" --scenes "$scenes" --log "$out/log" "$3" \
            >"$out/stdout" 2>"$out/stderr"
    else
        "$1" --headless --fresh-data --data-dir "$out/data" --log "$out/log" "$3" >"$out/stdout" 2>"$out/stderr"
    fi
    echo $? >"$out/status"
}

total=0
differ=0
for scn in $(find "$root/tests/scenarios" -name '*.scn' | sort); do
    total=$((total + 1))
    rm -rf "$work/old" "$work/new"
    run "$old" old "$scn"
    run "$new" new "$scn"
    name=${scn#"$root/"}
    for part in log stdout stderr status; do
        if ! cmp -s "$work/old/$part" "$work/new/$part"; then
            echo "differs: $name ($part)"
            differ=$((differ + 1))
        fi
    done
    printf '%s %s lines, exit %s\n' "$name" "$(wc -l <"$work/new/log")" "$(cat "$work/new/status")" >>"$work/summary"
done
cat "$work/summary"
echo "$total scenario files, $differ differing outputs"
[ "$differ" -eq 0 ]
