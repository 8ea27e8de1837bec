#!/usr/bin/env bash
# The black box of a game played by hand in a window on its own display: F12 (through
# the X server, as a player's key comes) writes the input so far to the data folder and
# says where; a crash signal writes it too, says where, and still ends the game with
# that signal. Both files replay headless with every hash matching.
#
#   tests/windowed/black_box.sh BINARY DATA_DIR
set -euo pipefail
binary=$1 data=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
rm -rf "$data"
mkdir -p "$data"
"$here/scripts/with-display.sh" bash -c '
    "$1" --data-dir "$2/game" --fresh-data --scene Scene3 --screen 640x360 >"$2/out" 2>"$2/err" &
    pid=$!
    wid=$(xdotool search --sync --name tidebite | head -1)
    sleep 3
    xdotool mousemove --window "$wid" 320 200 click 1 2>/dev/null || true
    # F12 until the file it wrote holds a second of play (a hash to check), for 60 s at
    # most on a busy machine.
    for _ in $(seq 60); do
        xdotool windowfocus --sync "$wid" key F12 2>/dev/null || true
        sleep 1
        saved=$(sed -n "s/^tidebite: the input of this session was written to \([^ ]*\) .*/\1/p" "$2/out" | tail -1)
        [[ -n $saved ]] && grep -q "^hash " "$saved" && break
    done
    sleep 1
    kill -SEGV $pid
    status=0
    wait $pid || status=$?
    echo "$status" >"$2/status"' _ "$binary" "$data"
saved=$(sed -n 's/^tidebite: the input of this session was written to \([^ ]*\) .*/\1/p' "$data/out" | tail -1)
crashed=$(sed -n 's/^tidebite: crashed; the input of this session was written to \([^ ]*\) .*/\1/p' "$data/err")
[[ -n $saved ]] || { echo "F12 wrote nothing: '$(cat "$data/out")'"; exit 1; }
[[ -n $crashed ]] || { echo "the crash wrote nothing: '$(cat "$data/err")'"; exit 1; }
[[ $(cat "$data/status") == 139 ]] || { echo "the crash ended the game with status $(cat "$data/status"), not 139"; exit 1; }
for file in "$saved" "$crashed"; do
    [[ $(dirname "$file") == "$data/game" ]] || { echo "$file is not in the data folder"; exit 1; }
    out=$("$binary" --headless --replay "$file" 2>&1) || { echo "$file does not replay: $out"; exit 1; }
    [[ $out =~ ^replay\ .*:\ [0-9]+\ ticks,\ [1-9][0-9]*\ hashes\ matched$ ]] || { echo "$file: $out"; exit 1; }
    echo "$out"
done
