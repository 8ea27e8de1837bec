#!/usr/bin/env bash
# The autopilot plays Scene1 in a window on its own display; a key pressed in that window
# (through the X server, as a player's would come) hands the controls back, and the game
# says so. Without the key it keeps playing to the end of its frames.
#
#   tests/windowed/autopilot_hands_back.sh BINARY DATA_DIR
set -euo pipefail
binary=$1 data=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
line="autopilot: the controls are the player's now"
mkdir -p "$data"
# With a key: pressed (the window focused first) until the game says so, or for 30 s
# at most on a busy machine.
"$here/scripts/with-display.sh" bash -c '
    "$1" --data-dir "$2/pressed" --fresh-data --autopilot Scene1 --screen 640x360 --frames 3600 \
        >"$2/pressed.out" 2>/dev/null &
    pid=$!
    wid=$(xdotool search --sync --name tidebite | head -1)
    for _ in $(seq 30); do
        sleep 1
        xdotool windowfocus --sync "$wid" key space 2>/dev/null || true
        grep -qxF "$3" "$2/pressed.out" && break
    done
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true' _ "$binary" "$data" "$line"
"$here/scripts/with-display.sh" "$binary" --data-dir "$data/left" --fresh-data --autopilot Scene1 \
    --screen 640x360 --frames 300 >"$data/left.out" 2>/dev/null
grep -qxF "$line" "$data/pressed.out" ||
    { echo "a key in the window did not hand the controls back: '$(cat "$data/pressed.out")'"; exit 1; }
if grep -qF "the controls are the player's" "$data/left.out"; then
    echo "the controls were handed back with no key pressed: '$(cat "$data/left.out")'"
    exit 1
fi
echo "handed back on a key; kept without one"
