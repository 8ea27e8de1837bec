#!/usr/bin/env bash
# The autopilot plays Scene1 in a window on its own display; a key pressed in that window
# (through the X server, as a player's would come) hands the controls back, and the game
# says so. Without the key it keeps playing to the end of its frames.
#
#   tests/windowed/autopilot_hands_back.sh BINARY DATA_DIR
set -euo pipefail
binary=$1 data=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
run() {  # $1: press a key (1) or not (0)
    "$here/scripts/with-display.sh" bash -c '
        "$1" --data-dir "$2" --fresh-data --autopilot Scene1 --screen 640x360 --frames 900 &
        pid=$!
        if (($3)); then
            wid=$(xdotool search --sync --name tidebite | head -1)
            sleep 2
            xdotool windowfocus --sync "$wid"
            xdotool key space
        fi
        wait $pid' _ "$binary" "$data" "$1" 2>/dev/null
}
pressed=$(run 1)
left=$(run 0)
grep -qx "autopilot: the controls are the player's now" <<<"$pressed" ||
    { echo "a key in the window did not hand the controls back: '$pressed'"; exit 1; }
if grep -q "the controls are the player's" <<<"$left"; then
    echo "the controls were handed back with no key pressed: '$left'"
    exit 1
fi
echo "handed back on a key; kept without one"
