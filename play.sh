#!/usr/bin/env bash
# Builds the release game and starts it. Arguments go straight to the game.
#
#   ./play.sh                 (no window yet) runs the demo scene headless for 600 frames
#   ./play.sh --help          the game's own options
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

bash scripts/deps.sh --game

cmake --preset release
cmake --build --preset release -j"$(nproc)" --target tidebite

game=build/release/tidebite
if (($# == 0)); then
    # There is no window yet, so the default is a short headless run of the demo scene.
    set -- --headless --scene Demo --frames 600
    echo "play.sh: running ${game} $*"
    rc=0
    "${game}" "$@" || rc=$?
    if ((rc == 0)); then
        echo "play.sh: the Demo scene ran headless for 600 frames and exited cleanly"
    else
        echo "play.sh: the Demo scene exited with status ${rc}" >&2
    fi
    exit "${rc}"
fi

exec "${game}" "$@"
