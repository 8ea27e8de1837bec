#!/usr/bin/env bash
# A scripted session recorded headless by one build replays with every hash matching
# in the same build and in PEER, another build of the same source (the asan build's
# peer is the ci build): each records, and both replay the other's recording. SCRIPT
# is played in the scene its file name begins with (tests/replays/Scene3_steer.scn).
#
#   tests/app/replay_across_builds.sh BINARY SCRIPT WORKDIR [PEER]
set -euo pipefail
bin=$1 script=$2 work=$3 peer=${4:-}
scene=$(basename "$script")
scene=${scene%%_*}
rm -rf "$work"
mkdir -p "$work"
record() { # BINARY OUT
    "$1" --headless --scene "$scene" --data-dir "$work/data" --fresh-data --record "$2" "$script"
}
replay() { # BINARY FILE WHO
    if ! "$1" --headless --replay "$2" >"$work/out" 2>&1; then
        echo "replay_across_builds: $1 does not replay what $3 recorded:"
        cat "$work/out"
        exit 1
    fi
    if ! grep -Eq '^replay .*: [0-9]+ ticks, [1-9][0-9]* hashes matched$' "$work/out"; then
        echo "replay_across_builds: $1 checked no hash of what $3 recorded: $(cat "$work/out")"
        exit 1
    fi
    echo "$(cat "$work/out") by $1"
}
record "$bin" "$work/own.replay"
replay "$bin" "$work/own.replay" "$bin"
if [[ -n $peer && -x $peer ]]; then
    record "$peer" "$work/peer.replay"
    if ! cmp -s <(grep -v '^version' "$work/own.replay") <(grep -v '^version' "$work/peer.replay"); then
        echo "replay_across_builds: $bin and $peer record the same script differently:"
        diff <(grep -v '^version' "$work/own.replay") <(grep -v '^version' "$work/peer.replay") | head -20
        exit 1
    fi
    replay "$peer" "$work/own.replay" "$bin"
    replay "$bin" "$work/peer.replay" "$peer"
else
    echo "replay_across_builds: no peer build${peer:+ at $peer}; this build only"
fi
